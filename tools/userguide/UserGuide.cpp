#include "tools/userguide/UserGuide.h"

#include <cmath>
#include <limits>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include "platform/base/TwError.h"
#include "foundation/HelpTopics.h"

namespace
{
    // The page's body without its navigation bar, whose links lead nowhere on paper.
    QString PrintedBody(const QString& html)
    {
        static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                             QRegularExpression::DotMatchesEverythingOption
                                                 | QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression nav(QStringLiteral("<nav[^>]*>.*?</nav>"),
                                            QRegularExpression::DotMatchesEverythingOption
                                                | QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = body.match(html);
        QString text = match.hasMatch() ? match.captured(1) : html;
        return text.remove(nav);
    }

    // The marker of a chapter's first text in the printed document.
    QString GuideChapterMarker(qsizetype chapter)
    {
        return QStringLiteral("vt-chapter-%1").arg(chapter);
    }

    // The resolution in which the document measures its pixels, as Qt's printing takes it: the screen's.
    qreal GuideDocumentDpi()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 100;
    }

    // Margins of 2 cm round the sheet, in the document's pixels.
    qreal GuideSheetMargin()
    {
        return std::floor(2 / 2.54 * GuideDocumentDpi());
    }

    // How far in a block's text stands: its own indent and its list's.
    qreal GuideBlockIndent(const QTextDocument& document, const QTextBlock& block)
    {
        const QTextBlockFormat paragraph = block.blockFormat();
        qreal indent = paragraph.leftMargin() + paragraph.indent() * document.indentWidth();
        if (const QTextList* list = block.textList()) {
            indent += list->format().indent() * document.indentWidth();
        }
        return indent;
    }

    // The printed column in the document's pixels: an A4 sheet's width within its margins (which take the place
    // of the document's own).
    qreal PrintedColumnWidth()
    {
        const qreal sheet = QPageSize(QPageSize::A4).size(QPageSize::Inch).width() * GuideDocumentDpi();
        return sheet - 2 * GuideSheetMargin();
    }

