#pragma once

#include <QByteArray>
#include <QStringList>

class TScanner;

// The text of the buffer dump shown after a sheet: the decoded buffer from the start position (from 1) over the
// length (at most 8192 positions), ten positions a line in hexadecimal and as characters, and for drivers that
// send the sheet's image (NCS, XR5) the raw rows of the front side and, when the reader reads both, of the rear.
QStringList BufferDumpLines(const TScanner& scanner, const QByteArray& buffer, int start, int length);
