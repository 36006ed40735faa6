#pragma once

struct AppContext;
class QAction;
class QObject;

// The window texts in Chinese or English, from the two text tables.
class LanguageController
{
public:
    explicit LanguageController(AppContext &context);

    void applyLanguage();
    void applyChineseTexts();
    void applyEnglishTexts();
    void mmLanguageClick(QAction *sender);

private:
    AppContext &m_ctx;
};
