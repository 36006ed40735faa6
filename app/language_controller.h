#pragma once

#include "i18n/language.h"
#include "i18n/text_entry.h"

#include <memory>

struct AppContext;
class QAction;
class QObject;
class QTranslator;

// The window texts in Chinese or English, from the two text tables. The language is
// whichever of the menu items mmChinese and mmEnglish carries the check mark.
class LanguageController
{
public:
    explicit LanguageController(AppContext &context);
    ~LanguageController();

    void applyLanguage();
    void applyChineseTexts();
    void applyEnglishTexts();
    void mmLanguageClick(QAction *sender);

    // Chinese unless mmEnglish is checked and mmChinese is not.
    Language currentLanguage() const;

    // Gives one control the caption that a switch to the current language gives it.
    void applyCaption(const QString &control);

private:
    // Qt's own texts (file dialogs, standard buttons, the edit fields' menus) follow the
    // window: Qt's Traditional Chinese catalogue while Chinese is selected, none for English.
    void followWithQtTexts(Language language);
    void applyTable(Language language);
    void applyEntry(const TextEntry &entry, QObject *control);
    void rebuildChoices(const TextEntry &entry, QObject *control);

    AppContext &m_ctx;
    // Loaded at the first need and kept; installed only while Chinese is selected.
    std::unique_ptr<QTranslator> m_qtChinese;
    bool m_qtChineseMissing = false;
    bool m_qtChineseInstalled = false;
};
