/*
 * Hashes and checks the administrator password with libsodium's Argon2id string functions. The
 * library is initialised once, on first use, and hash produces the self-describing text that
 * verify later parses back.
 */
#include "settings/AdminPassword.h"

#include <sodium.h>

namespace AdminPassword {

namespace {

// The function-local static runs sodium_init only on the first call, and every later call reuses
// its result.
bool ready()
{
    // sodium_init() is safe to call again; it returns 1 when already initialised.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

QString hash(const QString &password)
{
    if (password.isEmpty() || !ready())
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    // libsodium's hash string is ASCII, so Latin-1 carries it over unchanged.
    return QString::fromLatin1(out);
}

bool verify(const QString &storedHash, const QString &entry)
{
    const QString stored = storedHash.trimmed();
    if (stored.isEmpty())
        return entry.isEmpty();
    if (!ready())
        return false;
    const QByteArray h = stored.toLatin1();
    // The hash text plus its terminating zero must fit in crypto_pwhash_STRBYTES, so a longer
    // value is refused before the call.
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = entry.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace AdminPassword
