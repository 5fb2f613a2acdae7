/*
 * Turns a QTextDocument into RTF text. The walk goes from the root frame through tables, cells and
 * blocks to the runs of one character format, and adds its output to a single body; the header is
 * put in front afterwards, because the walk itself collects the fonts and colors that the header
 * lists. Paragraph formats are written whole after \pard, character formats only as differences
 * from the run state last written, so the pieces must be written in the order they are read. Table
 * edges are spaced so that TRtfTableGrid keeps them apart.
 */
#include "platform/rtf/RtfWriter.h"

#include <algorithm>
#include <utility>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfTableGrid.h"
#include "platform/rtf/RtfUnits.h"

namespace
{
    constexpr int DefaultTableWidthTwips = 9360; // 6.5 inches
    constexpr int HexLineLength = 128;
    // The cache is searched from its start for every run, so it is kept short.
    constexpr int MaxCachedRunStates = 16;

    int Twips(double pixels)
    {
        // Bounded before rounding, so that a huge length cannot leave the range of an int; 96
        // pixels give 1440 twips.
        return qRound(qBound(double(-RtfUnits::MaxTwips), RtfUnits::PixelsToTwips(pixels), double(RtfUnits::MaxTwips)));
    }

    // The right edge of each column, from the columns' widths. A damaged table read in may have columns of no width
    // (its cell edges coincided or ran backwards): written so, two cells would share an edge and read back as other
    // cells. Each column is written wider than a reader takes for one edge, and the table no wider than the longest
    // length a reader keeps, so that the edges rise strictly and every cell reads back where it was.
    QList<int> ColumnEdges(const QList<int>& widths)
    {
        // TRtfTableGrid::Add takes edges up to 15 twips apart for one boundary, so 16 is the least
        // distance that keeps two columns.
        constexpr int narrowest = TRtfTableGrid::SameEdgeTwips + 1;
        const auto columns = qint64(widths.size());
        QList<int> edges;
        edges.reserve(widths.size());
        qint64 right = 0;
        for (qint64 c = 0; c < columns; ++c) {
            // Widths 0, 0 and 100 give the edges 16, 32 and 132. The sum is 64-bit because it is
            // cut to the longest length only when it is stored.
            right += qMax(qint64(widths.at(c)), qint64(narrowest));
            // Room for the columns still to come, each at its narrowest.
            edges.append(int(qMin(right, RtfUnits::MaxTwips - (columns - 1 - c) * narrowest)));
        }
        return edges;
    }

    // The character format in force at a point of the output. The defaults are what a reader
    // assumes after the header, before any character word: font 0, 12 points, plain text,
    // automatic colors.
    struct TRunState
    {
        int Font = 0;
        int HalfPoints = 24;
        bool Bold = false;
        bool Italic = false;
        bool Underline = false;
        bool Strike = false;
        // 0 on the line, 1 superscript, 2 subscript.
        int VAlign = 0;
        // A number in the color table, where 0 is the automatic color.
        int Fore = 0;
        int Back = 0;
    };

    // Serves a single document and a single Write: the body, the tables and the run state grow
    // from call to call and are not reset. The document is held by reference and must outlive the
    // writer.
    class TWriter
    {
    public:
        explicit TWriter(const QTextDocument& document)
            : FDocument(document)
        {
            // The default family takes number 0, which \deff0 in the header names and which runs
            // without a family of their own use.
            FFonts.append(document.defaultFont().family());
        }

        QByteArray Write();

    private:
        void WriteFrame(const QTextFrame* frame, bool inTable);
        void WriteTable(const QTextTable* table);
        void WriteCell(const QTextTable* table, const QTextTableCell& cell, const QList<int>& cellStarts);
        void WriteCellFrame(const QTextFrame* frame, bool& first);
        void WriteCellBlock(const QTextBlock& block, bool& first);
        void WriteBlock(const QTextBlock& block, bool inTable);
        void WriteParagraphProps(const QTextBlock& block, bool inTable);
        void WriteListPrefix(const QTextBlock& block);
        void WriteCharFormat(const QTextCharFormat& format);
        TRunState RunState(const QTextCharFormat& format);
        void WriteText(const QString& text);
        void WriteImage(const QTextImageFormat& format);
        int FontIndex(const QString& family);
        int ColorIndex(const QColor& color);
        static void AppendEscaped(QByteArray& out, const QString& text);