    // The pictures are given to the document as its resources (the copy that printing lays out does not look for
    // files), and those wider than the printed column are scaled to it, keeping their shape.
    void FitPictures(QTextDocument& document, const QString& folder, qreal columnWidth)
    {
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.charFormat().isImageFormat()) {
                    continue;
                }
                QTextImageFormat picture = fragment.charFormat().toImageFormat();
                const QString file = QDir(folder).filePath(picture.name());
                const QImage image(file);
                if (image.isNull()) {
                    throw ETwError(QStringLiteral("Cannot read the picture %1").arg(file));
                }
                document.addResource(QTextDocument::ImageResource, QUrl(picture.name()), image);
                const qreal room = columnWidth - GuideBlockIndent(document, block);
                const QSize size = image.size();
                const qreal width = picture.width() > 0 ? picture.width() : size.width();
                if (width <= room) {
                    continue;
                }
                picture.setWidth(room);
                picture.setHeight(room * size.height() / size.width());
                QTextCursor cursor(&document);
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                cursor.setCharFormat(picture);
            }
        }
    }

    // A table whose first row is of header cells repeats that row at the top of every sheet it continues on.
    void RepeatTableHeaders(QTextDocument& document)
    {
        QList<QTextFrame*> frames {document.rootFrame()};
        while (!frames.isEmpty()) {
            QTextFrame* frame = frames.takeFirst();
            frames.append(frame->childFrames());
            auto* table = qobject_cast<QTextTable*>(frame);
            if (table == nullptr || table->rows() < 2) {
                continue;
            }
            bool header = true;
            for (int column = 0; column < table->columns(); ++column) {
                const QTextCursor cell = table->cellAt(0, column).firstCursorPosition();
                header = header && cell.charFormat().fontWeight() >= QFont::Bold;
            }
            if (header) {
                QTextTableFormat format = table->format();
                format.setHeaderRowCount(1);
                table->setFormat(format);
            }
        }
    }

    // The first block of each chapter, found by its marker; invalid for a chapter without text.
    QList<QTextBlock> GuideChapterStarts(const QTextDocument& document, qsizetype count)
    {
        QList<QTextBlock> starts(count);
        const QString prefix = GuideChapterMarker(0).chopped(1);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                for (const QString& name : it.fragment().charFormat().anchorNames()) {
                    bool isNumber = false;
                    const int chapter = name.startsWith(prefix) ? name.mid(prefix.size()).toInt(&isNumber) : -1;
                    if (isNumber && chapter >= 0 && chapter < count && !starts.at(chapter).isValid()) {
                        starts[chapter] = block;
                    }
                }
            }
        }
        return starts;
    }

    // Where a table row's lines lie: the sheets of its first and its last line, and the top of its first.
    struct TRowExtent
    {
        int FirstSheet = std::numeric_limits<int>::max();
        int LastSheet = -1;
        qreal Top = 0;
    };

    // The document laid out on the PDF's A4 sheets, with margins of 2 cm and the sheets numbered in the bottom one:
    // where each block falls is known before anything is written, so that the contents can give page numbers.
    class TGuideSheets final
    {
    public:
        TGuideSheets(QTextDocument& document, QPdfWriter& pdf)
            : FDocument(document)
            , FScale(pdf.logicalDpiY() / GuideDocumentDpi())
        {
            // Laid out for the PDF itself, with its fonts; the document's pixels are scaled to it.
            document.documentLayout()->setPaintDevice(&pdf);
            QTextFrameFormat root = document.rootFrame()->frameFormat();
            root.setLeftMargin(GuideSheetMargin());
            root.setRightMargin(GuideSheetMargin());
            root.setTopMargin(GuideSheetMargin());
            root.setBottomMargin(GuideSheetMargin());
            document.rootFrame()->setFrameFormat(root);
            document.setPageSize(QSizeF(pdf.width(), pdf.height()));
        }

        // The sheet the block starts on, from 0.
        int PageOf(const QTextBlock& block) const
        {
            return int(Top(block) / FDocument.pageSize().height());
        }

        // Each chapter starts a new sheet, but one whose previous chapter ends in a few lines at the top of a sheet
        // follows them there: a sheet is never left nearly empty before a break. A heading that would end a sheet
        // goes to the next one with its text, and so does a table row that a sheet's end would cut through, unless
        // it is taller than a sheet. Each choice moves only what follows it, so they are made in order.
        void Paginate(const QList<QTextBlock>& chapters)
        {
            for (qsizetype chapter = 1; chapter < chapters.size(); ++chapter) {
                SetBreakBefore(chapters.at(chapter), true);
            }
            Relayout();
            const qreal margin = GuideSheetMargin() * FScale;
            const qreal text = FDocument.pageSize().height() - 2 * margin;
            for (QTextBlock block = FDocument.begin(); block.isValid(); block = block.next()) {
                if (chapters.indexOf(block) > 0) {
                    SetBreakBefore(block, false);
                    Relayout();
                    const qreal used = Top(block) - PageOf(block) * FDocument.pageSize().height() - margin;
                    if (used > text / 3) {
                        SetBreakBefore(block, true);
                        Relayout();
                    }
                } else if (block.blockFormat().headingLevel() > 0 && block.next().isValid()
                           && PageOf(block.next()) > PageOf(block)) {
                    SetBreakBefore(block, true);
                    Relayout();
                } else if (const auto [table, row] = RowStartedBy(block); table != nullptr && IsCut(*table, row)) {
                    MoveRowToNextSheet(*table, row);
                    Relayout();
                }
            }
        }

        // The rows a sheet's end cuts through although they would fit on a sheet, by their first cell's text.
        QStringList CutRows() const
        {
            QStringList rows;
            for (QTextBlock block = FDocument.begin(); block.isValid(); block = block.next()) {
                if (const auto [table, row] = RowStartedBy(block); table != nullptr && IsCut(*table, row)) {
                    rows.append(block.text().simplified());
                }
            }
            return rows;
        }

        void Print(QPdfWriter& pdf) const
        {
            QPainter painter(&pdf);
            if (!painter.isActive()) {
                throw ETwError(QStringLiteral("Cannot write %1").arg(pdf.title()));
            }
            const QSizeF page = FDocument.pageSize();
            const QFont font = FDocument.defaultFont();
            const qreal margin = GuideSheetMargin() * FScale;
            const QPointF numberAt(page.width() - margin,
                                   page.height() - margin + QFontMetricsF(font, &pdf).ascent()
                                       + 5 * pdf.logicalDpiY() / 72.0);
            const int pages = FDocument.pageCount();
            for (int index = 0; index < pages; ++index) {
                if (index > 0) {
                    pdf.newPage();
                }
                painter.save();
                painter.translate(0, -index * page.height());
                const QRectF sheet(0, index * page.height(), page.width(), page.height());
                painter.setClipRect(sheet);
                QAbstractTextDocumentLayout::PaintContext context;
                context.clip = sheet;
                context.palette.setColor(QPalette::Text, Qt::black);
                FDocument.documentLayout()->draw(&painter, context);
                painter.setClipping(false);
                painter.setFont(font);
                const QString number = QString::number(index + 1);
                painter.drawText(QPointF(numberAt.x() - QFontMetricsF(font, &pdf).horizontalAdvance(number),
                                         numberAt.y() + sheet.top()),
                                 number);
                painter.restore();
            }
        }

        // Lays the whole document out again: after a change Qt's layout moves only the blocks that changed, not
        // what follows them on later sheets.
        void Relayout() const
        {
            FDocument.markContentsDirty(0, FDocument.characterCount());
        }

    private:
        // The table and row whose first cell the block begins; no table for any other block.
        static std::pair<QTextTable*, int> RowStartedBy(const QTextBlock& block)
        {
            QTextTable* table = QTextCursor(block).currentTable();
            if (table == nullptr) {
                return {nullptr, 0};
            }
            const QTextTableCell cell = table->cellAt(block.position());
            if (cell.column() != 0 || cell.firstPosition() != block.position()) {
                return {nullptr, 0};
            }
            return {table, cell.row()};
        }

        // The sheets the row's lines lie on. A pixel in from each end, so that a line right at a sheet's edge
        // counts to its own sheet.
        TRowExtent RowExtent(QTextTable& table, int row) const
        {
            TRowExtent extent;
            extent.Top = std::numeric_limits<qreal>::max();
            const qreal sheet = FDocument.pageSize().height();
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                if (cell.row() != row || cell.column() != column) {
                    continue;
                }
                for (QTextBlock block = cell.firstCursorPosition().block();
                     block.isValid() && block.position() <= cell.lastPosition();
                     block = block.next()) {
                    const qreal top = FDocument.documentLayout()->blockBoundingRect(block).top();
                    const QTextLayout* layout = block.layout();
                    for (int index = 0; layout != nullptr && index < layout->lineCount(); ++index) {
                        const QTextLine line = layout->lineAt(index);
                        extent.Top = std::min(extent.Top, top + line.y());
                        extent.FirstSheet = std::min(extent.FirstSheet, int((top + line.y() + 1) / sheet));
                        extent.LastSheet =
                            std::max(extent.LastSheet, int((top + line.y() + line.height() - 1) / sheet));
                    }
                }
            }
            return extent;
        }

        // Whether a sheet's end cuts through the row while the row does not begin its sheet (one that does is
        // taller than a sheet, and goes on over the next as it must).
        bool IsCut(QTextTable& table, int row) const
        {
            const TRowExtent extent = RowExtent(table, row);
            if (extent.LastSheet <= extent.FirstSheet) {
                return false;
            }
            const int header = table.format().headerRowCount();
            if (row <= header) {
                return table.format().pageBreakPolicy() != QTextFormat::PageBreak_AlwaysBefore;
            }
            return RowExtent(table, row - 1).LastSheet >= extent.FirstSheet;
        }

        // Moves the row to the top of the next sheet, below the repeated header, as Qt's layout moves a row none of
        // whose cells' first lines fits: the row before grows to the sheet's end. It grows by an empty last line in
        // each of its cells, made as tall as takes the row down to the sheet's end and no further (a line that does
        // not fit goes to the next sheet itself); the height is found by halving, as the layout decides it. A row
        // that follows the header takes the table along.
        void MoveRowToNextSheet(QTextTable& table, int row) const
        {
            if (row <= table.format().headerRowCount()) {
                QTextTableFormat format = table.format();
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                table.setFormat(format);
                return;
            }
            const TRowExtent before = RowExtent(table, row);
            const int sheet = before.FirstSheet;
            QList<QTextBlock> spacers;
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell cell = table.cellAt(row - 1, column);
                if (cell.row() + cell.rowSpan() == row && cell.column() == column) {
                    QTextCursor end = cell.lastCursorPosition();
                    end.insertBlock(QTextBlockFormat());
                    spacers.append(end.block());
                }
            }
            // In the document's pixels, which the layout scales.
            const auto setHeight = [this, &spacers](qreal height) {
                for (const QTextBlock& spacer : spacers) {
                    QTextBlockFormat format;
                    format.setLineHeight(height, QTextBlockFormat::FixedHeight);
                    QTextCursor(spacer).setBlockFormat(format);
                }
                Relayout();
            };
            qreal low = 0;
            qreal high = ((sheet + 1) * FDocument.pageSize().height() - before.Top) / FScale;
            for (int round = 0; round < 16 && high - low > 0.5; ++round) {
                const qreal height = (low + high) / 2;
                setHeight(height);
                if (RowExtent(table, row - 1).LastSheet > sheet) {
                    high = height;
                } else if (RowExtent(table, row).FirstSheet > sheet) {
                    return;
                } else {
                    low = height;
                }
            }
            // Not found: the row stays cut rather than the row before.
            setHeight(low);
        }

        // Where the block's first line stands: a line that no longer fits a sheet moves to the next one, while its
        // block still starts on the sheet before. A pixel down, so that a line right at a sheet's edge counts to it.
        qreal Top(const QTextBlock& block) const
        {
            const qreal top = FDocument.documentLayout()->blockBoundingRect(block).top() + 1;
            const QTextLayout* layout = block.layout();
            return layout != nullptr && layout->lineCount() > 0 ? top + layout->lineAt(0).y() : top;
        }

        void SetBreakBefore(const QTextBlock& block, bool on) const
        {
            QTextBlockFormat format = block.blockFormat();
            format.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
            QTextCursor(block).setBlockFormat(format);
        }

        QTextDocument& FDocument;
        qreal FScale; // the PDF's pixels to one of the document's
    };

    // Writes the page number at the right edge of a contents line, after a tab; false when it is there already.
    bool SetContentsEntryNumber(const QTextDocument& document, const QTextBlock& block, const QString& number)
    {
        const QString text = block.text();
        const qsizetype tab = text.lastIndexOf(QLatin1Char('\t'));
        if (tab >= 0 && text.mid(tab + 1) == number) {
            return false;
        }
        QTextCursor cursor(block);
        if (tab >= 0) {
            cursor.setPosition(block.position() + int(tab));
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else {
            QTextBlockFormat format = block.blockFormat();
            // A tab stop counts from where the line starts, within the list's indent; a pixel short of the column's
            // edge, so that rounding to the PDF's pixels never pushes the number onto a line of its own.
            format.setTabPositions({QTextOption::Tab(PrintedColumnWidth() - GuideBlockIndent(document, block) - 2,
                                                     QTextOption::RightTab)});
            cursor.setBlockFormat(format);
            cursor.movePosition(QTextCursor::EndOfBlock);
        }
        // The number is plain text, not part of the entry's link.
        QTextCharFormat plain = cursor.charFormat();
        plain.setAnchor(false);
        plain.setAnchorHref(QString());
        plain.setFontUnderline(false);
        plain.clearForeground();
        cursor.insertText(QLatin1Char('\t') + number, plain);
        return true;
    }

    // Gives each line of the contents that links to a chapter that chapter's page number. The numbers go where the
    // lines have room, so they move nothing; should one wrap a line all the same, the next round puts it right.
    void NumberTheContents(QTextDocument& document,
                           const TGuideSheets& sheets,
                           const QStringList& pages,
                           const QList<QTextBlock>& chapters)
    {
        const QTextBlock end = chapters.size() > 1 ? chapters.at(1) : QTextBlock();
        QList<std::pair<QTextBlock, qsizetype>> entries;
        for (QTextBlock block = chapters.at(0); block.isValid() && block != end; block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const qsizetype chapter = pages.indexOf(it.fragment().charFormat().anchorHref());
                if (chapter > 0) {
                    entries.append({block, chapter});
                    break;
                }
            }
        }
        for (int round = 0; round < 3; ++round) {
            bool changed = false;
            for (const auto& [block, chapter] : entries) {
                const QString number = QString::number(sheets.PageOf(chapters.at(chapter)) + 1);
                changed = SetContentsEntryNumber(document, block, number) || changed;
            }
            if (!changed) {
                return;
            }
            sheets.Relayout();
        }
    }
} // namespace

