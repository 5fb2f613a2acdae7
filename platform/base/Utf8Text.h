#pragma once

#include <QByteArrayView>
#include <QString>

// UTF-8 bytes into the text, written into the text's own buffer when it is not shared and large enough and the bytes
// are plain ASCII, as most texts read row after row are: reading the same column of every row then allocates only when
// the text grows or was kept elsewhere.
void Utf8Into(const char* bytes, qsizetype size, QString& text);

// Whether the bytes are UTF-8 that every reader of the program turns into the same text: well-formed, and without the
// noncharacters U+FFFE and U+FFFF. SQLite reads other bytes its own way (a stray continuation byte such as 0x80 as
// the character of that number, the two noncharacters as U+FFFD) where a UTF-8 decoder puts U+FFFD.
bool IsPlainUtf8(QByteArrayView bytes);
