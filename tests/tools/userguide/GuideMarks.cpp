/*
 * Collects the screen names and messages that the guide's pages mark, and decides whether a quoted
 * message can have come from the program's source. ReadMarks turns the marked spans of the pages
 * into records. TProgramTexts scans source and .ui files into templates in which one control
 * character stands for whatever the program fills in; Contains brings a message into the same form
 * and looks for a template that fits it at a low enough cost. Both sides have to go through the
 * same treatment of blanks and wildcards, or equal texts would no longer compare as equal.
 */
#include "tests/tools/userguide/GuideMarks.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace
{
    // One control character that ordinary text does not hold, so that a wildcard can sit inside a
    // string and be compared like its neighbours.
    constexpr QChar Wildcard(0x01);

    // A file that cannot be opened reads as empty text, so its callers find no marks or texts in
    // it and go on.
    QString ReadUtf8(const QString& fileName)
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll());
    }

    // The ampersand entity has to come last: "&amp;lt;" must end as "&lt;", and would become "<"
    // if "&amp;" were replaced first. Entities outside the table stay as written.
    QString DecodeEntities(QString text)
    {
        static const std::pair<const char*, const char*> entities[] = {{"&gt;", ">"},
                                                                       {"&lt;", "<"},
                                                                       {"&quot;", "\""},
                                                                       {"&#39;", "'"},
                                                                       {"&apos;", "'"},
                                                                       {"&nbsp;", " "},
                                                                       {"&hellip;", "\u2026"},
                                                                       {"&rsquo;", "'"},
                                                                       {"&amp;", "&"}};
        for (const auto& [entity, character] : entities) {
            text.replace(QLatin1String(entity), QString::fromUtf8(character));
        }
        return text;
    }

    // The order matters. Line breaks become blanks before the tags go, or the words on both sides
    // would run together; entities are read after the tags go, or a decoded "<" could be taken for
    // the start of a tag.
    QString ReaderText(const QString& html)
    {
        static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"));
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        return DecodeEntities(QString(html).replace(lineBreak, QStringLiteral(" ")).remove(tag)).simplified();
    }

    // Collapses blanks to one space, keeping the wildcards.
    QString CollapseBlanks(const QString& text)
    {
        QString result;
        result.reserve(text.size());
        // A blank is only noted here and written when the next other character arrives, which
        // drops blanks at both ends: "  a \n b " gives "a b".
        bool blank = false;
        for (const QChar c : text) {
            if (c.isSpace()) {
                blank = true;
                continue;
            }
            if (blank && !result.isEmpty()) {
                result += QLatin1Char(' ');
            }
            blank = false;
            result += c;
        }
        return result;
    }

    // Blanks beside a wildcard belong to what it stands for: "row %1: " and "row ...:" are one text.
    QString WildcardsWithoutBlanks(const QString& text)
    {
        // One blank is removed on each side of a wildcard, so the text must have been through
        // CollapseBlanks first.
        QString result = text;
        result.replace(QStringLiteral(" ") + Wildcard, QString(Wildcard));
        result.replace(Wildcard + QStringLiteral(" "), QString(Wildcard));
        return result;
    }

    // "%1".."%9" (and "%L1") stand for what the program fills in.
    QString PlaceholdersAsWildcards(const QString& text)
    {
        static const QRegularExpression placeholder(QStringLiteral("%L?[1-9]"));
        return QString(text).replace(placeholder, QString(Wildcard));
    }

    // Puts a quoted message into the form of the templates: "Sheet error (...)" becomes "Sheet
    // error (*)", with * for the wildcard. The single ellipsis character counts too, since
    // DecodeEntities makes it from "&hellip;".
    QString GuideMessagePattern(const QString& message)
    {
        QString pattern = message;
        pattern.replace(QStringLiteral("..."), QString(Wildcard));
        pattern.replace(QChar(0x2026), Wildcard);
        return WildcardsWithoutBlanks(CollapseBlanks(pattern));
    }

    // The least number of the message's own characters that the template's wildcards must stand for, for the two
    // to describe one text; max() when they cannot.
    int AbsorbedCharacters(const QString& message, const QString& text)
    {
        // Half of the largest int, so that adding 1 to an impossible cost cannot overflow. It lies
        // far above the 30 that Contains allows at most.
        constexpr int never = std::numeric_limits<int>::max() / 2;
        const qsizetype g = message.size();
        const qsizetype t = text.size();
        // Two rows are enough: row is being filled for position i while next holds the results for
        // i + 1. For "row 12:" against "row*:" the answer is 3, the blank and two digits that the
        // template's wildcard takes.
        std::vector<int> next(static_cast<size_t>(t + 1), never);
        std::vector<int> row(static_cast<size_t>(t + 1), never);
        // Row i holds the cost of matching message[i..] with text[j..]; built from the end.
        for (qsizetype i = g; i >= 0; --i) {
            // Runs downwards because the cases below read row[j + 1], which must already belong to
            // this i and not be left over from an earlier round.
            for (qsizetype j = t; j >= 0; --j) {
                int best = never;
                if (i == g && j == t) {
                    best = 0;
                } else if (i < g && message.at(i) == Wildcard) {
                    // A wildcard of the message costs nothing: it either ends here or takes one
                    // more character of the template. It is tested before the template's wildcard,
                    // so two that meet are free as well.
                    best = next[static_cast<size_t>(j)];
                    if (j < t) {
                        best = std::min(best, row[static_cast<size_t>(j + 1)]);
                    }
                } else if (j < t && text.at(j) == Wildcard) {
                    // A wildcard of the template either ends here or takes one character of the
                    // message, and that character adds 1 to the cost.
                    best = row[static_cast<size_t>(j + 1)];
                    if (i < g) {
                        best = std::min(best, next[static_cast<size_t>(j)] + 1);
                    }
                } else if (i < g && j < t && message.at(i) == text.at(j)) {
                    best = next[static_cast<size_t>(j + 1)];
                }
                row[static_cast<size_t>(j)] = best;
            }
            // After the swap next holds the row just filled, so once i = 0 is done the cost of the
            // two whole texts is in next[0].
            std::swap(row, next);
        }
        return next[0];
    }

    // "Candidate already on file" gives Candidate, already and file; "on" is too short. A message
    // without a word of four letters gives an empty list, which Contains takes as no filter.
    QStringList LongestWords(const QString& pattern)
    {
        static const QRegularExpression word(QStringLiteral("[A-Za-z]{4,}"));
        QStringList words;
        for (const QRegularExpressionMatch& match : word.globalMatch(pattern)) {
            words << match.captured();
        }
        words.removeDuplicates();
        // Stable, so that words of equal length keep the order of the message and the choice of
        // three does not vary.
        std::stable_sort(
            words.begin(), words.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
        // A term the program fills in may be among them: a text needs only one of the three.
        return words.mid(0, 3);
    }
} // namespace

