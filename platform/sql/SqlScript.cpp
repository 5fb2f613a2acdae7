/*
 * Cuts an SQL script into single statements and runs them in order. The splitter scans once: Split
 * calls Step until the text is used up, and Step picks by the character at FPos a helper that
 * moves past a quote, comment, dollar quote or word. ReadWord keeps the body depth that tells Step
 * whether a semicolon ends the statement; Finish stores the text since FStart and resets the
 * state. A splitter serves one Split call, as its position is not rewound.
 */
#include "platform/sql/SqlScript.h"

#include "platform/sql/SqlExec.h"

namespace
{
    bool IsWordChar(QChar c)
    {
        return c.isLetterOrNumber() || c == u'_';
    }

    // Splits a script while keeping track of what the current position is inside of.
    class TScriptSplitter
    {
    public:
        explicit TScriptSplitter(const QString& script)
            : FText(script)
        {}

        QStringList Split()
        {
            while (FPos < FText.size()) {
                Step();
            }
            // The last statement may lack a semicolon; mere blanks or comments here add nothing.
            Finish(FText.size());
            return FStatements;
        }

    private:
        void Step()
        {
            const QChar c = FText.at(FPos);
            const QChar next = FPos + 1 < FText.size() ? FText.at(FPos + 1) : QChar();
            if (c == u'\'' || c == u'"') {
                SkipQuoted(c);
            } else if (c == u'-' && next == u'-') {
                const qsizetype end = FText.indexOf(u'\n', FPos);
                FPos = end < 0 ? FText.size() : end + 1;
            } else if (c == u'/' && next == u'*') {
                SkipBlockComment();
            } else if (c == u'$' && TrySkipDollarQuoted()) {
                FHasContent = true;
            } else if (IsWordChar(c)) {
                ReadWord();
            } else if (c == u';' && FBodyDepth <= 0) {
                Finish(FPos);
                ++FPos;
                FStart = FPos;
            } else {
                if (!c.isSpace()) {
                    FHasContent = true;
                }
                ++FPos;
            }
        }

        void SkipQuoted(QChar quote)
        {
            FHasContent = true;
            ++FPos;
            while (FPos < FText.size()) {
                if (FText.at(FPos) == quote) {
                    // A doubled quote stands for the quote itself: in 'it''s' the scan steps over
                    // both middle quotes and ends at the last one.
                    if (FPos + 1 < FText.size() && FText.at(FPos + 1) == quote) {
                        FPos += 2;
                        continue;
                    }
                    ++FPos;
                    return;
                }
                ++FPos;
            }
        }

        void SkipBlockComment()
        {
            // Step leaves FPos on the opening mark, so the first pass raises the depth to 1. A
            // comment with another inside it runs through 1, 2, 1, 0.
            int depth = 0;
            while (FPos < FText.size()) {
                if (FText.mid(FPos, 2) == u"/*") {
                    ++depth;
                    FPos += 2;
                } else if (FText.mid(FPos, 2) == u"*/") {
                    FPos += 2;
                    if (--depth == 0) {
                        return;
                    }
                } else {
                    ++FPos;
                }
            }
        }

        // A dollar quote opens with $tag$ where the tag is empty or a name that does not start with a digit.
        bool TrySkipDollarQuoted()
        {
            // A dollar sign right after a word character belongs to a name such as a$b$.
            if (FPos > 0 && IsWordChar(FText.at(FPos - 1))) {
                return false;
            }
            qsizetype end = FPos + 1;
            while (end < FText.size() && IsWordChar(FText.at(end))) {
                ++end;
            }
            if (end >= FText.size() || FText.at(end) != u'$') {
                return false;
            }
            if (end > FPos + 1 && FText.at(FPos + 1).isDigit()) {
                return false;
            }
            // The tag keeps both dollar signs: with $fn$ at position 10, end is 13 and the search
            // for the closing tag starts at 14. Without one, the rest of the text counts as
            // quoted.
            const QString tag = FText.mid(FPos, end - FPos + 1);
            const qsizetype close = FText.indexOf(tag, end + 1);
            FPos = close < 0 ? FText.size() : close + tag.size();
            return true;
        }

        // Words decide whether the statement has a body whose semicolons do not end it.
        void ReadWord()
        {
            FHasContent = true;
            const qsizetype begin = FPos;
            while (FPos < FText.size() && IsWordChar(FText.at(FPos))) {
                ++FPos;
            }
            const QString word = FText.mid(begin, FPos - begin).toUpper();
            // Five words reach the kind of object in CREATE OR REPLACE FUNCTION, while DROP
            // TRIGGER fails the test of the first word and gets no body.
            if (FWords.size() < 5) {
                FWords.append(word);
                if (word == u"TRIGGER" || word == u"FUNCTION" || word == u"PROCEDURE") {
                    FHasBody = FWords.first() == u"CREATE";
                }
            }
            if (!FHasBody) {
                return;
            }
            // CASE counts because it closes with END too; otherwise its END inside a trigger would
            // bring the depth to 0 and the next semicolon would cut the body.
            if (word == u"BEGIN" || word == u"CASE") {
                ++FBodyDepth;
            } else if (word == u"END") {
                --FBodyDepth;
            }
        }

        void Finish(qsizetype end)
        {
            if (FHasContent) {
                FStatements.append(FText.mid(FStart, end - FStart).trimmed());
            }
            FHasContent = false;
            FHasBody = false;
            FBodyDepth = 0;
            FWords.clear();
        }

        // Held by reference, so the script must outlive the splitter.
        const QString& FText;
        qsizetype FPos = 0;
        qsizetype FStart = 0;
        bool FHasContent = false;
        bool FHasBody = false;
        int FBodyDepth = 0;
        QStringList FWords;
        QStringList FStatements;
    };
} // namespace

QStringList SplitSqlScript(const QString& script)
{
    return TScriptSplitter(script).Split();
}

int ExecuteSqlScript(QSqlDatabase& db, const QString& script)
{
    int affected = 0;
    for (const QString& statement : SplitSqlScript(script)) {
        affected += ExecSqlCount(db, statement);
    }
    return affected;
}
