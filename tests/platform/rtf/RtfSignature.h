#pragma once

#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

class QTextDocument;
class QTextTable;

namespace RtfTest
{
    // The fixture's bytes (fixtures are only read, never written).
    QByteArray Fixture(const QString& name);

    // One line per paragraph, table and character run with every format the RTF layer carries, so that two
    // documents with the same text and formats have the same signature.
    QString Signature(const QTextDocument& document);

    // The document's first table at its top level; nullptr without one.
    QTextTable* FirstTable(const QTextDocument& document);

    // The cell's paragraphs, separated by U+2029.
    QString CellText(QTextTable* table, int row, int column);

    // Every table of the document: its size, then one line per row with its cells' texts; a cell spanning more
    // than one row or column carries its span ("text{2x1}"), a place it covers is "^" below it and "<" beside it.
    std::vector<std::string> Tables(const QTextDocument& document);
} // namespace RtfTest