QList<GuideMarks::TMark> GuideMarks::ReadMarks(const QString& guideFolder)
{
    // The class must be the first attribute and one of these five. The text may run over several
    // lines and ends at the first closing span tag, so a span nested in a mark would cut it short.
    static const QRegularExpression span(
        QStringLiteral(
            "<span\\s+class=\"(menu|title|button|field|msg)\"((?:\\s+[a-z-]+=\"[^\"]*\")*)\\s*>(.*?)</span>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression window(QStringLiteral("data-window=\"([^\"]*)\""));
    static const QRegularExpression who(QStringLiteral("data-who=\"([^\"]*)\""));
    static const QRegularExpression files(QStringLiteral("data-files=\"([^\"]*)\""));
    // These names must be the same five as in the pattern above: value() would turn a name missing
    // here into mkMenu without notice.
    const QMap<QString, TMarkKind> kinds {{QStringLiteral("menu"), mkMenu},
                                          {QStringLiteral("title"), mkTitle},
                                          {QStringLiteral("button"), mkButton},
                                          {QStringLiteral("field"), mkField},
                                          {QStringLiteral("msg"), mkMessage}};
    QList<TMark> marks;
    const QDir folder(guideFolder);
    for (const QString& page : folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        const QString html = ReadUtf8(folder.filePath(page));
        for (const QRegularExpressionMatch& match : span.globalMatch(html)) {
            TMark mark;
            mark.Page = page;
            mark.Kind = kinds.value(match.captured(1));
            mark.Text = ReaderText(match.captured(3));
            const QRegularExpressionMatch named = window.match(match.captured(2));
            if (named.hasMatch()) {
                // Goes through ReaderText like the mark's own text, so that a title written with
                // entities or extra blanks still equals the title of the window.
                mark.Window = ReaderText(named.captured(1));
            }
            const QRegularExpressionMatch users = who.match(match.captured(2));
            if (users.hasMatch()) {
                // "administrator, edit users" gives two kinds: the comma separates, and blanks
                // within a name are kept.
                for (const QString& kind : users.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    mark.Who << kind.trimmed();
                }
            }
            const QRegularExpressionMatch endings = files.match(match.captured(2));
            if (endings.hasMatch()) {
                mark.Files = endings.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            }
            marks.append(mark);
        }
    }
    return marks;
}

