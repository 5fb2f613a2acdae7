#include <algorithm>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "foundation/HelpTopics.h"
#include "tests/support/EventWait.h"
#include "tools/userguide/UserGuide.h"

namespace
{
    const QString GuideDir = QStringLiteral(VT_GUIDE_DIR);

    QString GuideFile(const QString& name)
    {
        return QDir(GuideDir).filePath(name);
    }

    // Whether "page#anchor" (either part may be empty; an empty page is the page itself) names a page of the guide
    // and an anchor on it; the reason when not.
    QString CheckTarget(const QString& fromPage, const QString& target)
    {
        const QString page = target.section(QLatin1Char('#'), 0, 0);
        const QString anchor = target.section(QLatin1Char('#'), 1);
        const QString file = page.isEmpty() ? GuideFile(fromPage) : QDir(GuideDir).filePath(page);
        if (!QFileInfo(file).isFile()) {
            return QStringLiteral("%1: %2 is missing").arg(fromPage, page);
        }
        if (!anchor.isEmpty() && !UserGuide::Anchors(UserGuide::ReadPage(file)).contains(anchor)) {
            return QStringLiteral("%1: %2 has no anchor %3").arg(fromPage, page, anchor);
        }
        return {};
    }

    QStringList GuidePages()
    {
        return QDir(GuideDir).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    }

    // The window classes of the program: every class that derives, directly or through another, from the base
    // form, as the sources declare them; the base forms themselves are never shown alone.
    // The text of the PDF's sheets as laid out, a list of lines for each (pdftotext ends each sheet with a form
    // feed), ligatures read back as their letters.
    QList<QStringList> PdfSheetLines(const QString& pdf = QStringLiteral(VT_USER_GUIDE_PDF))
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!process.waitForFinished(TestSupport::EventWaitMs) || process.exitCode() != 0) {
            return {};
        }
        const QString text =
            QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        QList<QStringList> sheets;
        for (const QString& sheet : text.split(QLatin1Char('\f'))) {
            QStringList lines;
            for (const QString& line : sheet.split(QLatin1Char('\n'))) {
                lines.append(line.simplified());
            }
            sheets.append(lines);
        }
        // The form feed after the last sheet leaves nothing behind it.
        if (!sheets.isEmpty() && sheets.last().join(QString()).isEmpty()) {
            sheets.removeLast();
        }
        return sheets;
    }

    QSet<QString> WindowClasses()
    {
        static const QRegularExpression declaration(
            QStringLiteral("class\\s+(T\\w+)\\s+(?:final\\s+)?:\\s*public\\s+(T\\w+)"));
        QMap<QString, QString> bases;
        for (const char* folder :
             {"foundation", "data", "model", "sheets", "scanning", "reporting", "conversion", "shell"}) {
            QDirIterator files(QStringLiteral(VT_SOURCE_DIR "/") + QLatin1String(folder),
                               {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                               QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString text = UserGuide::ReadPage(files.next());
                for (const QRegularExpressionMatch& match : declaration.globalMatch(text)) {
                    bases.insert(match.captured(1), match.captured(2));
                }
            }
        }
        const QSet<QString> baseForms {QStringLiteral("TfrmBase"),
                                       QStringLiteral("TfrmBaseDialog"),
                                       QStringLiteral("TfrmBaseSizeableDialog"),
                                       QStringLiteral("TfrmBaseChild")};
        QSet<QString> windows;
        for (auto it = bases.cbegin(); it != bases.cend(); ++it) {
            QString base = it.value();
            while (!baseForms.contains(base) && bases.contains(base)) {
                base = bases.value(base);
            }
            if (baseForms.contains(base) && !baseForms.contains(it.key())) {
                windows.insert(it.key());
            }
        }
        return windows;
    }
} // namespace

// Every link and picture of every page leads to a file of the guide, at an anchor that page defines.
TEST(UserGuide, EveryLinkAndPictureResolves)
{
    const QStringList pages = GuidePages();
    ASSERT_TRUE(pages.contains(THelpTopics::ContentsPage));
    int links = 0;
    for (const QString& page : pages) {
        for (const QString& target : UserGuide::Links(UserGuide::ReadPage(GuideFile(page)))) {
            if (target.startsWith(QStringLiteral("http:")) || target.startsWith(QStringLiteral("https:"))
                || target.startsWith(QStringLiteral("mailto:"))) {
                continue;
            }
            EXPECT_EQ(CheckTarget(page, target), QString()) << target.toStdString();
            ++links;
        }
    }
    EXPECT_GT(links, pages.size());
}

