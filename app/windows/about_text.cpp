/*
 * Gathers the configured contacts and lays out the about text from whatever contacts it is given,
 * so the layout does not depend on the build's values.
 */
#include "app/windows/about_text.h"

#include "build_settings.h"
#include "varo_version.h"

#include <QStringList>

using namespace Qt::StringLiterals;

AboutContacts configuredContacts()
{
    return {QString::fromUtf8(build_settings::kWebsite), QString::fromUtf8(build_settings::kEmail),
            QString::fromUtf8(build_settings::kTel), QString::fromUtf8(build_settings::kFax)};
}

QString aboutText(const AboutContacts &contacts)
{
    QStringList lines{u"VARO Setting "_s + QString::fromUtf8(varo::kVersion) + u" (Qt "_s +
                      QString::fromUtf8(qVersion()) + u')'};
    // An empty value leaves no trailing tab: "Tel:" with "123" gives the label, a tab and "123",
    // and with nothing just "Tel:".
    const auto contact = [&lines](const QString &label, const QString &value) {
        lines.append(value.isEmpty() ? label : label + u'\t' + value);
    };
    contact(u"Website:"_s, contacts.website);
    contact(u"Email:"_s, contacts.email);
    contact(u"Tel:"_s, contacts.tel);
    contact(u"Fax:"_s, contacts.fax);
    return lines.join(u'\n');
}
