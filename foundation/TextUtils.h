#pragma once

#include <QString>
#include <QStringView>

// Small text routines used all over the program.

// Cuts the text at its first NUL character.
void TruncateAtNull(QString& text);

// 32-bit FNV-1 over the text's UTF-16 code units, masked to 31 bits: the hash behind help contexts, so its
// values must never change.
int HashString(QStringView text);
