#include "app/display_check.h"
#include "app/program_arguments.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(WindowSystem)

// What the window's start-up makes of the system it runs on.
class TstPlatform : public QObject
{
    Q_OBJECT

private slots:
    // A Unix system needs a display server or a chosen platform; Windows always has its
    // desktop, and no variable is asked about there.
    void displayFound_data()
    {
        QTest::addColumn<WindowSystem>("system");
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<bool>("found");
        QTest::newRow("Unix, nothing set") << WindowSystem::Unix << QStringList{} << false;
        QTest::newRow("Unix, X") << WindowSystem::Unix << QStringList{u"DISPLAY"_s} << true;
        QTest::newRow("Unix, Wayland")
            << WindowSystem::Unix << QStringList{u"WAYLAND_DISPLAY"_s} << true;
        QTest::newRow("Unix, offscreen")
            << WindowSystem::Unix << QStringList{u"QT_QPA_PLATFORM"_s} << true;
        QTest::newRow("Windows, nothing set") << WindowSystem::Windows << QStringList{} << true;
    }
    void displayFound()
    {
        QFETCH(WindowSystem, system);
        QFETCH(QStringList, set);
        QFETCH(bool, found);
        QStringList asked;
        const auto variable = [&](const char *name) {
            asked.append(QString::fromLatin1(name));
            return set.contains(QString::fromLatin1(name)) ? u":0"_s : QString();
        };
        QCOMPARE(hasDisplay(system, variable), found);
        if (system == WindowSystem::Windows)
            QCOMPARE(asked, QStringList());
    }

    // The arguments arrive whole, the program's name first; a Chinese name and blanks stay
    // as typed. Windows hands them over as its UTF-16 command line, whatever argv says.
    void argumentsAsTyped()
    {
        QByteArray program("varo-setting");
        QByteArray option("--log");
        QByteArray path(u"/home/王小明/My Backups/機台 1.txt"_s.toLocal8Bit());
        char *argv[] = {program.data(), option.data(), path.data()};
#ifdef Q_OS_WIN
        QCOMPARE(programArguments(3, argv), QCoreApplication::arguments());
#else
        QCOMPARE(programArguments(3, argv), (QStringList{u"varo-setting"_s, u"--log"_s,
                                                         u"/home/王小明/My Backups/機台 1.txt"_s}));
#endif
    }
};

VARO_TEST_GUILESS_MAIN(TstPlatform)
#include "tst_platform.moc"
