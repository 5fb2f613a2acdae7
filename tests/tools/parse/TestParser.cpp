/*
 * Tests TParser directly, without starting the program. Most of the tag syntax is covered by a
 * table in which a row pairs a text with its expected expansion, against a fixture with two
 * configuration files, command-line values, a fixed clock and known environment variables. The
 * same fixture serves tests of counting, saving and endless references. The remaining tests build
 * their own parser to check the order of the configurations, the detection of encodings, and the
 * delivery of the result to text, files or the user environment.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "foundation/Exceptions.h"
#include "tests/support/TestEnvironment.h"
#include "tests/tools/parse/ParseFixture.h"
#include "tools/parse/Parser.h"

namespace
{
    // One row of the table. The name does not take part in the check; it identifies the row when a
    // test fails.
    struct TTagCase
    {
        const char* Name;
        QString Text;
        QString Expected;
    };

    // GoogleTest finds this overload through the namespace of its argument, so it must stay in the
    // same namespace as TTagCase. Without it a failing row would be shown as a dump of bytes.
    void PrintTo(const TTagCase& tagCase, std::ostream* out)
    {
        *out << tagCase.Name;
    }

    // Two configuration files and command-line values, as the program would add them.
    class ParserTags : public testing::TestWithParam<TTagCase>
    {
    protected:
        // Builds the sources in the order that decides precedence: first file, second file,
        // command line. A failed ASSERT in here keeps the test body from running against a
        // half-filled parser.
        void SetUp() override
        {
            // app.name is set here, in the second file and on the command line, each time with
            // another value, so a result shows which source it came from. app.user is missing
            // here, so app.greeting and [block] resolve through the second file. The folder, file
            // and nofile entries hold real paths for the isdir and isfile tests; none.txt is not
            // created.
            ASSERT_TRUE(FParser.AddConfigFile(FFolder.Write(QStringLiteral("first.ini"),
                                                            "top=T\n"
                                                            "[app]\n"
                                                            "name=First\n"
                                                            "only1=one\n"
                                                            "mode=b\n"
                                                            "empty=\n"
                                                            "greeting=Hello ${app.user}\n"
                                                            "folder="
                                                                + FFolder.Path(QString()).toUtf8()
                                                                + "\n"
                                                                  "file="
                                                                + FFolder.Path(QStringLiteral("first.ini")).toUtf8()
                                                                + "\n"
                                                                  "nofile="
                                                                + FFolder.Path(QStringLiteral("none.txt")).toUtf8()
                                                                + "\n"
                                                                  "list=red,green;blue\n"
                                                                  "escaped=${{app.name}\n"
                                                                  "[block]\n"
                                                                  "  line one\n"
                                                                  "line ${app.user}\n")));
            // Repeats app.name and [block], so the rows can tell the last source from all sources
            // joined.
            ASSERT_TRUE(FParser.AddConfigFile(FFolder.Write(QStringLiteral("second.ini"),
                                                            "[app]\n"
                                                            "name=Second\n"
                                                            "user=Ann\n"
                                                            "[block]\n"
                                                            "two\n")));
            FParser.AddConfig(QStringLiteral("app.name"), QStringLiteral("Command"));
            FParser.AddConfig(QStringLiteral("text"), QStringLiteral("a-b-c"));
            // Write returns the path, so the value of "include" is a file name that the "file"
            // option then reads. The file has a tag of its own to show that included text is
            // expanded as well.
            FParser.AddConfig(QStringLiteral("include"),
                              FFolder.Write(QStringLiteral("inc.txt"), "inc ${app.user}\r\nend\r\n"));
            // Month, day, minute and second have a single digit, which makes leading zeros
            // visible, and the hour is noon, the edge case of the twelve-hour form.
            FParser.SetClock([] { return QDateTime(QDate(2026, 3, 7), QTime(12, 5, 9, 4)); });
            // These calls change the environment of the whole test process. The second one makes
            // sure that the variable expected to be absent really is.
            qputenv("VT_PARSE_TEST_VALUE", "from env");
            qunsetenv("VT_PARSE_TEST_UNSET");
        }

        TParseFolder FFolder;
        TParser FParser;
    };
} // namespace

TEST_P(ParserTags, FillsTheText)
{
    // ParseText replaces the tags in place, and the parameter is constant, so the test works on a
    // copy.
    QString text = GetParam().Text;
    FParser.ParseText(text);
    EXPECT_EQ(text, GetParam().Expected);
    // A template's lines go through ParseLines, alone and among other lines.
    QStringList alone = {GetParam().Text};
    FParser.ParseLines(alone);
    // A result that holds line breaks stays one entry: the Section row expects the single string
    // "two\r\n", not a list grown by a line.
    EXPECT_EQ(alone, QStringList {GetParam().Expected});
    // The neighbours show that a row neither stops the expansion of other lines nor changes a line
    // without tags.
    QStringList among = {QStringLiteral("${app.user}"), GetParam().Text, QStringLiteral("plain")};
    FParser.ParseLines(among);
    EXPECT_EQ(among, (QStringList {QStringLiteral("Ann"), GetParam().Expected, QStringLiteral("plain")}));
}

// Some rows need tracing. app.escaped holds "${{app.name}"; expanding the value leaves
// "${app.name}", which is scanned again once inserted and gives Command, whereas an escape in the
// text itself stays as "${name}". In r(red,x,y) the first comma ends the search text, so "x,y" is
// inserted. In r(a,(x) the first ")" ends the argument, so "a" becomes "(x". Noon with "12" gives
// 12 mod 12 = 0, printed as 00, or as 0 with n0. "if" ignores case, so B matches the mode b, while
// "find" and "r" respect it.
INSTANTIATE_TEST_SUITE_P(
    Table,
    ParserTags,
    testing::Values(
        // escapes, unknown and incomplete tags
        TTagCase {"Escape", QStringLiteral("${{name}"), QStringLiteral("${name}")},
        TTagCase {"EscapeKeepsScanning", QStringLiteral("${{x} ${app.user}"), QStringLiteral("${x} Ann")},
        TTagCase {"Unclosed", QStringLiteral("${app.user} ${app.user"), QStringLiteral("Ann ${app.user")},
        TTagCase {"FirstClosingBrace", QStringLiteral("${app.user}}"), QStringLiteral("Ann}")},
        TTagCase {"Unknown", QStringLiteral("[${nope:r(a,b)}]"), QStringLiteral("[${nope:r(a,b)}]")},
        TTagCase {"UnknownBlank", QStringLiteral("[${nope:b}]"), QStringLiteral("[]")},
        TTagCase {"EmptyName", QStringLiteral("${:b}"), QStringLiteral("${:b}")},
        TTagCase {"BeforeTheFirstSection", QStringLiteral("${top}"), QStringLiteral("T")},
        // source precedence
        TTagCase {"CommandLineWins", QStringLiteral("${app.name}"), QStringLiteral("Command")},
        TTagCase {"LaterFileWins", QStringLiteral("${APP.USER}"), QStringLiteral("Ann")},
        TTagCase {"OnlyInTheFirstFile", QStringLiteral("${app.only1}"), QStringLiteral("one")},
        TTagCase {"AllJoined", QStringLiteral("${app.name:a}"), QStringLiteral("FirstSecondCommand")},
        TTagCase {"AllOfNothing", QStringLiteral("[${nope:a}]"), QStringLiteral("[]")},
        TTagCase {"NestedThroughValues", QStringLiteral("${app.greeting}!"), QStringLiteral("Hello Ann!")},
        TTagCase {"EscapeInAValueResolvesOutside", QStringLiteral("${app.escaped}"), QStringLiteral("Command")},
        TTagCase {"Section", QStringLiteral("${block:s}"), QStringLiteral("two\r\n")},
        TTagCase {"SectionsJoined",
                  QStringLiteral("${block:s,a}"),
                  QStringLiteral("  line one\r\nline Ann\r\ntwo\r\n")},
        // environment
        TTagCase {"Environment", QStringLiteral("${VT_PARSE_TEST_VALUE:e}"), QStringLiteral("from env")},
        TTagCase {"EnvironmentUnset",
                  QStringLiteral("${VT_PARSE_TEST_UNSET:e}"),
                  QStringLiteral("${VT_PARSE_TEST_UNSET:e}")},
        TTagCase {"EnvironmentUnsetBlank", QStringLiteral("[${VT_PARSE_TEST_UNSET:e,b}]"), QStringLiteral("[]")},
        // date parts at 2026-03-07 12:05:09.004
        TTagCase {"Date", QStringLiteral("${year:d}-${month:d}-${day:d}"), QStringLiteral("2026-03-07")},
        TTagCase {"Time",
                  QStringLiteral("${hour:d}:${minute:d}:${second:d}.${milisecond:d}"),
                  QStringLiteral("12:05:09.04")},
        TTagCase {"NoonIsZero", QStringLiteral("${hour:d,12} ${hour:d,12,n0} ${ampm:D}"), QStringLiteral("00 0 PM")},
        TTagCase {"NoLeadingZero", QStringLiteral("${month:d,n0}/${minute:d,N0}"), QStringLiteral("3/5")},
        TTagCase {"UnknownDatePart", QStringLiteral("${week:d}"), QStringLiteral("${week:d}")},
        // transformations
        TTagCase {"Clear", QStringLiteral("[${app.user:clear}]"), QStringLiteral("[]")},
        TTagCase {"Replace", QStringLiteral("${text:r(-,+)}"), QStringLiteral("a+b+c")},
        TTagCase {"ReplaceEscapes", QStringLiteral("${text:r(-,\\r\\n)}"), QStringLiteral("a\r\nb\r\nc")},
        TTagCase {"ReplaceArgumentHoldsCommas",
                  QStringLiteral("${app.list:r(red,x,y)}"),
                  QStringLiteral("x,y,green;blue")},
        TTagCase {"ReplaceTwice", QStringLiteral("${text:r(a,A),r(c,C)}"), QStringLiteral("A-b-C")},
        TTagCase {"ReplaceIsCaseSensitive", QStringLiteral("${text:r(A,x)}"), QStringLiteral("a-b-c")},
        TTagCase {"ReplaceWithoutComma", QStringLiteral("${text:r(a)}"), QStringLiteral("a-b-c")},
        TTagCase {"ReplaceEmptyFrom", QStringLiteral("${text:r(,x)}"), QStringLiteral("a-b-c")},
        TTagCase {"ArgumentEndsAtTheFirstParenthesis", QStringLiteral("${text:r(a,(x)}"), QStringLiteral("(x-b-c")},
        TTagCase {"File", QStringLiteral("${include:file}"), QStringLiteral("inc Ann\r\nend\r\n")},
        // tests
        TTagCase {"IfListed", QStringLiteral("${app.user:if(app.mode=a|B|c)}"), QStringLiteral("Ann")},
        TTagCase {"IfNotListed", QStringLiteral("[${app.user:if(app.mode=a|c)}]"), QStringLiteral("[]")},
        TTagCase {"IfInverted", QStringLiteral("[${app.user:!if(app.mode=a|b)}]"), QStringLiteral("[]")},
        TTagCase {"IfNotEmpty", QStringLiteral("${app.user:if(app.mode)}"), QStringLiteral("Ann")},
        TTagCase {"IfEmpty", QStringLiteral("[${app.user:if(app.empty)}]"), QStringLiteral("[]")},
        TTagCase {"IfMissingKey", QStringLiteral("[${app.user:if(nope)}]"), QStringLiteral("[]")},
        TTagCase {"IfMissingKeyInverted", QStringLiteral("${app.user:!if(nope)}"), QStringLiteral("Ann")},
        TTagCase {"IfExpandsTheKey", QStringLiteral("${app.user:if(app.greeting=hello ann)}"), QStringLiteral("Ann")},
        TTagCase {"Find", QStringLiteral("${app.user:find(app.list,yellow|green)}"), QStringLiteral("Ann")},
        TTagCase {"FindIsCaseSensitive", QStringLiteral("[${app.user:find(app.list,GREEN)}]"), QStringLiteral("[]")},
        TTagCase {"IsDir", QStringLiteral("${app.user:isdir(app.folder)}"), QStringLiteral("Ann")},
        TTagCase {"IsDirOfAFile", QStringLiteral("[${app.user:isdir(app.file)}]"), QStringLiteral("[]")},
        TTagCase {"IsFile", QStringLiteral("${app.user:isfile(app.file)}"), QStringLiteral("Ann")},
        TTagCase {"NotIsFile", QStringLiteral("${app.user:!isfile(app.nofile)}"), QStringLiteral("Ann")},
        TTagCase {"NotIsFileOfAFile", QStringLiteral("[${app.user:!isfile(app.file)}]"), QStringLiteral("[]")},
        TTagCase {"BangOnOtherOptionsDoesNothing", QStringLiteral("${app.user:!clear,!r(A,x)}"), QStringLiteral("Ann")},
        TTagCase {"OptionsInOrder",
                  QStringLiteral("[${app.user:clear,if(app.mode)}${app.user:if(nope),r(,x)}]"),
                  QStringLiteral("[]")}));

TEST_F(ParserTags, CountsTagsMetAndReplaced)
{
    QString text = QStringLiteral("${app.user} ${nope} ${{x} ${open");
    EXPECT_EQ(FParser.ParseText(text), 3);
    QString plain = QStringLiteral("no tags ${ here");
    // The "${" has no closing brace, so there is no tag to count.
    EXPECT_EQ(FParser.ParseText(plain), 0);
    QStringList lines = {QStringLiteral("${app.user}"), QStringLiteral("${nope}"), QStringLiteral("plain")};
    EXPECT_EQ(FParser.ParseLines(lines), 3);
    EXPECT_EQ(lines, QStringList({QStringLiteral("Ann"), QStringLiteral("${nope}"), QStringLiteral("plain")}));
}

TEST(Parser, HasTagLooksAtTheSyntaxOnly)
{
    // HasTag is static and knows no configuration, so an unknown name counts as a tag, and save or
    // sql options are looked at without being run. An escape is skipped and the scan goes on:
    // "${{a} ${b}" is true because of its second part.
    const struct
    {
        const char* Text;
        bool Expected;
    } rows[] = {{"${name}", true},
                {"a ${x:save(out),sql(db)} b", true},
                {"${nope}", true},
                {"${{name}", false},
                {"${{a} ${b}", true},
                {"${open", false},
                {"plain text", false},
                {"$ {x}", false},
                {"C:\\folder\\file.txt", false}};

    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(TParser::HasTag(QString::fromLatin1(row.Text)), row.Expected);
    }
}

TEST_F(ParserTags, SaveWritesTheFileAndLeavesNothing)
{
    // The target's value has a tag of its own, which must be expanded before the file is opened,
    // and it lies in folders that do not exist yet and are created by saving.
    FParser.AddConfig(QStringLiteral("target"), FFolder.Path(QStringLiteral("new/folder/${app.user}.txt")));
    FParser.AddConfig(QStringLiteral("utarget"), FFolder.Path(QStringLiteral("u.txt")));
    // The third tag names a key that is not configured. It still leaves nothing in the text and
    // raises no error.
    QString text = QStringLiteral("[${block:s,a,save(target)}][${app.name:usave(utarget)}][${app.user:save(nope)}]");
    FParser.ParseText(text);
    EXPECT_EQ(text, QStringLiteral("[][][]"));
    // The joined section already ends in CR LF and gets no second one, whereas the bare value
    // Command below has a line break added.
    EXPECT_EQ(FFolder.Read(QStringLiteral("new/folder/Ann.txt")), QByteArray("  line one\r\nline Ann\r\ntwo\r\n"));
    // usave writes UTF-16 little endian with a mark: 2 bytes for the mark, 14 for the seven
    // letters and 4 for CR LF make 20. The literal is split after the mark because "C" is a hex
    // digit and would be taken into the escape.
    EXPECT_EQ(FFolder.Read(QStringLiteral("u.txt")),
              QByteArray("\xFF\xFE"
                         "C\0o\0m\0m\0a\0n\0d\0\r\0\n\0",
                         20));
}

TEST_F(ParserTags, AMissingFileRaises)
{
    // The value is a path in the test folder at which no file was written.
    QString text = QStringLiteral("${app.nofile:file}");
    EXPECT_THROW(FParser.ParseText(text), ETwError);
}

TEST_F(ParserTags, SelfReferenceStops)
{
    // Through the value's own expansion, and through text that each replacement inserts again.
    FParser.AddConfig(QStringLiteral("loop"), QStringLiteral("x${loop}"));
    // The expanded value is "a${escapedloop}", so the tag comes back only when the inserted text
    // is scanned again. A guard on the expansion of values alone would miss this loop.
    FParser.AddConfig(QStringLiteral("escapedloop"), QStringLiteral("a${{escapedloop}"));
    FParser.AddConfig(QStringLiteral("ping"), QStringLiteral("${pong}"));
    FParser.AddConfig(QStringLiteral("pong"), QStringLiteral("${ping}"));
    for (const QString& start :
         {QStringLiteral("${loop}"), QStringLiteral("${escapedloop}"), QStringLiteral("${ping}")}) {
        // Parsing changes the text in place, and the start value is constant.
        QString text = start;
        EXPECT_THROW(FParser.ParseText(text), ETwError) << start.toStdString();
    }
    // Many escaped tags side by side in one value are not nesting.
    QString many;
    // Three times the limit shows that depth is measured and not the number of replacements: the
    // tags all sit at the same level, so none of them may raise the error.
    for (int i = 0; i < 3 * TParser::MaxNesting; ++i) {
        many += QStringLiteral("${{app.user}");
    }
    FParser.AddConfig(QStringLiteral("many"), many);
    QString manyText = QStringLiteral("${many}.");
    FParser.ParseText(manyText);
    EXPECT_EQ(manyText, QStringLiteral("Ann").repeated(3 * TParser::MaxNesting) + u'.');
    // A long chain that ends is fine.
    for (int i = 0; i < 40; ++i) {
        FParser.AddConfig(QStringLiteral("chain%1").arg(i), QStringLiteral("${chain%1}").arg(i + 1));
    }
    FParser.AddConfig(QStringLiteral("chain40"), QStringLiteral("end"));
    QString text = QStringLiteral("${chain0}");
    FParser.ParseText(text);
    EXPECT_EQ(text, QStringLiteral("end"));
}

TEST(Parser, ConfigFilesStandBeforeTheCommandLine)
{
    const TParseFolder folder;
    TParser parser;
    // A missing file, or the path of the folder itself, is reported by the return value and not by
    // an exception, unlike the constructor of TConfigFile.
    EXPECT_FALSE(parser.AddConfigFile(folder.Path(QStringLiteral("missing.ini"))));
    EXPECT_FALSE(parser.AddConfigFile(folder.Path(QString())));
    ASSERT_TRUE(parser.AddConfigFile(folder.Write(QStringLiteral("1.ini"), "k=1\n")));
    ASSERT_TRUE(parser.AddConfigFile(folder.Write(QStringLiteral("2.ini"), "k=2\n")));
    // The two refused paths left no entry: there are the two files and the main configuration.
    ASSERT_EQ(parser.Configs().size(), 3U);
    EXPECT_EQ(parser.Configs().at(0).first, folder.Path(QStringLiteral("1.ini")));
    EXPECT_EQ(parser.Configs().at(1).first, folder.Path(QStringLiteral("2.ini")));
    // The main configuration has no file name and stays last even though files are added later.
    // Later entries win, so this position is what lets the command line override the files.
    EXPECT_EQ(parser.Configs().at(2).first, QString());
    EXPECT_EQ(parser.Configs().at(2).second.get(), &parser.MainConfig());
    QString text = QStringLiteral("${k}");
    parser.ParseText(text);
    // The main configuration has no k, so the last file that has one decides.
    EXPECT_EQ(text, QStringLiteral("2"));
}

TEST(Parser, DetectEncoding)
{
    const TParseFolder folder;
    // teAscii is the answer for a file without a mark, whatever its bytes mean.
    EXPECT_EQ(TParser::DetectEncoding(folder.Write(QStringLiteral("a"), "plain")), TTextEncoding::teAscii);
    EXPECT_EQ(TParser::DetectEncoding(folder.Write(QStringLiteral("b"), "\xEF\xBB\xBFx")), TTextEncoding::teUtf8);
    EXPECT_EQ(TParser::DetectEncoding(folder.Write(QStringLiteral("c"), "\xFF\xFEx\0")), TTextEncoding::teUtf16LE);
    EXPECT_EQ(TParser::DetectEncoding(folder.Write(QStringLiteral("d"), "\xFE\xFF\0x")), TTextEncoding::teUtf16BE);
    // A file that cannot be found gives the same answer as one without a mark and raises nothing.
    EXPECT_EQ(TParser::DetectEncoding(folder.Path(QStringLiteral("missing"))), TTextEncoding::teAscii);
}

TEST(Parser, ParseDeliversToFilesAndText)
{
    const TParseFolder folder;
    TParser parser;
    parser.AddConfig(QStringLiteral("who"), QStringLiteral("Ann"));
    // Template returns a reference to the parser's own list, so this assignment sets the text that
    // Parse works on.
    parser.Template() = {QStringLiteral("Hello ${who}"), QStringLiteral("caf\u00E9")};
    // The target ":" returns the text instead of writing it. It ends with the CR LF of the last
    // line; the further LF seen in the program's output is not part of it.
    EXPECT_EQ(parser.Parse(QStringLiteral(":"), TTextEncoding::teAscii), QStringLiteral("Hello Ann\r\ncaf\u00E9\r\n"));
    // The template itself is not changed.
    EXPECT_EQ(parser.Template().first(), QStringLiteral("Hello ${who}"));
    const QString out = folder.Write(QStringLiteral("out.txt"), "old contents that are longer");
    // With a file as target the text goes there and the returned string is empty. teUtf8 means
    // UTF-8 with a mark, as the next check shows.
    EXPECT_EQ(parser.Parse(out, TTextEncoding::teUtf8), QString());
    EXPECT_EQ(folder.Read(out), QByteArray("\xEF\xBB\xBFHello Ann\r\ncaf\xC3\xA9\r\n"));
    // Without a mark the text is written as UTF-8, so nothing is lost.
    parser.Parse(out, TTextEncoding::teAscii);
    EXPECT_EQ(folder.Read(out), QByteArray("Hello Ann\r\ncaf\xC3\xA9\r\n"));
    parser.Parse(out, TTextEncoding::teUtf16BE);
    // The mark and the zero byte ahead of "H" are enough to prove the byte order.
    EXPECT_TRUE(folder.Read(out).startsWith(QByteArray("\xFE\xFF\0H", 4)));
    // An empty template empties the file.
    parser.Template().clear();
    parser.Parse(out, TTextEncoding::teAscii);
    // Reading alone might not tell an empty file from a missing one, so its existence is checked
    // separately.
    EXPECT_TRUE(QFileInfo::exists(out));
    EXPECT_EQ(folder.Read(out), QByteArray());
    // The folders of a target file are not created, in contrast to those of the "save" option.
    EXPECT_THROW(parser.Parse(folder.Path(QStringLiteral("no/such/folder/out.txt")), TTextEncoding::teAscii), ETwError);
}

TEST(Parser, ParseStoresTheUserEnvironment)
{
    const TestSupport::TTempHome home;
    TParser parser;
    parser.Template() = {QStringLiteral("v1")};
    EXPECT_EQ(parser.Parse(QStringLiteral("$VT_PARSE_TEST_TARGET"), TTextEncoding::teAscii), QString());
    // The new value is visible in the running process at once, and it includes the line break of
    // the template line.
    EXPECT_EQ(qEnvironmentVariable("VT_PARSE_TEST_TARGET"), QStringLiteral("v1\r\n"));
    // The process environment outlives the test, so the variable is removed by hand.
    qunsetenv("VT_PARSE_TEST_TARGET");
    // EXPECT_THROW would check the type alone; catching the error here lets the test compare its
    // message, and FAIL covers a call that returns normally.
    try {
        parser.Parse(QStringLiteral("$BAD NAME"), TTextEncoding::teAscii);
        FAIL() << "no error";
    } catch (const ETwError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Error setting environment variable: $BAD NAME"));
    }
}
