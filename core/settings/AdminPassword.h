#pragma once
// @short The administrator password, kept only as a salted hash (Argon2id from libsodium).

#include <QString>

namespace AdminPassword {

// The CompID.ini key under section ID that holds the hash.
inline constexpr const char *kIniKey = "PARHASH";

// A salted hash of the password in libsodium's text form ("$argon2id$..."), fit for an INI
// value. The empty password gives the empty hash, which means "no password set". Returns an
// empty string also when hashing fails (out of memory), so check isSet() of what you store.
QString hash(const QString &password);

// True when `entry` is the password whose hash is `storedHash`: exact and case-sensitive.
// With no password set (empty hash) only the empty entry matches; a hash that is not
// libsodium's text form matches nothing.
bool verify(const QString &storedHash, const QString &entry);

} // namespace AdminPassword
