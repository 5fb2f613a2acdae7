#include <gtest/gtest.h>

#include <QTextDocument>

#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "RtfSignature.h"

class RtfRoundTrip : public ::testing::TestWithParam<const char*>
{
};

// A fixture read, written and read again keeps its text and every format; writing again gives the same bytes.
TEST_P(RtfRoundTrip, WriteAndReadAgainKeepsTextAndFormats)
{
    QTextDocument first;
    TRtfReader::Read(RtfTest::Fixture(QString::fromLatin1(GetParam())), first);
    const QByteArray written = TRtfWriter::Write(first);
    ASSERT_TRUE(TRtfReader::IsRtf(written));
    QTextDocument second;
    TRtfReader::Read(written, second);
    EXPECT_EQ(second.toPlainText(), first.toPlainText());
    EXPECT_EQ(RtfTest::Signature(second).toStdString(), RtfTest::Signature(first).toStdString());
    EXPECT_EQ(TRtfWriter::Write(second), written);
}

INSTANTIATE_TEST_SUITE_P(Fixtures,
                         RtfRoundTrip,
                         ::testing::Values("formats.rtf",
                                           "paragraphs.rtf",
                                           "lists.rtf",
                                           "table.rtf",
                                           "uneven-table.rtf",
                                           "unicode.rtf",
                                           "pictures.rtf",
                                           "unknown.rtf"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

TEST(RtfWriter, WritesTheLayoutThatLineToolsRelyOn)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("first\n<<New Page>>\nlast {x} \\ é € \U0001F600"));
    const QByteArray rtf = TRtfWriter::Write(doc);
    const QList<QByteArray> lines = rtf.split('\n');
    EXPECT_TRUE(lines.value(0).startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [](const QByteArray& l) { return l.startsWith("\\viewkind"); }));
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [](const QByteArray& l) { return l.contains("<<New Page>>\\par"); }));
    EXPECT_TRUE(rtf.contains("last \\{x\\} \\\\ \\'e9 \\'80 \\u-10179?\\u-8704?"));
}
