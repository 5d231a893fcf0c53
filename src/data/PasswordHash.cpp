/*
 * Hashes sign-in passwords into libsodium's argon2 string form and checks typed passwords against
 * stored values, which may be such a hash or older plain text. Each function first ensures
 * libsodium initialised; if it did not, hashing gives an empty string and checking a hash gives
 * false.
 */
#include "data/PasswordHash.h"

#include <sodium.h>

namespace {

bool sodiumReady()
{
    // sodium_init runs on the first call only, and the static keeps its outcome for every later
    // call.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

QString HashPassword(const QString& password)
{
    if (!sodiumReady())
        return QString();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool VerifyPassword(const QString& stored, const QString& typed, bool* wasPlain)
{
    if (wasPlain)
        *wasPlain = false;
    if (!IsPasswordHash(stored)) {
        if (wasPlain)
            *wasPlain = true;
        // An empty stored value never matches, not even an empty typed password.
        return !stored.isEmpty() && stored == typed;
    }
    if (!sodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), quint64(bytes.size())) ==
           0;
}
