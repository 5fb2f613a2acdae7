#pragma once

#include <functional>

#include <QStringList>

// The records of a decode in the order its own expansion reads them, with the groups unrolled, for the reader
// programs made from a decode: comments are cut off and lines trimmed; empty lines, comment lines, header lines and
// the G and E records are left out; an H or V record inside a group comes once per pass with that pass's row and
// track in columns 7 to 9 and 11 to 12 (three and two digits, as unsigned bytes). Walking the groups as the decode
// does keeps every field at the buffer position the decode reads it from. visit returns false to stop the walk.
void WalkDecodeRecords(const QStringList& lines, const std::function<bool(const QString& record)>& visit);
