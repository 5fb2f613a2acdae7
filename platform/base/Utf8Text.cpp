#include "platform/base/Utf8Text.h"

void Utf8Into(const char* bytes, qsizetype size, QString& text)
{
    if (size == 0) {
        // Emptied in place, keeping the buffer for the next row's text.
        if (!text.isEmpty()) {
            if (text.isDetached()) {
                text.resize(0);
            } else {
                text.clear();
            }
        }
        return;
    }
    if (text.isDetached() && !text.isNull() && size <= text.capacity()) {
        qsizetype i = 0;
        while (i < size && static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
        }
        if (i == size) {
            // Most rows' texts are as long as the row's before.
            if (text.size() != size) {
                text.resize(size);
            }
            QChar* out = text.data();
            for (qsizetype k = 0; k < size; ++k) {
                out[k] = QChar(char16_t(bytes[k]));
            }
            return;
        }
    }
    text = QString::fromUtf8(bytes, size);
}

bool IsPlainUtf8(QByteArrayView bytes)
{
    if (!bytes.isValidUtf8()) {
        return false;
    }
    // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
    for (qsizetype at = bytes.indexOf('\xEF'); at >= 0 && at + 2 < bytes.size(); at = bytes.indexOf('\xEF', at + 1)) {
        if (bytes[at + 1] == '\xBF' && (static_cast<unsigned char>(bytes[at + 2]) & 0xFE) == 0xBE) {
            return false;
        }
    }
    return true;
}
