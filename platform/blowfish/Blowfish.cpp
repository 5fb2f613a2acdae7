/*
 * Enciphers and deciphers byte arrays in place through a libgcrypt handle that the constructor
 * opens and keys and the destructor closes. Both directions round the length down to whole blocks,
 * and errors handed to Check become an EBlowfishError.
 */
#include "platform/blowfish/Blowfish.h"

#include <mutex>

#include <gcrypt.h>

struct TBlowfish::TState
{
    gcry_cipher_hd_t Handle = nullptr;
};

namespace
{
    void InitialiseGcrypt()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            // Other code in the process may have initialised libgcrypt already; if not, the
            // version check has to come before the finishing call.
            if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P) == 0) {
                gcry_check_version(nullptr);
                gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
            }
        });
    }

    void Check(gcry_error_t error, const char* what)
    {
        if (error != 0) {
            throw EBlowfishError(QString::fromLatin1(what) + QStringLiteral(": ")
                                 + QString::fromLocal8Bit(gcry_strerror(error)));
        }
    }

    qsizetype WholeBlocks(const QByteArray& data)
    {
        // 20 bytes give 20 - 4 = 16; fewer than 8 give 0.
        return data.size() - data.size() % TBlowfish::BlockSize;
    }
} // namespace

TBlowfish::TBlowfish(const QByteArray& key)
    : FState(std::make_unique<TState>())
{
    if (key.size() < 4 || key.size() > MaxKeySize) {
        throw EBlowfishError(QStringLiteral("A Blowfish key has 4 to 72 bytes"));
    }
    InitialiseGcrypt();
    Check(gcry_cipher_open(&FState->Handle, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0), "Blowfish");
    Check(gcry_cipher_ctl(FState->Handle, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1), "Blowfish weak keys");
    const gcry_error_t error = gcry_cipher_setkey(FState->Handle, key.constData(), static_cast<size_t>(key.size()));
    // libgcrypt still returns the weak-key code when such keys are allowed, although the key is
    // set, so that code alone is let through.
    if (gcry_err_code(error) != GPG_ERR_WEAK_KEY) {
        Check(error, "Blowfish key");
    }
}

TBlowfish::~TBlowfish()
{
    gcry_cipher_close(FState->Handle);
}

void TBlowfish::Encipher(QByteArray& data) const
{
    const qsizetype length = WholeBlocks(data);
    if (length > 0) {
        // A null input means in place; data() first detaches a buffer shared with other copies.
        Check(gcry_cipher_encrypt(FState->Handle, data.data(), static_cast<size_t>(length), nullptr, 0), "Blowfish");
    }
}

void TBlowfish::Decipher(QByteArray& data) const
{
    const qsizetype length = WholeBlocks(data);
    if (length > 0) {
        Check(gcry_cipher_decrypt(FState->Handle, data.data(), static_cast<size_t>(length), nullptr, 0), "Blowfish");
    }
}
