/*
 * Checks an entered code against the salted hash in the settings and stores a new one. Both ways
 * go through hashOf, whose result is at once the stored format and the text compared, so a change
 * to it would make codes already stored stop matching.
 */
#include "app/debug_password.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace DebugPassword
{

namespace
{

// The factory code, salted and hashed.
constexpr auto kFactoryHash = u"sha256:9ea67418b39c51f6e9851d2b9371ec80:"
                              u"bf5702b4bb9d389f11997b21e97e470c91063f657b694168962b18d5b9b1233f";

const auto kOrganisation = u"VARO"_s;
const auto kApplication = u"varo-setting"_s;

} // namespace

QString hashOf(const QString &code, const QByteArray &salt)
{
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(salt + code.toUtf8()), QCryptographicHash::Sha256);
    return u"sha256:"_s + QString::fromLatin1(salt.toHex()) + u':' +
           QString::fromLatin1(digest.toHex());
}

bool matches(const QString &entry)
{
    const QSettings s(kOrganisation, kApplication);
    QString stored = s.value(QLatin1StringView(kSettingsKey)).toString();
    if (stored.isEmpty())
        stored = QString::fromUtf16(kFactoryHash);
    // A stored text of another shape rejects every entry; the factory code does not step in for
    // it.
    const QStringList parts = stored.split(u':');
    if (parts.size() != 3 || parts.at(0) != u"sha256"_s)
        return false;
    // The entry is hashed with the salt of the stored text, and the whole strings are then
    // compared, so the stored hex must be lower case, as toHex() writes it.
    const QByteArray salt = QByteArray::fromHex(parts.at(1).toLatin1());
    return hashOf(entry, salt) == stored;
}

bool isValidCode(const QString &code)
{
    // The loop below would accept an empty code.
    if (code.isEmpty())
        return false;
    for (const QChar ch : code) {
        if (ch < u'a' || ch > u'z')
            return false;
    }
    return true;
}

bool store(const QString &code)
{
    if (!isValidCode(code))
        return false;
    // fillRange counts 32-bit words, not bytes: 16 / 4 = 4 words fill the salt.
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          salt.size() / 4);
    QSettings s(kOrganisation, kApplication);
    s.setValue(QLatin1StringView(kSettingsKey), hashOf(code, salt));
    // Writes at once, so that status() can report a failed write as false.
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace DebugPassword