        const QTextDocument& FDocument;
        QByteArray FBody;
        // A family's position is its \f number, so entries are only appended: the numbers already
        // in the body must stay true.
        QStringList FFonts;
        // The color at position i has the number i + 1.
        QList<QColor> FColors;
        // What the body has set so far; WriteCharFormat compares against it and must update it
        // with every word it writes.
        TRunState FState;

        // The words of the paragraph format last written and the run states of the character formats last written:
        // paragraphs and runs mostly share a few formats, each worked out once.
        QTextBlockFormat FPropsFormat;
        bool FPropsInTable = false;
        QByteArray FProps;
        QList<std::pair<QTextCharFormat, TRunState>> FRunStates;
    };

    QByteArray TWriter::Write()
    {
        FBody.reserve(4096);
        // A font sized in pixels has a point size of -1; then no size is written and the state
        // keeps RTF's own 24 half points. A 9-point font gives \fs18.
        const int defaultHalfPoints = qRound(FDocument.defaultFont().pointSizeF() * 2);
        if (defaultHalfPoints > 0 && defaultHalfPoints != FState.HalfPoints) {
            FBody += "\\fs" + QByteArray::number(defaultHalfPoints) + ' ';
            FState.HalfPoints = defaultHalfPoints;
        }
        WriteFrame(FDocument.rootFrame(), false);

        QByteArray out;
        out.reserve(FBody.size() + 512);
        out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
        for (int i = 0; i < FFonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            // Escaped like the text, since a brace or backslash in a family's name would upset the
            // groups of the header.
            AppendEscaped(out, FFonts.at(i));
            out += ";}";
        }
        out += "}\r\n";
        if (!FColors.isEmpty()) {
            // The first semicolon ends an empty entry, number 0, so that the first color in
            // FColors becomes \cf1.
            out += "{\\colortbl ;";
            for (const QColor& color : std::as_const(FColors)) {
                out += "\\red" + QByteArray::number(color.red()) + "\\green" + QByteArray::number(color.green())
                       + "\\blue" + QByteArray::number(color.blue()) + ';';
            }
            out += "}\r\n";
        }
        out += "\\viewkind4\\uc1 ";
        out += FBody;
        out += "}\r\n";
        return out;
    }

