#include "tools/userguide/UserGuide.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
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
                // A picture in a list item stands as far in as the item's text.
                const QTextBlockFormat paragraph = block.blockFormat();
                qreal indent = paragraph.leftMargin() + paragraph.indent() * document.indentWidth();
                if (const QTextList* list = block.textList()) {
                    indent += list->format().indent() * document.indentWidth();
                }
                const qreal room = columnWidth - indent;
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

void UserGuide::WritePdf(const QString& folder, const QString& pdfFile, const QString& title)
{
    QString html = QStringLiteral("<html><body>");
    bool first = true;
    for (const QString& page : Pages(folder)) {
        // Each page starts a new sheet.
        html += first ? QStringLiteral("<div>") : QStringLiteral("<div style=\"page-break-before: always\">");
        html += PrintedBody(ReadPage(QDir(folder).filePath(page)));
        html += QStringLiteral("</div>");
        first = false;
    }
    html += QStringLiteral("</body></html>");

    QPdfWriter pdf(pdfFile);
    pdf.setTitle(title);
    pdf.setCreator(title);
    // Printing adds margins of 2 cm round the page and numbers the pages in the bottom one.
    pdf.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(QDir(folder).absolutePath() + QLatin1Char('/')));
    document.setDefaultStyleSheet(
        QStringLiteral("h1 { font-size: 16pt; } h2 { font-size: 13pt; } "
                       "table { border-collapse: collapse; border-width: 1px; border-style: solid; "
                       "border-color: #bbbbbb; } "
                       "td, th { border-width: 1px; border-style: solid; border-color: #bbbbbb; padding: 3px; }"));
    document.setHtml(html);
    // The pictures' room: the printed column in the screen's pixels (96 to the inch), in which the document is
    // written.
    const qreal column = (pdf.pageLayout().paintRect(QPageLayout::Inch).width() - 2 * 2 / 2.54) * 96;
    FitPictures(document, folder, column - 2 * document.documentMargin());
    document.print(&pdf);
    if (!QFileInfo(pdfFile).size()) {
        throw ETwError(QStringLiteral("Cannot write %1").arg(pdfFile));
    }
}