const QStringList& GuideMarks::WhoKinds()
{
    static const QStringList kinds {QStringLiteral("administrator"),
                                    QStringLiteral("edit users"),
                                    QStringLiteral("backup"),
                                    QStringLiteral("everyone")};
    return kinds;
}

// "&Save && close:" becomes "Save & close". Blanks are tidied before the colon is looked for, so
// "Name : " loses its colon too.
QString GuideMarks::CleanCaption(const QString& caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                text += QLatin1Char('&');
                // Steps over the second ampersand, which would otherwise be read as the start of
                // another accelerator.
                ++i;
            }
            continue;
        }
        text += caption.at(i);
    }
    text = text.simplified();
    if (text.endsWith(QLatin1Char(':'))) {
        text.chop(1);
        text = text.trimmed();
    }
    return text;
}

GuideMarks::TProgramTexts::TProgramTexts(const QString& sourceFolder, const QStringList& folders)
{
    for (const QString& folder : folders) {
        QDirIterator files(QDir(sourceFolder).filePath(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")},
                           QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString fileName = files.next();
            if (fileName.endsWith(QStringLiteral(".ui"))) {
                AddUi(ReadUtf8(fileName));
            } else {
                AddSource(ReadUtf8(fileName));
            }
        }
    }
}

qsizetype GuideMarks::TProgramTexts::Count() const
{
    return FTemplates.size();
}

void GuideMarks::TProgramTexts::AddUi(const QString& text)
{
    QXmlStreamReader xml(text);
    // atEnd() also turns true after an XML error, so a broken file ends the loop and keeps the
    // texts read until then.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("string")) {
            const QString value =
                WildcardsWithoutBlanks(CollapseBlanks(PlaceholdersAsWildcards(xml.readElementText())));
            if (!value.isEmpty()) {
                FTemplates << value;
            }
        }
    }
}

namespace
{
    // Literals joined into one text as the code puts them together: adjacent ones as the compiler joins them; code
    // before, between or after them (a term, a name, a number) stands as a wildcard, but not the wrappers that only
    // make a literal a string (QStringLiteral(...), tr(...)).
    class TTextBuilder
    {
    public:
        // The code gathered since the last literal decides whether a wildcard goes in front of
        // this one: "Exam " + name + " saved" ends as "Exam*saved". Even a bare plus sign leaves
        // one, which may also stand for nothing.
        void AddLiteral(const QString& literal)
        {
            if (FillsIn()) {
                FText += Wildcard;
            }
            FCode.clear();
            FText += PlaceholdersAsWildcards(literal);
            FHasLiteral = true;
        }

