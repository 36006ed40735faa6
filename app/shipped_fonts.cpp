/*
 * Adds the font files beside the program to Qt's font database unless an installed family already
 * has one of the known Kai names.
 */
#include "app/shipped_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <algorithm>

using namespace Qt::StringLiterals;

// Call it once the QGuiApplication exists: the program's path and the font database depend on it.
void addShippedFonts()
{
    const QDir folder(QCoreApplication::applicationDirPath() + u"/fonts"_s);
    if (!folder.exists())
        return;
    const QStringList present = QFontDatabase::families();
    const bool kai = std::any_of(present.begin(), present.end(), [](const QString &family) {
        return family == u"標楷體"_s || family.compare(u"DFKai-SB"_s, Qt::CaseInsensitive) == 0 ||
               family.startsWith(u"AR PL UKai"_s);
    });
    if (kai)
        return;
    for (const QFileInfo &file :
         folder.entryInfoList({u"*.ttf"_s, u"*.ttc"_s, u"*.otf"_s}, QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(file.filePath());
}
