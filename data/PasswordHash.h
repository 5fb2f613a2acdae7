#pragma once

#include <QString>

// Passwords are kept as salted, slow hashes: "pbkdf2-sha256$<iterations>$<salt>$<hash>" with the salt and the
// hash in Base64. The iteration count travels with each value, so raising it for new passwords keeps the old
// ones valid. The password is taken with blanks at both ends removed, as it always was stored.

// The iteration count given to new hashes.
inline constexpr int DefaultPasswordHashIterations = 600000;
int PasswordHashIterations();
// Changes the count for new hashes (tests lower it to stay fast); values below 1000 become 1000.
void SetPasswordHashIterations(int iterations);

// A new hash of the password with a fresh random salt.
QString HashPassword(const QString& password);
// Whether the password gives the stored hash; false for an empty or unknown stored value. The comparison
// takes the same time however many bytes agree.
bool VerifyPassword(const QString& password, const QString& stored);
// Whether two texts are equal, compared in a time that does not depend on where they differ.
bool ConstantTimeEquals(const QString& first, const QString& second);
