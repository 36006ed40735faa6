/*
 * Runs each area's function on one builder, then moves the finished entries out; the call order
 * fixes the table order.
 */
#include "i18n/text_tables.h"

#include "i18n/table_builder.h"

TextTable textTable(Language language)
{
    TableBuilder table(language);
    addFrameTexts(table);
    addSystemPageTexts(table);
    addBasicPageTexts(table);
    addPageTriggerTexts(table);
    addLineTriggerTexts(table);
    addOptionsPageTexts(table);
    addDebugPageTexts(table);
    return table.take();
}