    // Every paragraph ends with \par, the last one too (the reader opens no paragraph after the last mark). The
    // reader puts a table right after the paragraph before it, so an empty first paragraph before a table is
    // written without its mark.
    void TWriter::WriteFrame(const QTextFrame* frame, bool inTable)
    {
        // A paragraph's mark is held back until the next item or the end of the frame, and whether
        // it is owed at all is decided when the paragraph is written.
        bool pendingPar = false;
        bool firstBlock = true;
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                if (pendingPar) {
                    FBody += "\\par\r\n";
                    pendingPar = false;
                }
                if (const auto* table = qobject_cast<const QTextTable*>(child)) {
                    WriteTable(table);
                } else {
                    // Only the content of a plain frame is written, in its place among the
                    // paragraphs around it.
                    WriteFrame(child, inTable);
                }
                continue;
            }
            // The flag needs no clearing here, as it is set anew for this block below.
            if (pendingPar) {
                FBody += "\\par\r\n";
            }
            const QTextBlock block = it.currentBlock();
            WriteBlock(block, inTable);
            auto next = it;
            ++next;
            // A block's length counts its separator, so 1 means an empty paragraph.
            pendingPar = !(firstBlock && block.length() <= 1 && !next.atEnd() && next.currentFrame());
            firstBlock = false;
        }
        if (pendingPar) {
            FBody += "\\par\r\n";
        }
    }

    // Each row is written in two passes over the same cells: first the definition, with one \cellx
    // for each cell, then the contents, with one \cell for each. A cell spanning columns is a
    // single wide cell that ends at the edge of its last column; one spanning rows is repeated in
    // each row under merge marks.
    void TWriter::WriteTable(const QTextTable* table)
    {
        const QTextTableFormat format = table->format();
        const int columns = table->columns();
        QList<int> widths;
        const QList<QTextLength> constraints = format.columnWidthConstraints();
        for (int c = 0; c < columns; ++c) {
            // A column without a fixed or percentage width gets an even share: with four columns,
            // 2340 twips each.
            int width = DefaultTableWidthTwips / columns;
            if (c < constraints.size()) {
                const QTextLength& length = constraints.at(c);
                if (length.type() == QTextLength::FixedLength) {
                    width = Twips(length.rawValue());
                } else if (length.type() == QTextLength::PercentageLength) {
                    // 25 percent gives 2340 twips.
                    width = qRound(DefaultTableWidthTwips * length.rawValue() / 100.0);
                }
            }
            widths.append(width);
        }
        // Borders are words of the single cell in RTF, so all four sides are repeated for each
        // cell, in one fixed width whatever the width of the table's border.
        const QByteArray borders = format.border() > 0
                                       ? QByteArray("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                                                    "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10")
                                       : QByteArray();
        // All rows take their edges from this one list, so a wide cell ends exactly where the
        // cells above and below it do.
        const QList<int> edges = ColumnEdges(widths);
        // TRtfTableBuilder turns the gap back into cell padding: 4 pixels are written as 60 twips
        // and read as 4 pixels.
        const QByteArray gap = QByteArray::number(Twips(format.cellPadding()));
        // A cell asked for its row, its span or its blocks searches all cells of the table each time: the grid
        // answers the first two, and where each cell starts, found once, the last.
        const auto span = [table, columns](int r, int c, const QTextTableCell& cell) {
            // The result is at least 1, which keeps the loops over a row's cells moving forward.
            int cells = 1;
            while (c + cells < columns && table->cellAt(r, c + cells) == cell) {
                ++cells;
            }
            return cells;
        };
        QList<int> cellStarts;
        // With frames inside the table the list stays empty, which tells WriteCell to walk the
        // cell's own frames and blocks instead.
        if (table->childFrames().isEmpty()) {
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < columns; ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    // A cell covering several grid places is counted only at its top left one,
                    // where both the place above and the place to the left belong to other cells.
                    if ((r == 0 || table->cellAt(r - 1, c) != cell) && (c == 0 || table->cellAt(r, c - 1) != cell)) {
                        cellStarts.append(cell.firstPosition());
                    }
                }
            }
            // WriteCell finds the next cell by binary search, which needs ascending positions.
            std::sort(cellStarts.begin(), cellStarts.end());
        }
        for (int r = 0; r < table->rows(); ++r) {
            FBody += "\\trowd\\trgaph" + gap + "\\trleft0";
            for (int c = 0; c < columns;) {
                const QTextTableCell cell = table->cellAt(r, c);
                const int cells = span(r, c, cell);
                // With edges 100, 200 and 300, a cell of two columns starting at column 1 ends at
                // 300.
                const int right = edges.at(c + cells - 1);
                // A cell spanning rows is written in each of them, marked as the first or as one under it.
                if (r > 0 && table->cellAt(r - 1, c) == cell) {
                    FBody += "\\clvmrg";
                } else if (r + 1 < table->rows() && table->cellAt(r + 1, c) == cell) {
                    FBody += "\\clvmgf";
                }
                // \cellx completes the cell's definition, so the merge marks and borders must
                // stand before it: TRtfTableBuilder::DefineCell takes the marks read so far and
                // starts afresh.
                FBody += borders + "\\cellx" + QByteArray::number(right);
                c += cells;
            }
            FBody += "\r\n";
            for (int c = 0; c < columns;) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (r == 0 || table->cellAt(r - 1, c) != cell) {
                    WriteCell(table, cell, cellStarts);
                } else {
                    // The place under a merged cell has no text but still needs its \cell, or the
                    // cells after it would move one to the left. The \pard leaves the kept
                    // paragraph words valid, since they begin with \pard themselves.
                    FBody += "\\pard\\intbl ";
                }
                FBody += "\\cell ";
                c += span(r, c, cell);
            }
            FBody += "\\row\r\n";
        }
    }

    // The paragraphs of a cell. Without frames inside the table, they run from the cell's first position to the
    // start of the next cell (`cellStarts`, in document order).
    void TWriter::WriteCell(const QTextTable* table, const QTextTableCell& cell, const QList<int>& cellStarts)
    {
        bool first = true;
        // A table has at least one cell, so an empty list can only mean that there are frames
        // inside.
        if (cellStarts.isEmpty()) {
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (const QTextFrame* frame = it.currentFrame()) {
                    WriteCellFrame(frame, first);
                } else if (it.currentBlock().isValid()) {
                    WriteCellBlock(it.currentBlock(), first);
                }
            }
            return;
        }
        const int start = cell.firstPosition();
        // With starts 1, 5 and 9, the cell at 5 takes the blocks at positions 5 to 8; the last
        // cell runs to the end of the table.
        const auto next = std::upper_bound(cellStarts.begin(), cellStarts.end(), start);
        const int last = next == cellStarts.end() ? table->lastPosition() : *next - 1;
        for (QTextBlock block = FDocument.findBlock(start); block.isValid() && block.position() <= last;
             block = block.next()) {
            WriteCellBlock(block, first);
        }
    }

    // A table or frame inside a cell: RTF cells are written without tables of their own, so its paragraphs, cell by
    // cell, become paragraphs of the cell instead of being lost.
    void TWriter::WriteCellFrame(const QTextFrame* frame, bool& first)
    {
        // The flag is shared with the caller through all levels, so that only the very first
        // paragraph of the outer cell goes without a mark before it.
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                WriteCellFrame(child, first);
            } else if (it.currentBlock().isValid()) {
                WriteCellBlock(it.currentBlock(), first);
            }
        }
    }

    void TWriter::WriteCellBlock(const QTextBlock& block, bool& first)
    {
        // Marks stand between the paragraphs of a cell; the last one is ended by \cell, and a \par
        // there would add an empty paragraph.
        if (!first) {
            FBody += "\\par\r\n";
        }
        WriteBlock(block, true);
        first = false;
    }

    // The order matters: the page break comes before the paragraph, its properties before the list
    // prefix, and that before the runs.
    void TWriter::WriteBlock(const QTextBlock& block, bool inTable)
    {
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            FBody += "\\page\r\n";
        }
        WriteParagraphProps(block, inTable);
        WriteListPrefix(block);
        bool any = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) {
                continue;
            }
            const QTextCharFormat format = fragment.charFormat();
            WriteCharFormat(format);
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                // Neighboring characters of one format form one fragment, so the same image placed
                // twice in a row arrives as a single fragment of length 2.
                for (int k = 0; k < fragment.length(); ++k) {
                    WriteImage(image);
                }
            } else {
                WriteText(fragment.text());
            }
            any = true;
        }
        // An empty paragraph has no fragments; its own character format is written so that it
        // keeps its font and size.
        if (!any) {
            WriteCharFormat(block.charFormat());
        }
    }

    void TWriter::WriteParagraphProps(const QTextBlock& block, bool inTable)
    {
        const QTextBlockFormat format = block.blockFormat();
        const QTextList* list = block.textList();
        // A list adds its indent to the left margin, which the block format does not show, so list
        // paragraphs neither use nor replace the kept words. The words are never empty once built,
        // as they start with \pard.
        if (!list && !FProps.isEmpty() && inTable == FPropsInTable && format == FPropsFormat) {
            FBody += FProps;
            return;
        }
        // \pard puts the reader back to the defaults, so only what differs from them follows. It
        // also takes the paragraph out of the table: the first one written without \intbl ends the
        // table for the reader.
        QByteArray props = "\\pard";
        if (inTable) {
            props += "\\intbl";
        }
        // Left alignment is the default after \pard and gets no word.
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter) {
            props += "\\qc";
        } else if (align & Qt::AlignJustify) {
            props += "\\qj";
        } else if ((align & Qt::AlignRight) && !(align & Qt::AlignAbsolute && align & Qt::AlignLeft)) {
            props += "\\qr";
        }
        double left = format.leftMargin();
        if (list) {
            // One level of indent at 40 pixels adds 600 twips.
            left += list->format().indent() * FDocument.indentWidth();
        }
        const auto number = [&props](const char* word, double pixels) {
            // Zero after rounding is the default and is left out. Negative values are kept: a text
            // indent of -24 pixels gives \fi-360, a hanging first line.
            const int twips = Twips(pixels);
            if (twips != 0) {
                props += word + QByteArray::number(twips);
            }
        };
        number("\\li", left);
        number("\\ri", format.rightMargin());
        number("\\fi", format.textIndent());
        number("\\sb", format.topMargin());
        number("\\sa", format.bottomMargin());
        switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // With \slmult1 the value counts 240ths of a line, so 150 percent gives \sl360.
            props += "\\sl" + QByteArray::number(qRound(format.lineHeight() * 240 / 100)) + "\\slmult1";
            break;
        case QTextBlockFormat::MinimumHeight:
            // A positive value without the multiple means at least this height.
            props += "\\sl" + QByteArray::number(Twips(format.lineHeight())) + "\\slmult0";
            break;
        case QTextBlockFormat::FixedHeight:
            // The minus sign marks an exact height: 20 pixels give \sl-300.
            props += "\\sl-" + QByteArray::number(Twips(format.lineHeight())) + "\\slmult0";
            break;
        default:
            break;
        }
        if (format.nonBreakableLines()) {
            props += "\\keep";
        }
        const QList<QTextOption::Tab> tabs = format.tabPositions();
        for (const QTextOption::Tab& tab : tabs) {
            // The word for the kind applies to the \tx after it and must come first; a left tab
            // has none.
            if (tab.type == QTextOption::RightTab) {
                props += "\\tqr";
            } else if (tab.type == QTextOption::CenterTab) {
                props += "\\tqc";
            } else if (tab.type == QTextOption::DelimiterTab) {
                props += "\\tqdec";
            }
            props += "\\tx" + QByteArray::number(Twips(tab.position));
        }
        // The space ends the last control word, and the reader drops it; without it, text starting
        // with a letter or digit would become part of the word.
        props += ' ';
        FBody += props;
        if (!list) {
            FPropsFormat = format;
            FPropsInTable = inTable;
            FProps = props;
        }
    }

    // The number or bullet is written twice: as ready text in the \pntext group, for readers that
    // do not number lists, and as a description in the starred \pn group, for those that do.
    void TWriter::WriteListPrefix(const QTextBlock& block)
    {
        const QTextList* list = block.textList();
        if (!list) {
            return;
        }
        const QTextListFormat format = list->format();
        QByteArray kind;
        switch (format.style()) {
        case QTextListFormat::ListDecimal:
            kind = "\\pnlvlbody\\pndec";
            break;
        case QTextListFormat::ListLowerAlpha:
            kind = "\\pnlvlbody\\pnlcltr";
            break;
        case QTextListFormat::ListUpperAlpha:
            kind = "\\pnlvlbody\\pnucltr";
            break;
        case QTextListFormat::ListLowerRoman:
            kind = "\\pnlvlbody\\pnlcrm";
            break;
        case QTextListFormat::ListUpperRoman:
            kind = "\\pnlvlbody\\pnucrm";
            break;
        default:
            // Every style that is not one of the five numbered ones is written as the same bullet.
            kind = "\\pnlvlblt";
            break;
        }
        const bool bullet = kind == "\\pnlvlblt";
        FBody += "{\\pntext ";
        if (bullet) {
            FBody += "\\bullet";
        } else {
            AppendEscaped(FBody, list->itemText(block));
        }
        FBody += "\\tab}{\\*\\pn" + kind;
        if (!bullet) {
            FBody += "\\pnstart1";
        }
        FBody += "\\pnindent0";
        // The first brace closes the group with the text around the number, the second the \pn
        // group.
        FBody += bullet ? "{\\pntxtb\\bullet}}" : "{\\pntxta.}}";
    }

    // Works out the run state of a format. Looking up a family or color may add it to the tables,
    // which is why the header can only be written after the last run.
    TRunState TWriter::RunState(const QTextCharFormat& format)
    {
        TRunState next;
        const QStringList families = format.fontFamilies().toStringList();
        next.Font = families.isEmpty() ? 0 : FontIndex(families.first());
        const double points =
            format.fontPointSize() > 0 ? format.fontPointSize() : FDocument.defaultFont().pointSizeF();
        // RTF counts font sizes in half points: 10.5 points become 21. At least 1 is written.
        next.HalfPoints = qMax(1, qRound(points * 2));
        // RTF knows bold only as on or off, so lighter weights than DemiBold count as plain.
        next.Bold = format.fontWeight() >= QFont::DemiBold;
        next.Italic = format.fontItalic();
        next.Underline = format.fontUnderline();
        next.Strike = format.fontStrikeOut();
        next.VAlign = format.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                      : format.verticalAlignment() == QTextCharFormat::AlignSubScript ? 2
                                                                                      : 0;
        // A format without a brush of its own, or with an empty one, takes the automatic color 0
        // and adds nothing to the table.
        next.Fore = format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush
                        ? ColorIndex(format.foreground().color())
                        : 0;
        next.Back = format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush
                        ? ColorIndex(format.background().color())
                        : 0;
        return next;
    }

    // Writes the words that lead from the state in force to the one of this format: bold after
    // plain text gives only \b, the plain run after it only \b0.
    void TWriter::WriteCharFormat(const QTextCharFormat& format)
    {
        const auto known = std::find_if(
            FRunStates.cbegin(), FRunStates.cend(), [&format](const auto& entry) { return entry.first == format; });
        TRunState next;
        if (known != FRunStates.cend()) {
            next = known->second;
        } else {
            next = RunState(format);
            // Kept states stay right however long they are kept, because font and color numbers
            // never change; the list is emptied only to keep the search short.
            if (FRunStates.size() >= MaxCachedRunStates) {
                FRunStates.clear();
            }
            FRunStates.append({format, next});
        }
        QByteArray words;
        if (next.Font != FState.Font) {
            words += "\\f" + QByteArray::number(next.Font);
        }
        if (next.HalfPoints != FState.HalfPoints) {
            words += "\\fs" + QByteArray::number(next.HalfPoints);
        }
        if (next.Bold != FState.Bold) {
            words += next.Bold ? "\\b" : "\\b0";
        }
        if (next.Italic != FState.Italic) {
            words += next.Italic ? "\\i" : "\\i0";
        }
        if (next.Underline != FState.Underline) {
            words += next.Underline ? "\\ul" : "\\ulnone";
        }
        if (next.Strike != FState.Strike) {
            words += next.Strike ? "\\strike" : "\\strike0";
        }
        if (next.VAlign != FState.VAlign) {
            // \nosupersub ends either position; going from superscript to subscript needs only the
            // new word.
            words += next.VAlign == 1 ? "\\super" : next.VAlign == 2 ? "\\sub" : "\\nosupersub";
        }
        if (next.Fore != FState.Fore) {
            words += "\\cf" + QByteArray::number(next.Fore);
        }
        if (next.Back != FState.Back) {
            words += "\\highlight" + QByteArray::number(next.Back);
        }
        // Without words there must be no space either: it would end no control word and be read as
        // text.
        if (!words.isEmpty()) {
            FBody += words + ' ';
        }
        FState = next;
    }

    void TWriter::WriteText(const QString& text)
    {
        AppendEscaped(FBody, text);
    }

    void TWriter::AppendEscaped(QByteArray& out, const QString& text)
    {
        static const char hex[] = "0123456789abcdef";
        for (const QChar qc : text) {
            const char16_t ch = qc.unicode();
            switch (ch) {
            case '\\':
                out += "\\\\";
                continue;
            case '{':
                out += "\\{";
                continue;
            case '}':
                out += "\\}";
                continue;
            case '\t':
                // The space belongs to the control word: without it, a tab before "le" would be
                // read as the word \table. The symbols such as \~ need none.
                out += "\\tab ";
                continue;
            // The line separator, which Qt uses for a line break inside a paragraph.
            case 0x2028:
                out += "\\line ";
                continue;
            case 0x00A0:
                out += "\\~";
                continue;
            // The placeholder for an object in the text has no text of its own.
            case 0xFFFC:
                continue;
            default:
                break;
            }
            // The tab is dealt with above; other control characters are dropped.
            if (ch < 0x20) {
                continue;
            }
            if (ch < 0x80) {
                out += static_cast<char>(ch);
                continue;
            }
            const int byte = TRtfCodePage::Ansi1252Byte(ch);
            if (byte >= 0) {
                out += "\\'";
                // The byte 233 is written as \'e9.
                out += hex[byte >> 4];
                out += hex[byte & 15];
            } else {
                out += "\\u" + QByteArray::number(static_cast<qint16>(ch)) + '?';
            }
        }
    }

    void TWriter::WriteImage(const QTextImageFormat& format)
    {
        const QVariant resource = FDocument.resource(QTextDocument::ImageResource, QUrl(format.name()));
        QByteArray data;
        QByteArray kind;
        QImage image;
        // Bytes that are already PNG or JPEG are embedded as they are, without loss; other data is
        // decoded and written as PNG below.
        if (resource.userType() == QMetaType::QByteArray) {
            data = resource.toByteArray();
            if (data.startsWith("\x89PNG")) {
                kind = "\\pngblip";
            } else if (data.startsWith("\xFF\xD8")) {
                kind = "\\jpegblip";
            } else {
                image.loadFromData(data);
            }
        } else if (resource.userType() == QMetaType::QImage) {
            image = resource.value<QImage>();
        } else if (resource.userType() == QMetaType::QPixmap) {
            image = resource.value<QPixmap>().toImage();
        } else {
            // An image the document does not hold is loaded by its name, which may be a file URL
            // or a plain path.
            const QUrl url(format.name());
            image.load(url.isLocalFile() ? url.toLocalFile() : format.name());
        }
        QSize pixels;
        if (kind.isEmpty()) {
            // An image that cannot be loaded is left out whole, before any part of its group is
            // written.
            if (image.isNull()) {
                return;
            }
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            kind = "\\pngblip";
            pixels = image.size();
        } else {
            // The bytes are decoded only to learn the size in pixels.
            pixels = QImage::fromData(data).size();
        }
        // A size set in the format wins over the image's own. An image 200 pixels wide shown at
        // 100 gives \picw200 and \picwgoal1500.
        const double width = format.width() > 0 ? format.width() : pixels.width();
        const double height = format.height() > 0 ? format.height() : pixels.height();
        FBody += "{\\pict" + kind + "\\picw" + QByteArray::number(pixels.width()) + "\\pich"
                 + QByteArray::number(pixels.height()) + "\\picwgoal" + QByteArray::number(Twips(width)) + "\\pichgoal"
                 + QByteArray::number(Twips(height)) + "\r\n";
        const QByteArray hexData = data.toHex();
        // The digits are cut into lines only for the file's sake: the last line takes what is
        // left.
        for (qsizetype i = 0; i < hexData.size(); i += HexLineLength) {
            FBody.append(hexData.constData() + i, qMin<qsizetype>(HexLineLength, hexData.size() - i));
            FBody += "\r\n";
        }
        FBody += "}";
    }

    int TWriter::FontIndex(const QString& family)
    {
        const qsizetype index = FFonts.indexOf(family);
        if (index >= 0) {
            return static_cast<int>(index);
        }
        FFonts.append(family);
        return static_cast<int>(FFonts.size() - 1);
    }

    int TWriter::ColorIndex(const QColor& color)
    {
        // Compared without the alpha channel, since the table holds only red, green and blue:
        // colors that differ in transparency alone share an entry.
        const QColor rgb = color.toRgb();
        for (qsizetype i = 0; i < FColors.size(); ++i) {
            if (FColors.at(i).rgb() == rgb.rgb()) {
                return static_cast<int>(i + 1);
            }
        }
        FColors.append(rgb);
        // The size after appending is the new color's number, counted from 1.
        return static_cast<int>(FColors.size());
    }
} // namespace

// A new writer for each call, so that no fonts, colors or run state pass from one document to the
// next.
QByteArray TRtfWriter::Write(const QTextDocument& document)
{
    return TWriter(document).Write();
}
