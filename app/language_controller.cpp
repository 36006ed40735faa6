#include "app/language_controller.h"

#include "app/app_context.h"

LanguageController::LanguageController(AppContext &context) : m_ctx(context)
{
}

void LanguageController::applyLanguage()
{
}

void LanguageController::applyChineseTexts()
{
}

void LanguageController::applyEnglishTexts()
{
}

void LanguageController::mmLanguageClick(QAction *)
{
}
