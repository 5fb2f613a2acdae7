#pragma once

#include <QString>

// UTF-8 bytes into the text, written into the text's own buffer when it is not shared and large enough and the bytes
// are plain ASCII, as most texts read row after row are: reading the same column of every row then allocates only when
// the text grows or was kept elsewhere.
void Utf8Into(const char* bytes, qsizetype size, QString& text);