// Each page is reached from the contents and has a title; the pictures stay few and small, so the repository stays
// light and the pages read on a laptop's screen.
TEST(UserGuide, EveryPageIsInTheContentsWithATitleAndPicturesAreSmall)
{
    const QStringList contents = UserGuide::Pages(GuideDir);
    for (const QString& page : GuidePages()) {
        EXPECT_TRUE(contents.contains(page)) << page.toStdString();
        EXPECT_FALSE(UserGuide::Title(GuideFile(page)).isEmpty()) << page.toStdString();
    }
    const QFileInfoList pictures = QDir(GuideFile(QStringLiteral("images"))).entryInfoList(QDir::Files);
    EXPECT_LE(pictures.size(), 16);
    for (const QFileInfo& picture : pictures) {
        EXPECT_EQ(picture.suffix(), QStringLiteral("png")) << picture.fileName().toStdString();
        EXPECT_LE(picture.size(), 100 * 1024) << picture.fileName().toStdString();
        EXPECT_LE(QImageReader(picture.filePath()).size().width(), 800) << picture.fileName().toStdString();
    }
}

// Every window of the program has a row in the table (its topic, or the contents named on purpose), every row
// leads to a page and anchor of the guide, and the contexts the program gives by number have their topics.
TEST(UserGuide, EveryWindowsHelpContextHasItsRowAndEveryRowResolves)
{
    const THelpTopics topics(GuideDir);
    const QSet<QString> windows = WindowClasses();
    ASSERT_GT(windows.size(), 40);
    for (const QString& window : windows) {
        EXPECT_FALSE(topics.Target(window).isEmpty()) << "no row for " << window.toStdString();
    }
    QSet<QString> windowKeys;
    for (const QString& key : topics.Keys()) {
        EXPECT_EQ(CheckTarget(QString(), topics.Target(key)), QString()) << key.toStdString();
        bool isNumber = false;
        key.toInt(&isNumber);
        // A row names a window of the program (with a purpose or not), or a number.
        EXPECT_TRUE(isNumber || windows.contains(key.section(QLatin1Char('_'), 0, 0))) << key.toStdString();
    }
    // The reader's sheet errors and the bank picker give their contexts as numbers.
    for (const int context : {8002, 8003, 8004, 8005, 8006, 4410}) {
        EXPECT_NE(topics.TopicFor(context), THelpTopics::ContentsPage) << context;
    }
}

// The guide beside the program is the one kept in the repository, and its PDF holds each page's title.
TEST(UserGuide, ThePdfIsBuiltFromThePagesAndHoldsEveryTitle)
{
    const QString installed = QStringLiteral(VT_INSTALLED_GUIDE);
    for (const QString& page : GuidePages()) {
        EXPECT_EQ(UserGuide::ReadPage(QDir(installed).filePath(page)), UserGuide::ReadPage(GuideFile(page)))
            << page.toStdString();
    }
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "poppler's tools are not installed";
    }
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral(VT_USER_GUIDE_PDF), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(TestSupport::EventWaitMs));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The PDF's ligatures ("fi") read back as their letters.
    const QString text =
        QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
    const QStringList pages = UserGuide::Pages(GuideDir);
    ASSERT_EQ(pages.size(), GuidePages().size());
    for (const QString& page : pages) {
        const QString title = UserGuide::Title(GuideFile(page));
        EXPECT_TRUE(text.contains(title)) << title.toStdString();
    }
}

