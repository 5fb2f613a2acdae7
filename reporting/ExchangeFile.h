#pragma once

#include <functional>

#include <QString>

#include "foundation/Exceptions.h"

class TtwDataset;

// Exchange files: the rows of a dataset as text, one line per row under a line of column names. UTF-16LE with a
// byte-order mark, CR LF after every line; values separated by the character 0x13, so commas, tabs and quotes need
// no escaping; CR and LF inside a value kept as 0x11 and 0x12, so a row stays one line. A value holding a double
// quote or the separator is quoted with its quotes doubled, and a line of one empty value is written as "".
// Numbers and dates are written in a form that reads back under any locale (C-locale numbers, ISO 8601 dates);
// rich text as its expanded bytes, one character per byte in the ANSI code page. The examination archive is made
// of these files, and the grids write them when their CSV format is chosen.

// An import failed; the message is shown as it is.
class ECSVImportError : public ETwError
{
public:
    using ETwError::ETwError;
};

// Raised by a cell handler: reaches the import's caller as an ECSVImportError with the same message, where any
// other failure is decorated with the file, row, column and cell.
class ECSVImportPlainError : public ETwError
{
public:
    using ETwError::ETwError;
};

// One cell of an exchange file as the import hands it on.
struct TExchangeCell
{
    // The data line, from 0 for the first line after the column names; blank lines count.
    int Row = 0;
    // The text with CR and LF restored.
    QString Value;
    // The header's name of the column; empty for a value beyond the header's names.
    QString Column;
    // The position in the line, from 0.
    int Position = 0;
};

// Called after each row: the rows done so far (export) or the data line just read (import), and the dataset's
// record count (export) or the number of lines less the header (import).
using TExchangeProgress = std::function<void(TtwDataset& dataset, int done, int total)>;
// Stores one cell; setting abort stops the import at once. What the caller needs besides the dataset it captures.
using TExchangeCellHandler = std::function<void(TtwDataset& dataset, const TExchangeCell& cell, bool& abort)>;

// Writes the visible fields of every row (the dataset's cursor stays where it is). No rows: no file at all. The file
// is replaced only once it is complete. Answers the number of rows written; raises EInOutError when the file cannot
// be written.
int ExportDataSetToFile(TtwDataset& dataset, const QString& fileName, const TExchangeProgress& progress = {});

// Reads the file (its byte-order mark decides the encoding; without one, the ANSI code page) and hands every cell of
// every non-blank data line to the handler. Answers the number of data lines read. A file that cannot be read raises
// EInOutError; a file cut short (no line end after its last line, an unclosed quote) and a failing handler raise
// ECSVImportError.
int ImportFileToDataSet(TtwDataset& dataset,
                        const QString& fileName,
                        const TExchangeCellHandler& cell,
                        const TExchangeProgress& progress = {});

// The text an exchange file holds for a field value (before quoting): null as nothing, numbers in the C locale,
// dates in ISO 8601, bytes as rich text expanded into ANSI characters.
QString ExchangeValueText(const QVariant& value);
