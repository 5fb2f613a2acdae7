#pragma once

#include <utility>
#include <vector>

#include <QString>

#include "sheets/OvpTrayAlignSet.h"

// The printer alignment sets in the shared OMR settings file: one section "Printer Alignment " + printer name per
// set that is not the default. Other sections (the reader's, the serial port's, anyone's) are never touched.
class TOvpAlignStore final
{
public:
    static const QString SectionPrefix;

    TOvpAlignStore() = delete;

    // The sets of the file with the printer name of their section, their key (whatever their "Printer" key says);
    // a missing file has none and a missing key reads as its default.
    static std::vector<std::pair<QString, TOvpTrayAlignSet>> Read(const QString& fileName);
    // Reads the file again, replaces its alignment sections by the sets that are not default (each written under
    // its Printer) and saves it in one atomic step, so that sections written by others since it was read survive.
    // Raises ETwError when the file cannot be read or written; the old file then stays whole.
    static void Write(const QString& fileName, const std::vector<const TOvpTrayAlignSet*>& sets);
};
