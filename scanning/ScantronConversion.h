#pragma once

#include <functional>

#include <QByteArray>
#include <QList>

class TDecode;

// The form definition a Scantron or Scanmark reader decodes sheets with, made from a decode: per page "FRM=FS"
// with the side lengths, the common area's records again, "FRM=ID" for the document code, one "FRM=RI" or
// "FRM=RSE" line of marks per field, "FRM=BC" per bar code, "FRM=IN" for positions no field fills, and "FRM=LS".
// The reader sends one byte per buffer position, so every field comes back where the decode reads it.
//
// Raises EDecodeError when the decode cannot be expressed: a line over 2000 characters, a document code with fewer
// digits than its area. cancelled is asked before each record; a cancelled conversion gives no lines.
QList<QByteArray> ConvertToScantronForm(const TDecode& decode,
                                        int tracks,
                                        bool readerDoubleSided,
                                        const std::function<bool()>& cancelled = {});
