/*
 * Checks how rich text is stored in a database field, either as plain bytes or as the header TWV1
 * followed by a zlib stream, and how it is read back. Two tables cover when a value gets
 * compressed and which stored values are rejected as damaged. Further tests move values between
 * fields and streams, convert floats and blanks, and check the limits, messages and settings for
 * large pictures. The global PictureSizePolicy is shared by these tests, so the one that changes
 * it puts the old value back.
 */
#include <cmath>
#include <random>

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>

#include "foundation/MemIniFile.h"
#include "foundation/PictureSizePolicy.h"
#include "foundation/RichTextValue.h"

namespace
{
    // Bytes that compress well (repeated RTF text) or not at all (noise).
    QByteArray Compressible(qsizetype size)
    {
        const QByteArray unit("{\\rtf1\\ansi station text \\b bold\\b0\\par}");
        QByteArray bytes;
        bytes.reserve(size);
        // Whole units are added until the size is reached or passed, and the surplus is cut off
        // afterwards. The rows test limits to the byte, so the size must be exact.
        while (bytes.size() < size) {
            bytes += unit;
        }
        bytes.truncate(size);
        return bytes;
    }

    QByteArray Noise(qsizetype size)
    {
        // The fixed seed gives the same bytes in every run; only the low byte of each generated
        // number is kept.
        std::mt19937 generator(42);
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& c : bytes) {
            c = static_cast<char>(generator());
        }
        return bytes;
    }

    // Makes a bare zlib stream without the header, so that tests can build damaged or oversized
    // values by hand instead of through TRichTextValue::Compress.
    QByteArray Deflate(const QByteArray& bytes)
    {
        // compressBound gives the largest size the output can need. compress2 then overwrites it
        // with the size really used, and the buffer is cut to that.
        uLongf size = compressBound(static_cast<uLong>(bytes.size()));
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        compress2(reinterpret_cast<Bytef*>(out.data()),
                  &size,
                  reinterpret_cast<const Bytef*>(bytes.constData()),
                  static_cast<uLong>(bytes.size()),
                  1);
        out.truncate(qsizetype(size));
        return out;
    }
} // namespace

struct TCompressCase
{
    const char* Name;
    // Rows with 1 or 2 can lead to compression, those with 0 or 3 do not.
    std::uint8_t Action;
    // In kilobytes of 1024 bytes, while Size counts bytes.
    std::int32_t SizeLimit;
    qsizetype Size;
    bool Noise;
    bool Compressed;
};

class RichTextValueCompress : public ::testing::TestWithParam<TCompressCase>
{
};

TEST_P(RichTextValueCompress, StoresCompressedOnlyWhenDueAndSmaller)
{
    const TCompressCase& c = GetParam();
    const QByteArray bytes = c.Noise ? Noise(c.Size) : Compressible(c.Size);
    const QByteArray stored = TRichTextValue::Compress(bytes, TPictureSizePolicy {c.Action, c.SizeLimit});
    EXPECT_EQ(TRichTextValue::IsCompressed(stored), c.Compressed);
    if (c.Compressed) {
        EXPECT_LT(stored.size(), bytes.size());
        EXPECT_EQ(stored.left(4), QByteArray("TWV1"));
        EXPECT_EQ(stored.mid(4, 2), QByteArray("\x78\x01")); // zlib header of level 1
    } else {
        EXPECT_EQ(stored, bytes);
    }
    // Holds for both outcomes: a value that was stored plain must pass through Expand unchanged.
    EXPECT_EQ(TRichTextValue::Expand(stored), bytes);
}

// A limit of 2048 means 2048 * 1024 = 2097152 bytes. That size is already compressed, and one byte
// less stays plain. The noise of 64 KB is far over its limit of 1 KB, but deflating would not make
// it smaller, so it is stored as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    RichTextValueCompress,
    ::testing::Values(TCompressCase {"justBelowLimit", 1, 2048, 2097151, false, false},
                      TCompressCase {"atLimit", 1, 2048, 2097152, false, true},
                      TCompressCase {"askAtLimit", 2, 2048, 2097152, false, true},
                      TCompressCase {"refuseNeverCompresses", 3, 2048, 4 * 1024 * 1024, false, false},
                      TCompressCase {"offNeverCompresses", 0, 1, 4 * 1024 * 1024, false, false},
                      TCompressCase {"incompressibleStaysPlain", 1, 1, 64 * 1024, true, false},
                      TCompressCase {"smallLimit", 2, 1, 1024, false, true},
                      TCompressCase {"belowOneKilobyte", 1, 1, 1023, false, false}),
    [](const ::testing::TestParamInfo<TCompressCase>& info) { return std::string(info.param.Name); });

