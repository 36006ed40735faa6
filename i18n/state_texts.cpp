/*
 * Picks the state-dependent texts by language; the full-width colon ends the ID prefix in English
 * as well.
 */
#include "i18n/state_texts.h"

using namespace Qt::StringLiterals;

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
