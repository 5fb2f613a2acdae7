/*
 * Turns a QTextDocument into plain text that tests can compare. Signature walks the root frame
 * with FrameSignature, which hands paragraphs, in and out of tables, to BlockSignature, and that
 * describes each run with CharSignature; all append to one list, so document order is part of the
 * result. Tables gives a shorter view with just the shape and cell texts of top-level tables,
 * using CellText. Fixture loads the input files.
 */
#include "RtfSignature.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace
{
    QString CharSignature(const QTextCharFormat& f)
    {
        // Unset properties print as Qt's defaults, so an unset italic and an explicit non-italic
        // look the same.
        QString s = QStringLiteral("[%1 %2pt w%3 i%4 u%5 s%6 v%7")
                        .arg(f.fontFamilies().toStringList().join(QLatin1Char('/')))
                        .arg(f.fontPointSize())
                        .arg(f.fontWeight())
                        .arg(f.fontItalic())
                        .arg(f.fontUnderline())
                        .arg(f.fontStrikeOut())
                        .arg(int(f.verticalAlignment()));
        // An unset brush still has a colour, black, so without this test no colour and explicit
        // black would both print as #000000.
        if (f.hasProperty(QTextFormat::ForegroundBrush)) {
            s += QStringLiteral(" fg") + f.foreground().color().name();
        }
        if (f.hasProperty(QTextFormat::BackgroundBrush)) {
            s += QStringLiteral(" bg") + f.background().color().name();
        }
        // Only the size is written: two different pictures of equal size give the same signature.
        if (f.isImageFormat()) {
            const QTextImageFormat image = f.toImageFormat();
            s += QStringLiteral(" image %1x%2").arg(image.width()).arg(image.height());
        }
        return s + QLatin1Char(']');
    }

    void BlockSignature(const QTextBlock& block, QStringList& out)
    {
        const QTextBlockFormat f = block.blockFormat();
        // The line height is written with its type because the same number means different things,
        // such as a percentage or a distance.
        QString line = QStringLiteral("P a%1 l%2 r%3 f%4 t%5 b%6 lh%7/%8 pb%9")
                           .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                           .arg(f.leftMargin())
                           .arg(f.rightMargin())
                           .arg(f.textIndent())
                           .arg(f.topMargin())
                           .arg(f.bottomMargin())
                           .arg(f.lineHeight())
                           .arg(f.lineHeightType())
                           .arg(int(f.pageBreakPolicy()));
        for (const QTextOption::Tab& tab : f.tabPositions()) {
            line += QStringLiteral(" tab%1/%2").arg(tab.position).arg(int(tab.type));
        }
        if (const QTextList* list = block.textList()) {
            line += QStringLiteral(" list%1/%2").arg(int(list->format().style())).arg(list->format().indent());
        }
        out.append(line);
        // An empty paragraph has no fragments and leaves only its P line, so its character format
        // doesn't show.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            out.append(QStringLiteral("  ") + CharSignature(fragment.charFormat()) + QLatin1Char(' ')
                       + fragment.text());
        }
    }

    void FrameSignature(const QTextFrame* frame, QStringList& out)
    {
        // The iterator stands on either a child frame or a block. At a block currentFrame() is
        // null, the cast gives null and the second branch takes the paragraph.
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame())) {
                out.append(QStringLiteral("TABLE %1x%2 border%3")
                               .arg(table->rows())
                               .arg(table->columns())
                               .arg(table->format().border()));
                for (int r = 0; r < table->rows(); ++r) {
                    for (int c = 0; c < table->columns(); ++c) {
                        const QTextTableCell cell = table->cellAt(r, c);
                        // For a place covered by a merge, cellAt returns the merged cell, whose
                        // row and column are those of its top left corner. With a cell spanning
                        // rows 0 and 1 of column 0, place 1,0 prints "CELL 1,0 in 0,0", and the
                        // continue keeps its text from being repeated.
                        if (cell.row() != r || cell.column() != c) {
                            out.append(
                                QStringLiteral("CELL %1,%2 in %3,%4").arg(r).arg(c).arg(cell.row()).arg(cell.column()));
                            continue;
                        }
                        out.append(QStringLiteral("CELL %1,%2 span %3x%4")
                                       .arg(r)
                                       .arg(c)
                                       .arg(cell.rowSpan())
                                       .arg(cell.columnSpan()));
                        for (auto b = cell.begin(); !b.atEnd(); ++b) {
                            BlockSignature(b.currentBlock(), out);
                        }
                    }
                }
            } else if (it.currentBlock().isValid()) {
                BlockSignature(it.currentBlock(), out);
            }
        }
    }
} // namespace

QByteArray RtfTest::Fixture(const QString& name)
{
    // VT_RTF_FIXTURES must be a string literal, since it is joined to "/" at compile time. A file
    // that can't be opened gives the same empty array as an empty file.
    QFile file(QStringLiteral(VT_RTF_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QTextTable* RtfTest::FirstTable(const QTextDocument& document)
{
    // Only direct children of the root frame are visited, so a table nested in a cell is not
    // found. The table returned still belongs to the document and must not outlive it.
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
            return table;
        }
    }
    return nullptr;
}

QString RtfTest::CellText(QTextTable* table, int row, int column)
{
    // The place must lie within the table, as cellAt gives an invalid cell otherwise. In an empty
    // cell both positions coincide and the text is empty.
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

std::vector<std::string> RtfTest::Tables(const QTextDocument& document)
{
    std::vector<std::string> out;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        auto* table = qobject_cast<QTextTable*>(it.currentFrame());
        if (!table) {
            continue;
        }
        out.push_back(QStringLiteral("%1x%2").arg(table->rows()).arg(table->columns()).toStdString());
        for (int r = 0; r < table->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // The row is tested first, so a place both below and beside the corner shows "^".
                // A cell spanning 2x2 with text a gives "a{2x2}|<" and then "^|^".
                if (cell.row() != r) {
                    cells.append(QStringLiteral("^"));
                } else if (cell.column() != c) {
                    cells.append(QStringLiteral("<"));
                } else if (cell.rowSpan() > 1 || cell.columnSpan() > 1) {
                    cells.append(CellText(table, r, c)
                                 + QStringLiteral("{%1x%2}").arg(cell.rowSpan()).arg(cell.columnSpan()));
                } else {
                    cells.append(CellText(table, r, c));
                }
            }
            out.push_back(cells.join(QLatin1Char('|')).toStdString());
        }
    }
    return out;
}

QString RtfTest::Signature(const QTextDocument& document)
{
    QStringList out;
    FrameSignature(document.rootFrame(), out);
    return out.join(QLatin1Char('\n'));
}