// The contents sheet gives each page of the guide its sheet number, and each page's title heads a line on that
// sheet; no sheet but the last is left nearly empty.
TEST(UserGuide, ThePdfsContentsGiveTheSheetOfEveryPage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        GTEST_SKIP() << "poppler's tools are not installed";
    }
    const QList<QStringList> sheets = PdfSheetLines();
    ASSERT_GT(sheets.size(), 1);
    // The contents' lines: the entry's text, then its sheet number at the right edge.
    static const QRegularExpression entry(QStringLiteral("^(.*\\S)\\s+(\\d+)$"));
    QMap<QString, int> numbers;
    for (const QString& line : sheets.first()) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch()) {
            numbers.insert(match.captured(1), match.captured(2).toInt());
        }
    }
    // The contents' link texts, by page.
    static const QRegularExpression link(QStringLiteral("<a href=\"([^\"#]+)\">(.*?)</a>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QMap<QString, QString> entries;
    for (const QRegularExpressionMatch& match :
         link.globalMatch(UserGuide::ReadPage(GuideFile(THelpTopics::ContentsPage)))) {
        entries.insert(match.captured(1), match.captured(2).simplified());
    }
    const QStringList pages = UserGuide::Pages(GuideDir);
    int previous = 1;
    for (const QString& page : pages.mid(1)) {
        // An entry may go on past its link ("… (and what only an administrator sees)").
        const QString text = entries.value(page);
        const auto line = std::find_if(
            numbers.keyBegin(), numbers.keyEnd(), [&text](const QString& key) { return key.startsWith(text); });
        ASSERT_TRUE(line != numbers.keyEnd()) << "no sheet number for " << text.toStdString();
        const int sheet = numbers.value(*line);
        EXPECT_GE(sheet, previous) << text.toStdString();
        ASSERT_LE(sheet, sheets.size()) << text.toStdString();
        const QString title = UserGuide::Title(GuideFile(page));
        EXPECT_TRUE(sheets.at(sheet - 1).contains(title)) << title.toStdString() << " is not on sheet " << sheet;
        previous = sheet;
    }
    EXPECT_EQ(numbers.size(), pages.size() - 1);

    // Every sheet but the last is written at least a third of the way down (the sheet number below the text does
    // not count): a chapter ending in a few lines at the top of a sheet is followed by the next there.
    const QTemporaryDir images;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"),
                  QStringLiteral("20"),
                  QStringLiteral("-png"),
                  QStringLiteral(VT_USER_GUIDE_PDF),
                  QDir(images.path()).filePath(QStringLiteral("sheet"))});
    ASSERT_TRUE(render.waitForFinished(TestSupport::EventWaitMs));
    const QFileInfoList rendered = QDir(images.path()).entryInfoList(QDir::Files, QDir::Name);
    ASSERT_EQ(rendered.size(), sheets.size());
    for (int sheet = 0; sheet + 1 < rendered.size(); ++sheet) {
        const QImage page(rendered.at(sheet).filePath());
        ASSERT_FALSE(page.isNull()) << sheet + 1;
        int lowest = 0;
        for (int y = 0; y < page.height() * 9 / 10; ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(page.pixel(x, y)) < 200) {
                    lowest = y;
                    break;
                }
            }
        }
        EXPECT_GT(lowest, page.height() / 3) << "sheet " << sheet + 1 << " is nearly empty";
    }
}

// A table longer than a sheet goes on over the next sheets with its header row at the top of each, and no row is
// lost or printed twice; the contents give the sheet each page starts on.
TEST(UserGuide, ATableContinuedOnTheNextSheetRepeatsItsHeader)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "poppler's tools are not installed";
    }
    const QTemporaryDir folder;
    const auto write = [&folder](const QString& name, const QString& html) {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
    };
    write(QStringLiteral("index.html"),
          QStringLiteral("<html><body><h1>Guide</h1><ul><li><a href=\"short.html\">Short page</a></li>"
                         "<li><a href=\"long.html\">Long table</a></li></ul></body></html>"));
    write(QStringLiteral("short.html"),
          QStringLiteral("<html><body><h1>Short page</h1><p>One line.</p></body></html>"));
    QString rows;
    for (int row = 1; row <= 150; ++row) {
        rows += QStringLiteral("<tr><td>Row %1</td><td>What to do about row %1</td></tr>").arg(row);
    }
    write(QStringLiteral("long.html"),
          QStringLiteral("<html><body><h1>Long table</h1><table><tr><th>Message</th><th>Remedy</th></tr>%1"
                         "</table></body></html>")
              .arg(rows));
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("guide.pdf"));
    UserGuide::WritePdf(folder.path(), pdf, QStringLiteral("Guide"));

    const QList<QStringList> sheets = PdfSheetLines(pdf);
    // The contents and the short page would leave their sheets nearly empty: the next pages follow them there.
    ASSERT_GE(sheets.size(), 3);
    EXPECT_TRUE(sheets.at(0).contains(QStringLiteral("Short page 1")));
    EXPECT_TRUE(sheets.at(0).contains(QStringLiteral("Long table 1")));
    QStringList printed;
    for (qsizetype sheet = 0; sheet < sheets.size(); ++sheet) {
        const QStringList lines = sheets.at(sheet).filter(QRegularExpression(QStringLiteral("\\S")));
        const QStringList rowsHere = lines.filter(QRegularExpression(QStringLiteral("^Row \\d+ ")));
        if (rowsHere.isEmpty()) {
            continue;
        }
        // Every sheet the table is on shows its header above its first row.
        const qsizetype header = lines.indexOf(QStringLiteral("Message Remedy"));
        EXPECT_GE(header, 0) << "no header on sheet " << sheet + 1;
        EXPECT_LT(header, lines.indexOf(rowsHere.first())) << "sheet " << sheet + 1;
        printed += rowsHere;
    }
    ASSERT_EQ(printed.size(), 150);
    for (int row = 1; row <= 150; ++row) {
        EXPECT_EQ(printed.at(row - 1), QStringLiteral("Row %1 What to do about row %1").arg(row));
    }
}