QString UserGuide::ReadPage(const QString& pageFile)
{
    QFile file(pageFile);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ETwError(QStringLiteral("Cannot read %1").arg(pageFile));
    }
    return QString::fromUtf8(file.readAll());
}

QStringList UserGuide::Links(const QString& html)
{
    static const QRegularExpression link(QStringLiteral("\\b(?:href|src)\\s*=\\s*\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList links;
    for (const QRegularExpressionMatch& match : link.globalMatch(html)) {
        links.append(match.captured(1));
    }
    return links;
}

QStringList UserGuide::Anchors(const QString& html)
{
    static const QRegularExpression anchor(QStringLiteral("\\s(?:id|name)\\s*=\\s*\"([^\"]*)\""),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList anchors;
    for (const QRegularExpressionMatch& match : anchor.globalMatch(html)) {
        anchors.append(match.captured(1));
    }
    return anchors;
}

QStringList UserGuide::Pages(const QString& folder)
{
    QStringList pages {THelpTopics::ContentsPage};
    for (const QString& target : Links(ReadPage(QDir(folder).filePath(THelpTopics::ContentsPage)))) {
        const QString page = target.section(QLatin1Char('#'), 0, 0);
        if (page.endsWith(QStringLiteral(".html")) && !page.contains(QLatin1Char(':')) && !pages.contains(page)) {
            pages.append(page);
        }
    }
    return pages;
}

QString UserGuide::Title(const QString& pageFile)
{
    static const QRegularExpression heading(QStringLiteral("<h1[^>]*>(.*?)</h1>"),
                                            QRegularExpression::DotMatchesEverythingOption
                                                | QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = heading.match(ReadPage(pageFile));
    if (!match.hasMatch()) {
        return {};
    }
    QTextDocument text;
    text.setHtml(match.captured(1));
    return text.toPlainText().simplified();
}

namespace
{
    // The pages, in the order of the contents, read into the document and laid out on the PDF's sheets: chapters,
    // headings and table rows placed and the contents numbered.
    std::unique_ptr<TGuideSheets> LayOutGuide(const QString& folder, QTextDocument& document, QPdfWriter& pdf)
    {
        const QStringList pages = UserGuide::Pages(folder);
        QString html = QStringLiteral("<html><body>");
        for (qsizetype chapter = 0; chapter < pages.size(); ++chapter) {
            // The marker names the chapter's first text, where its page begins in the PDF.
            html += QStringLiteral("<div><a name=\"%1\"></a>").arg(GuideChapterMarker(chapter));
            html += PrintedBody(UserGuide::ReadPage(QDir(folder).filePath(pages.at(chapter))));
            html += QStringLiteral("</div>");
        }
        html += QStringLiteral("</body></html>");

        pdf.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        document.setBaseUrl(QUrl::fromLocalFile(QDir(folder).absolutePath() + QLatin1Char('/')));
        document.setDefaultStyleSheet(
            QStringLiteral("h1 { font-size: 16pt; } h2 { font-size: 13pt; } "
                           "table { border-collapse: collapse; border-width: 1px; border-style: solid; "
                           "border-color: #bbbbbb; } "
                           "td, th { border-width: 1px; border-style: solid; border-color: #bbbbbb; padding: 3px; }"));
        document.setHtml(html);
        FitPictures(document, folder, PrintedColumnWidth());
        RepeatTableHeaders(document);
        auto sheets = std::make_unique<TGuideSheets>(document, pdf);
        const QList<QTextBlock> chapters = GuideChapterStarts(document, pages.size());
        for (qsizetype chapter = 0; chapter < pages.size(); ++chapter) {
            if (!chapters.at(chapter).isValid()) {
                throw ETwError(QStringLiteral("The page %1 has no text").arg(pages.at(chapter)));
            }
        }
        sheets->Paginate(chapters);
        NumberTheContents(document, *sheets, pages, chapters);
        return sheets;
    }
} // namespace

void UserGuide::WritePdf(const QString& folder, const QString& pdfFile, const QString& title)
{
    QPdfWriter pdf(pdfFile);
    pdf.setTitle(title);
    pdf.setCreator(title);
    QTextDocument document;
    const std::unique_ptr<TGuideSheets> sheets = LayOutGuide(folder, document, pdf);
    sheets->Print(pdf);
    if (!QFileInfo(pdfFile).size()) {
        throw ETwError(QStringLiteral("Cannot write %1").arg(pdfFile));
    }
}

QStringList UserGuide::CutTableRows(const QString& folder)
{
    QBuffer discarded;
    discarded.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&discarded);
    QTextDocument document;
    return LayOutGuide(folder, document, pdf)->CutRows();
}