        void AddCode(const QString& code)
        {
            // Code comes in mostly one character at a time, so it is kept until the next literal
            // or Take, when whole names can be told from wrappers.
            FCode += code;
        }

        // The text so far (empty when it holds no literal), and a fresh start.
        QString Take()
        {
            QString value;
            if (FHasLiteral) {
                if (FillsIn()) {
                    FText += Wildcard;
                }
                value = WildcardsWithoutBlanks(CollapseBlanks(FText));
            }
            FText.clear();
            FCode.clear();
            FHasLiteral = false;
            // A lone wildcard holds no words of the program, so it is given up as empty.
            return value == QString(Wildcard) ? QString() : value;
        }

    private:
        // Whatever remains after the wrappers, brackets and blanks are taken out is something that
        // fills in text: "tr(" leaves nothing, "name + tr(" leaves the name and the plus sign.
        bool FillsIn() const
        {
            static const QRegularExpression wrappers(
                QStringLiteral("\\b(QStringLiteral|QLatin1String|QLatin1StringView|QString::fromLatin1|"
                               "QString::fromUtf8|tr|QT_TR_NOOP|return|u8|u|L|R)\\b|[()\\s]"));
            return !QString(FCode).remove(wrappers).isEmpty();
        }

        QString FText;
        QString FCode;
        bool FHasLiteral = false;
    };
} // namespace

