#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/HelpTopics.h"
#include "foundation/TextUtils.h"

namespace
{
    // A guide folder holding only its table.
    class HelpTopicsTable : public testing::Test
    {
    protected:
        void WriteTable(const QByteArray& lines)
        {
            QFile file(FFolder.filePath(THelpTopics::TableFile));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(lines);
        }

        QTemporaryDir FFolder;
    };
} // namespace

// Each context finds its topic by the table's rule: its number (computed from a key or written as one), then its
// window's key without the purpose, then the contents.
TEST_F(HelpTopicsTable, ContextsResolveByTheTablesRule)
{
    WriteTable("; windows and their topics\n"
               "[Topics]\n"
               "TfrmExamEdit=examination-editor.html\n"
               "TfrmExamEdit_tbsScores=examination-editor.html#scores\n"
               "tfrmfieldmap = importing.html#field-map\n"
               "8002=scanning.html#sheet-errors\n"
               "TfrmDummyChild=\n");
    const THelpTopics topics(FFolder.path());

    struct TCase
    {
        const char* Key;
        int Context;
        const char* Topic;
    };

    const TCase cases[] = {
        // the key's own row, found by the number computed from it, with and without the key
        {"TfrmExamEdit", HashString(u"TfrmExamEdit"), "examination-editor.html"},
        {"", HashString(u"TfrmExamEdit_tbsScores"), "examination-editor.html#scores"},
        // a purpose the table does not name: the window's own topic, whatever the case of the table's key
        {"TfrmExamEdit_tbsMarking", HashString(u"TfrmExamEdit_tbsMarking"), "examination-editor.html"},
        {"TfrmFieldMap_EXAMINERS", HashString(u"TfrmFieldMap_EXAMINERS"), "importing.html#field-map"},
        // a number of the table, as message boxes and the help designer give them
        {"", 8002, "scanning.html#sheet-errors"},
        // the contents: no row, an empty row, no context, a number the designer made up
        {"TfrmUnknown", HashString(u"TfrmUnknown"), "index.html"},
        {"TfrmDummyChild", HashString(u"TfrmDummyChild"), "index.html"},
        {"", 0, "index.html"},
        {"", 4711, "index.html"},
        {"_tbsScores", HashString(u"_tbsScores"), "index.html"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(topics.TopicFor(c.Context, QString::fromLatin1(c.Key)), QString::fromLatin1(c.Topic)) << c.Key;
    }
    EXPECT_EQ(topics.Keys(),
              QStringList({QStringLiteral("TfrmExamEdit"),
                           QStringLiteral("TfrmExamEdit_tbsScores"),
                           QStringLiteral("tfrmfieldmap"),
                           QStringLiteral("8002")}));
}

TEST_F(HelpTopicsTable, NoTableOpensTheContents)
{
    const THelpTopics topics(FFolder.path());
    EXPECT_EQ(topics.TopicFor(HashString(u"TfrmExamEdit"), QStringLiteral("TfrmExamEdit")),
              QStringLiteral("index.html"));
    EXPECT_TRUE(topics.Keys().isEmpty());
}
