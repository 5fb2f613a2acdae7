#pragma once

#include <memory>

#include <QByteArray>

#include "platform/base/TwError.h"

// The published Blowfish cipher in ECB mode: each 8-byte block taken as two big-endian 32-bit halves, enciphered
// on its own. The key may be 4 to 72 bytes (all the key schedule uses); weak keys are allowed, as the algorithm
// itself allows them.
class TBlowfish final
{
public:
    static constexpr int BlockSize = 8;
    static constexpr int MaxKeySize = 72;

    // Raises EBlowfishError when the key is shorter than 4 or longer than MaxKeySize bytes.
    explicit TBlowfish(const QByteArray& key);
    ~TBlowfish();
    TBlowfish(const TBlowfish&) = delete;
    TBlowfish& operator=(const TBlowfish&) = delete;

    // The whole blocks of the data enciphered or deciphered in place; a trailing piece shorter than a block is left
    // as it is.
    void Encipher(QByteArray& data) const;
    void Decipher(QByteArray& data) const;

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

class EBlowfishError : public ETwError
{
public:
    using ETwError::ETwError;
};
