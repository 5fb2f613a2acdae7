#pragma once

#include <functional>

#include <QByteArray>
#include <QList>

class TDecode;

// The program an Axiome reader runs to decode a family, made from a decode: a fixed header, the program section
// that names the decode, clears the result area, reads every field into the address of its buffer position
// (position + 1999), tests the skew, black and white marks through work addresses from 1000 with labels from 10,
// reads the bar codes and sends the result area, and the definition section with the value tables. A decode
// without any page record gives only the closing sections.
//
// cancelled is asked before each record; a cancelled conversion gives no lines.
QList<QByteArray> ConvertToAxiomeProgram(const TDecode& decode, const std::function<bool()>& cancelled = {});
