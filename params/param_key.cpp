/*
 * Builds a key's display text and its hash, the latter over the same two members that equality
 * compares.
 */
#include "params/param_key.h"

QString ParamKey::text() const
{
    return hasChannel() ? mnemonic + QLatin1Char(' ') + QString::number(channel) : mnemonic;
}

size_t qHash(const ParamKey &key, size_t seed)
{
    return qHashMulti(seed, key.mnemonic, key.channel);
}