// A table row goes whole to the next sheet, below the repeated header, where a sheet's end would cut through it; a
// row taller than a sheet goes on over the next one. No row is lost or printed twice.
TEST(UserGuide, ATableRowGoesWholeToTheNextSheet)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "poppler's tools are not installed";
    }
    const QTemporaryDir folder;
    const auto write = [&folder](const QString& name, const QString& html) {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
    };
    write(QStringLiteral("index.html"),
          QStringLiteral("<html><body><h1>Guide</h1><ul><li><a href=\"rows.html\">Rows</a></li></ul></body></html>"));
    constexpr int Rows = 40;
    constexpr int Lines = 5;
    constexpr int TallRow = 30;
    constexpr int TallLines = 90;
    QString rows;
    for (int row = 1; row <= Rows; ++row) {
        QStringList lines;
        for (int line = 1; line <= (row == TallRow ? TallLines : Lines); ++line) {
            lines.append(QStringLiteral("Row %1 line %2").arg(row).arg(line));
        }
        rows += QStringLiteral("<tr><td>Row %1</td><td>%2</td></tr>").arg(row).arg(lines.join(QStringLiteral("<br>")));
    }
    write(QStringLiteral("rows.html"),
          QStringLiteral("<html><body><h1>Rows</h1><table><tr><th>Message</th><th>Remedy</th></tr>%1</table>"
                         "</body></html>")
              .arg(rows));
    const QStringList cut = UserGuide::CutTableRows(folder.path());
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("guide.pdf"));
    UserGuide::WritePdf(folder.path(), pdf, QStringLiteral("Guide"));

    const QList<QStringList> sheets = PdfSheetLines(pdf);
    ASSERT_GE(sheets.size(), 4);
    static const QRegularExpression line(QStringLiteral("Row (\\d+) line (\\d+)$"));
    QMap<int, QSet<int>> sheetsOfRow;
    QMap<int, int> linesOfRow;
    for (qsizetype sheet = 0; sheet < sheets.size(); ++sheet) {
        for (const QString& text : sheets.at(sheet)) {
            const QRegularExpressionMatch match = line.match(text);
            if (match.hasMatch()) {
                sheetsOfRow[match.captured(1).toInt()].insert(int(sheet));
                ++linesOfRow[match.captured(1).toInt()];
            }
        }
    }
    ASSERT_EQ(linesOfRow.size(), Rows);
    for (int row = 1; row <= Rows; ++row) {
        EXPECT_EQ(linesOfRow.value(row), row == TallRow ? TallLines : Lines) << "row " << row;
        if (row == TallRow) {
            EXPECT_GT(sheetsOfRow.value(row).size(), 1);
            continue;
        }
        EXPECT_EQ(sheetsOfRow.value(row).size(), 1) << "row " << row << " is cut by a sheet's end";
    }
}

// No row of the guide's own tables is cut by a sheet's end (the guide's rows are all shorter than a sheet).
TEST(UserGuide, NoRowOfTheGuidesTablesIsCutBetweenSheets)
{
    const QStringList cut = UserGuide::CutTableRows(GuideDir);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
}