// The texts of each statement or call argument. A choice (cond ? "one" : "other") gives each branch as a text of its
// own, and the whole with the branches standing as wildcards ("Sheet error, " + (black ? "Black" : "White") +
// " test error" is "Sheet error, * test error").
void GuideMarks::TProgramTexts::AddSource(const QString& text)
{
    // Both collectors get the same code, but pieces starts afresh at each branch while whole runs
    // on to the end of the statement or argument. For the example above this gives "Sheet
    // error,*", "Black", "White*test error" and "Sheet error,*test error".
    TTextBuilder pieces;
    TTextBuilder whole;
    // The bracket depths at which a choice's branches began.
    QList<int> branches;
    int depth = 0;
    const auto takePiece = [&] {
        const QString value = pieces.Take();
        if (!value.isEmpty()) {
            FTemplates << value;
        }
    };
    const auto takeWhole = [&] {
        // The last piece goes first. Without a choice it equals the whole text, and the endsWith
        // test then keeps that text from being stored twice.
        takePiece();
        const QString value = whole.Take();
        if (!value.isEmpty() && !FTemplates.endsWith(value)) {
            FTemplates << value;
        }
        branches.clear();
    };
    const auto addCode = [&](const QString& code) {
        pieces.AddCode(code);
        whole.AddCode(code);
    };
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // Comments are skipped before quotes are looked at, since an apostrophe in a comment would
        // open a character literal and swallow the code after it.
        if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('/')) {
            while (i < n && text.at(i) != QLatin1Char('\n')) {
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (c == QLatin1Char('#') && (i == 0 || text.at(i - 1) == QLatin1Char('\n'))) {
            // A preprocessor line (an include's file name) is no text of the program's.
            while (i < n && text.at(i) != QLatin1Char('\n')) {
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('\'')) {
            // A character literal is code between texts (a plural's 's', a full stop).
            const qsizetype from = i;
            ++i;
            while (i < n && text.at(i) != QLatin1Char('\'')) {
                // An escape counts as two characters, so that the quote in '\'' does not end the
                // literal.
                i += text.at(i) == QLatin1Char('\\') ? 2 : 1;
            }
            ++i;
            addCode(text.mid(from, i - from));
            continue;
        }
        if (c == QLatin1Char('"')) {
            QString literal;
            // The R has already gone in as code by now, which is why FillsIn ignores it. A raw
            // literal ends at its own delimiter and its backslashes are plain characters.
            const bool raw = i > 0 && text.at(i - 1) == QLatin1Char('R');
            if (raw) {
                const qsizetype open = text.indexOf(QLatin1Char('('), i);
                const QString delimiter = QLatin1Char(')') + text.mid(i + 1, open - i - 1) + QLatin1Char('"');
                const qsizetype close = text.indexOf(delimiter, open);
                literal = text.mid(open + 1, close - open - 1);
                i = close < 0 ? n : close + delimiter.size();
            } else {
                ++i;
                while (i < n && text.at(i) != QLatin1Char('"')) {
                    if (text.at(i) == QLatin1Char('\\') && i + 1 < n) {
                        const QChar escaped = text.at(i + 1);
                        // Line breaks and tabs in a message become blanks, since the guide's text
                        // has its blanks collapsed; another escape gives the character after the
                        // backslash.
                        const bool blank =
                            escaped == QLatin1Char('n') || escaped == QLatin1Char('r') || escaped == QLatin1Char('t');
                        literal += blank ? QChar(QLatin1Char(' ')) : escaped;
                        i += 2;
                        continue;
                    }
                    literal += text.at(i);
                    ++i;
                }
                ++i;
            }
            pieces.AddLiteral(literal);
            if (branches.isEmpty()) {
                whole.AddLiteral(literal);
            } else {
                // The word itself is not kept. It is only code that FillsIn does not strip, so the
                // branch becomes a wildcard in the whole text.
                whole.AddCode(QStringLiteral("branch"));
            }
            continue;
        }
        // True for either colon of "::", which must not be taken for the colon between two
        // branches.
        const bool scope =
            c == QLatin1Char(':')
            && ((i + 1 < n && text.at(i + 1) == QLatin1Char(':')) || (i > 0 && text.at(i - 1) == QLatin1Char(':')));
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char(',')) {
            // A call's arguments are texts of their own (a caption beside a message), as are statements.
            takeWhole();
        } else if (c == QLatin1Char('?')) {
            // Ends the piece before the choice and drops the code of the condition, so that the
            // first branch does not begin with a wildcard.
            takePiece();
            // A choice begun at depth 1 ends when a closing bracket brings the depth to 0; one
            // without brackets of its own lasts until the statement or argument ends.
            branches.append(depth);
        } else if (c == QLatin1Char(':') && !scope) {
            takePiece();
        } else {
            if (c == QLatin1Char('(')) {
                ++depth;
            } else if (c == QLatin1Char(')')) {
                --depth;
                // The choice ends with its brackets; the last branch's piece goes on with what follows.
                while (!branches.isEmpty() && depth < branches.last()) {
                    branches.removeLast();
                }
            }
            addCode(QString(c));
        }
        ++i;
    }
    // Stores a text still open when the source ends without a separator.
    takeWhole();
}

bool GuideMarks::TProgramTexts::Contains(const QString& message) const
{
    const QString pattern = GuideMessagePattern(message);
    // Only these count towards the limit below: a message of 30 lets the template's wildcards take
    // 20 characters, one of 50 lets them take 25, and from 60 on it is 30.
    const qsizetype ownCharacters = pattern.size() - pattern.count(Wildcard);
    // What the program's wildcards may stand for in the guide's text: terms, names, numbers; at most half of the
    // message (but two terms even in a short one).
    const int allowed = static_cast<int>(std::max<qsizetype>(20, std::min<qsizetype>(30, ownCharacters / 2)));
    const QStringList words = LongestWords(pattern);
    for (const QString& candidate : FTemplates) {
        // Passes over templates that share none of the longest words, which saves the far slower
        // comparison and keeps templates made mostly of wildcards from fitting.
        if (!words.isEmpty() && std::none_of(words.cbegin(), words.cend(), [&](const QString& word) {
                return candidate.contains(word);
            })) {
            continue;
        }
        // The two are compared from end to end, so a message that stops before the template does
        // only fits if it ends in "..." or the rest of the template is wildcards.
        if (AbsorbedCharacters(pattern, candidate) <= allowed) {
            return true;
        }
    }
    return false;
}
