// Sign-in passwords are kept as argon2id hashes.
#pragma once

#include <QString>

// The longest password any box takes: the sign-in box's limit, so that every password
// stored can also be typed there.
constexpr int PasswordMaxLength = 20;

QString HashPassword(const QString& password);
bool IsPasswordHash(const QString& stored);
// True when typed matches stored; a stored plain password (older rows) is compared as
// text and reported through wasPlain so the caller can store it again as a hash.
bool VerifyPassword(const QString& stored, const QString& typed, bool* wasPlain = nullptr);
