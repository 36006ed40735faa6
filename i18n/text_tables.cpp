#include "i18n/text_tables.h"

#include "i18n/table_builder.h"

using namespace Qt::StringLiterals;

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

QString idLabelPrefix(Language language)
{
    return language == Language::Chinese ? u"目前選擇的ID為："_s : u"Current selected-ID："_s;
}

QString connectButtonCaption(Language language, bool portOpen)
{
    if (language == Language::Chinese)
        return portOpen ? u"取消連線"_s : u"連線"_s;
    return portOpen ? u"Disconnect"_s : u"Connect"_s;
}
