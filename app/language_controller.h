#pragma once

#include "i18n/language.h"
#include "i18n/text_entry.h"

struct AppContext;
class QAction;
class QObject;

// The window texts in Chinese or English, from the two text tables. The language is
// whichever of the menu items mmChinese and mmEnglish carries the check mark.
class LanguageController
{
public:
    explicit LanguageController(AppContext &context);

    void applyLanguage();
    void applyChineseTexts();
    void applyEnglishTexts();
    void mmLanguageClick(QAction *sender);

    // Chinese unless mmEnglish is checked and mmChinese is not.
    Language currentLanguage() const;

private:
    void applyTable(Language language);
    void applyEntry(const TextEntry &entry, QObject *control);
    void rebuildChoices(const TextEntry &entry, QObject *control);

    AppContext &m_ctx;
};
