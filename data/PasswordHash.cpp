/*
 * Hashes passwords with PBKDF2 over SHA-256 and checks an entered password against a stored hash.
 * HashPassword and VerifyPassword both go through Derive, which trims the password, so the two
 * agree on what is hashed. The shared atomic iteration count affects new hashes only, since
 * verification takes the count from the stored value.
 */
#include "data/PasswordHash.h"

#include <atomic>
#include <mutex>

#include <gcrypt.h>

#include <QByteArray>
#include <QStringList>

#include "foundation/Exceptions.h"

namespace
{
    const QString Scheme = QStringLiteral("pbkdf2-sha256");
    constexpr int SaltBytes = 16;
    constexpr int HashBytes = 32;
    constexpr int MinimumIterations = 1000;

    std::atomic<int> Iterations {DefaultPasswordHashIterations};

    void InitialiseGcrypt()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            // libgcrypt wants gcry_check_version called before initialisation is declared
            // finished. The test leaves the library alone when other code in the process has
            // already set it up.
            if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P) == 0) {
                gcry_check_version(nullptr);
                gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
            }
        });
    }

    QByteArray Derive(const QString& password, const QByteArray& salt, int iterations)
    {
        InitialiseGcrypt();
        const QByteArray secret = password.trimmed().toUtf8();
        QByteArray key(HashBytes, '\0');
        const gcry_error_t error = gcry_kdf_derive(secret.constData(),
                                                   static_cast<size_t>(secret.size()),
                                                   GCRY_KDF_PBKDF2,
                                                   GCRY_MD_SHA256,
                                                   salt.constData(),
                                                   static_cast<size_t>(salt.size()),
                                                   static_cast<unsigned long>(iterations),
                                                   static_cast<size_t>(key.size()),
                                                   key.data());
        if (error != 0) {
            throw ETwError(
                QStringLiteral("The password cannot be hashed: %1").arg(QString::fromUtf8(gcry_strerror(error))));
        }
        return key;
    }

    // XORs the bytes pair by pair and gathers the differing bits with OR, so the loop has no early
    // exit: 0x41 against 0x43 leaves 0x02, which no later byte can clear. Unequal lengths start at
    // 1, so a shared beginning still gives false.
    bool ConstantTimeEqualBytes(const QByteArray& first, const QByteArray& second)
    {
        unsigned char difference = first.size() == second.size() ? 0 : 1;
        const qsizetype length = std::min(first.size(), second.size());
        for (qsizetype i = 0; i < length; ++i) {
            difference |= static_cast<unsigned char>(first[i] ^ second[i]);
        }
        return difference == 0;
    }
} // namespace

int PasswordHashIterations()
{
    return Iterations.load();
}

void SetPasswordHashIterations(int iterations)
{
    Iterations.store(std::max(iterations, MinimumIterations));
}

QString HashPassword(const QString& password)
{
    // Derive initialises the library too, but only after the salt is drawn, so it has to be done
    // here first.
    InitialiseGcrypt();
    QByteArray salt(SaltBytes, '\0');
    gcry_randomize(salt.data(), static_cast<size_t>(salt.size()), GCRY_STRONG_RANDOM);
    const int iterations = PasswordHashIterations();
    const QByteArray key = Derive(password, salt, iterations);
    return QStringList {
        Scheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64())}
        .join(QLatin1Char('$'));
}

bool VerifyPassword(const QString& password, const QString& stored)
{
    // Base64 never contains "$", so a value made by HashPassword splits into exactly four parts.
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != Scheme) {
        return false;
    }
    bool isNumber = false;
    const int iterations = parts[1].toInt(&isNumber);
    if (!isNumber || iterations < 1) {
        return false;
    }
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // fromBase64 skips characters it does not know instead of failing, so the decoded sizes are
    // what is checked.
    if (salt.isEmpty() || expected.size() != HashBytes) {
        return false;
    }
    return ConstantTimeEqualBytes(Derive(password, salt, iterations), expected);
}

// The texts are compared as given, without the trimming that passwords get in Derive.
bool ConstantTimeEquals(const QString& first, const QString& second)
{
    return ConstantTimeEqualBytes(first.toUtf8(), second.toUtf8());
}