// A stored value is taken as compressed only if it starts with exactly TWV1. Anything else must
// come back untouched, even an almost matching header.
struct TExpandCase
{
    const char* Name;
    QByteArray Stored;
    bool Raises;
};

class RichTextValueExpand : public ::testing::TestWithParam<TExpandCase>
{
};

TEST_P(RichTextValueExpand, PlainValuesPassAndDamagedOnesRaise)
{
    const TExpandCase& c = GetParam();
    if (c.Raises) {
        EXPECT_THROW(TRichTextValue::Expand(c.Stored), ECompressedValueError);
    } else {
        EXPECT_EQ(TRichTextValue::Expand(c.Stored), c.Stored);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    RichTextValueExpand,
    ::testing::Values(TExpandCase {"empty", QByteArray(), false},
                      TExpandCase {"threeHeaderCharacters", QByteArrayLiteral("TWV"), false},
                      TExpandCase {"otherHeader", QByteArrayLiteral("TWV2xxxx"), false},
                      TExpandCase {"lowerCase", QByteArrayLiteral("twv1xxxx"), false},
                      TExpandCase {"headerOnly", QByteArrayLiteral("TWV1"), true},
                      TExpandCase {"garbage", QByteArrayLiteral("TWV1 this is not zlib"), true},
                      TExpandCase {"truncated", QByteArray("TWV1") + Deflate(Compressible(100000)).left(50), true},
                      TExpandCase {"badChecksum",
                                   [] {
                                       // A zlib stream ends with a checksum of the original data.
                                       // Changing its last byte leaves the compressed data intact,
                                       // so only the comparison of the checksum can detect the
                                       // damage. The XOR with a nonzero value is certain to change
                                       // the byte.
                                       QByteArray s = QByteArray("TWV1") + Deflate(Compressible(1000));
                                       s[s.size() - 1] = static_cast<char>(s.at(s.size() - 1) ^ 0x55);
                                       return s;
                                   }(),
                                   true}),
    [](const ::testing::TestParamInfo<TExpandCase>& info) { return std::string(info.param.Name); });

TEST(RichTextValue, ExpansionIsBounded)
{
    // Two megabytes of zeros shrink to less than 10 KB, so the stored size says little about the
    // memory needed. Expand must raise once the result would pass the given limit; a result of
    // exactly the limit is still accepted.
    const QByteArray bomb = QByteArray("TWV1") + Deflate(QByteArray(2 * 1024 * 1024, '\0'));
    EXPECT_LT(bomb.size(), 10 * 1024);
    EXPECT_THROW(TRichTextValue::Expand(bomb, 1024 * 1024), ECompressedValueError);
    EXPECT_EQ(TRichTextValue::Expand(bomb, 2 * 1024 * 1024).size(), 2 * 1024 * 1024);
}

TEST(RichTextValue, FieldsAndStreams)
{
    QBuffer stream;
    // The old content shows that a null field or a null string empties the stream instead of
    // leaving it as it was.
    stream.setData("old content");
    FieldToStream(QVariant(), stream);
    EXPECT_TRUE(stream.data().isEmpty());
    FieldToStream(QVariant(QString()), stream);
    EXPECT_TRUE(stream.data().isEmpty());

    // a text column carries one character per byte in the ANSI code page
    FieldToStream(QVariant(QStringLiteral("caf\u00e9 \u20ac")), stream);
    // One byte per character: é is E9 and the euro sign is 80, as in Windows-1252. UTF-8 would
    // need two and three bytes.
    EXPECT_EQ(stream.data(), QByteArray("caf\xe9 \x80"));

    const QByteArray rtf = Compressible(3 * 1024);
    // CompressStreamToField takes its policy from this global, and ChecksAndMessages expects the
    // initial values in it, so it is restored at the end.
    const TPictureSizePolicy saved = PictureSizePolicy;
    // The limit is 2 KB, so the 3 KB of text are due for compression.
    PictureSizePolicy = TPictureSizePolicy {1, 2};
    QBuffer source;
    source.setData(rtf);
    QVariant field;
    CompressStreamToField(field, source);
    EXPECT_TRUE(TRichTextValue::IsCompressed(field.toByteArray()));
    FieldToStream(field, stream);
    EXPECT_EQ(stream.data(), rtf);
    // The stream is left at its start, ready for a reader.
    EXPECT_EQ(stream.pos(), 0);
    // The same source is read again and must give its whole content; StreamToField stores it plain
    // whatever the policy says.
    StreamToField(field, source);
    EXPECT_EQ(field.toByteArray(), rtf);
    // Action 3 does not compress, so the text stays plain although it is over the limit.
    PictureSizePolicy = TPictureSizePolicy {3, 2};
    CompressStreamToField(field, source);
    EXPECT_EQ(field.toByteArray(), rtf);
    PictureSizePolicy = saved;
}

// NaN stands for a null field in both directions: null reads as NaN, and writing NaN replaces the
// old 1.0 with null. A text of spaces and tabs counts as blank.
TEST(RichTextValue, FloatAndBlankFields)
{
    EXPECT_TRUE(std::isnan(FieldAsFloatOrNaN(QVariant())));
    EXPECT_DOUBLE_EQ(FieldAsFloatOrNaN(QVariant(2.5)), 2.5);
    EXPECT_TRUE(IsFieldBlank(QVariant()));
    EXPECT_TRUE(IsFieldBlank(QVariant(QStringLiteral(" \t "))));
    EXPECT_FALSE(IsFieldBlank(QVariant(QStringLiteral(" x "))));
    QVariant field(1.0);
    SetFieldFloatOrNull(field, std::nan(""));
    EXPECT_TRUE(field.isNull());
    SetFieldFloatOrNull(field, 3.25);
    EXPECT_DOUBLE_EQ(field.toDouble(), 3.25);
}

TEST(PictureSizePolicy, ChecksAndMessages)
{
    EXPECT_EQ(PictureSizePolicy.Action, 0);
    EXPECT_EQ(PictureSizePolicy.SizeLimit, 1024);
    EXPECT_FALSE(IsPictureCheckActive({1, 2048}));
    EXPECT_TRUE(IsPictureCheckActive({2, 2048}));
    EXPECT_TRUE(IsPictureCheckActive({3, 2048}));
    // The limit itself is already too large: 2048 KB are 2097152 bytes, so 2097151 is the last
    // size accepted. With action 1 the size is not checked at all.
    EXPECT_TRUE(IsPictureSizeAccepted({3, 2048}, 2097151));
    EXPECT_FALSE(IsPictureSizeAccepted({3, 2048}, 2097152));
    EXPECT_TRUE(IsPictureSizeAccepted({1, 2048}, 99999999));
    // The limit is shown in megabytes with at most one decimal: 1536 / 1024 gives 1.5, 2048 gives
    // 2, and 100 / 1024 = 0.098 is rounded to 0.1. Action 2 ends with a question, action 3 with a
    // refusal.
    EXPECT_EQ(
        PictureSizeMessage({2, 1536}, QStringLiteral("Item text. ")),
        QStringLiteral("Item text. When saved to the database, the picture will be over 1.5MB, and may affect the "
                       "performance of the application.\r\nDo you want to continue?"));
    EXPECT_EQ(PictureSizeMessage({3, 2048}, QString()),
              QStringLiteral("When saved to the database, the picture will be over 2MB, and will not be saved."));
    EXPECT_EQ(PictureSizeMessage({3, 100}, QString()),
              QStringLiteral("When saved to the database, the picture will be over 0.1MB, and will not be saved."));
}

TEST(PictureSizePolicy, SettingsSectionCompress)
{
    TMemIniFile settings;
    // Empty settings give 2 and 2048, which differ from the 0 and 1024 the global starts with.
    const TPictureSizePolicy defaults = ReadPictureSizePolicy(settings);
    EXPECT_EQ(defaults.Action, 2);
    EXPECT_EQ(defaults.SizeLimit, 2048);
    WritePictureSizePolicy(settings, {3, 1536});
    EXPECT_EQ(settings.ReadString(QStringLiteral("Compress"), QStringLiteral("Action"), QString()),
              QStringLiteral("3"));
    EXPECT_EQ(settings.ReadString(QStringLiteral("Compress"), QStringLiteral("Size"), QString()),
              QStringLiteral("1536"));
    const TPictureSizePolicy read = ReadPictureSizePolicy(settings);
    EXPECT_EQ(read.Action, 3);
    EXPECT_EQ(read.SizeLimit, 1536);
    // 9 is no known action, so reading falls back to the default 2 instead of passing the number
    // on.
    settings.WriteInteger(QStringLiteral("Compress"), QStringLiteral("Action"), 9);
    EXPECT_EQ(ReadPictureSizePolicy(settings).Action, 2);
}
