/*
 * Adds records to a TBankStatsFile and compares its whole buffer with bytes composed separately
 * through TBytes. Records follow one another without separators, so the expected bytes are padded
 * to running totals, such as 265 for the header and 265 + 540 once an examination follows. Further
 * tests cover text that is too long and station numbers that do not fit.
 */
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include <QtNumeric>

#include "platform/base/TwError.h"
#include "reporting/BankStatsFile.h"

// Each record of the bank product's statistics file against bytes written out here field by field from its layout:
// offsets, sizes, little-endian order, short strings, the NaN kept and the zero padding.
namespace
{
    // Bytes put together by hand.
    class TBytes
    {
    public:
        TBytes& U8(int value)
        {
            FBytes.append(char(value));
            return *this;
        }

        // Low byte first: 513 is 0x0201 and is written as 01 02.
        TBytes& U16(int value)
        {
            return U8(value & 0xFF).U8((value >> 8) & 0xFF);
        }

        TBytes& I32(qint32 value)
        {
            // Converted to unsigned before the shift, so that a negative value is split by its bit
            // pattern.
            const auto bits = quint32(value);
            return U16(int(bits & 0xFFFF)).U16(int(bits >> 16));
        }

        TBytes& F32(float value)
        {
            // Copies the bits instead of converting the value, which keeps a NaN intact: 1.5 is
            // 0x3FC00000 and is written as 00 00 C0 3F.
            quint32 bits = 0;
            std::memcpy(&bits, &value, 4);
            return I32(qint32(bits));
        }

        TBytes& Text(const char* text)
        {
            // Appends up to the first zero byte and writes no length; for a short string the
            // caller puts the length byte in front.
            FBytes.append(text);
            return *this;
        }

        TBytes& Zeros(int count)
        {
            FBytes.append(count, '\0');
            return *this;
        }

        // The size is that of everything collected so far, not of the last record, and must not be
        // below what is already there.
        TBytes& PadTo(int size)
        {
            return Zeros(size - int(FBytes.size()));
        }

        QByteArray FBytes;
    };

    // All six values differ, so two figures written in each other's place change the bytes.
    const TBankStatsFigures Figures {12, 7, 1.5f, 0.25f, 0.75f, -0.5f};
} // namespace

TEST(BankStatsFile, HeaderAndExaminationRecords)
{
    TBankStatsFile file;
    file.AddHeader();
    file.AddExam({.Number = 258,
                  .Date = QStringLiteral("05.03.2024"),
                  .Name = QStringLiteral("Finals \u00e9"),
                  .Cands = 40,
                  .Stations = 3,
                  .IncludeTest = true});
    TBytes expected;
    expected.Text("HVtoZYRB").U8(1).PadTo(265);
    expected.I32(258).U8(10).Text("05.03.2024");
    // "é" in the ANSI code page.
    expected.U8(8).Text("Finals ").U8(0xE9).Zeros(255 - 8);
    expected.I32(40).I32(3).I32(3).U8(1).PadTo(265 + 540);
    EXPECT_EQ(file.Bytes(), expected.FBytes);
}

TEST(BankStatsFile, LongNamesAreCut)
{
    TBankStatsFile file;
    file.AddExam({.Number = 1, .Date = QStringLiteral("05/03/2024 extra"), .Name = QString(300, u'x')});
    const QByteArray& bytes = file.Bytes();
    ASSERT_EQ(bytes.size(), TBankStatsFile::ExamSize);
    EXPECT_EQ(quint8(bytes[4]), 10);
    EXPECT_EQ(bytes.mid(5, 10), QByteArray("05/03/2024"));
    EXPECT_EQ(quint8(bytes[15]), 255);
    EXPECT_EQ(bytes.mid(16, 255), QByteArray(255, 'x'));
    // The name area begins at 16 and ends before 271. The candidate count that follows was left
    // unset, so zeros here show that the long name did not spill over.
    EXPECT_EQ(bytes.mid(271, 4), QByteArray(4, '\0'));
}

TEST(BankStatsFile, StationRecordsWithTheirBankNames)
{
    struct TCase
    {
        QString BankName;
        QByteArray Written;
    };

    // The name is trimmed, may be empty, and is cut to eight characters without a length byte.
    for (const TCase& c : {TCase {QStringLiteral(" GEN "), QByteArray("GEN\0\0\0\0\0", 8)},
                           TCase {QString(), QByteArray(8, '\0')},
                           TCase {QStringLiteral("CARDIOLOGY"), QByteArray("CARDIOLO")}}) {
        TBankStatsFile file;
        file.AddStation(513, c.BankName, 77, 2, 3.5f, qQNaN());
        TBytes expected;
        expected.U16(513).Text(c.Written.constData());
        // Text stopped at the first zero byte of the name, so the area is filled up here: 2 bytes
        // of station number and 8 of name.
        expected.FBytes.resize(10, '\0');
        expected.I32(77).U8(2).I32(2).I32(0).F32(3.5f).F32(qQNaN()).PadTo(287);
        EXPECT_EQ(file.Bytes(), expected.FBytes) << c.BankName.toStdString();
    }
}

TEST(BankStatsFile, StatisticsPersonQuestionAndResponseRecords)
{
    TBankStatsFile file;
    file.AddStationStats(3, 2, Figures);
    file.AddPerson(3, 2, 5);
    TBankStatsFigures missing = Figures;
    missing.StdDev = qQNaN();
    file.AddQuestion(3, 4, 6, missing);
    file.AddResponse(3, 4, 6, Figures);

    TBytes expected;
    // A station's statistics leave out the mean and the standard deviation: 1.5 and 0.25 do not
    // appear.
    expected.U16(3).I32(2).I32(12).I32(7).F32(0.75f).F32(-0.5f).PadTo(278);
    expected.U16(3).U16(2).I32(5).PadTo(278 + 264);
    expected.U16(3).I32(4).I32(6).I32(12).I32(7).F32(1.5f).F32(qQNaN()).F32(0.75f).F32(-0.5f).PadTo(278 + 264 + 290);
    expected.U16(3).I32(4).I32(6).I32(12).I32(7).F32(1.5f).F32(0.25f).F32(0.75f).F32(-0.5f).PadTo(278 + 264 + 290
                                                                                                  + 290);
    EXPECT_EQ(file.Bytes(), expected.FBytes);
    // The NaN is copied as it is, not turned into a number.
    float stdDev = 0;
    // The standard deviation lies 22 bytes into the question record, after a 2-byte number and
    // five 4-byte fields.
    std::memcpy(&stdDev, file.Bytes().constData() + 278 + 264 + 22, 4);
    EXPECT_TRUE(qIsNaN(stdDev));
}

TEST(BankStatsFile, StationNumbersAbove65535DoNotFit)
{
    TBankStatsFile file;
    // The largest number that fits into the 16-bit field is still accepted.
    file.AddStation(65535, QString(), 0, 0, 0, 0);
    const QByteArray before = file.Bytes();
    EXPECT_THROW(file.AddStation(65536, QString(), 0, 0, 0, 0), ETwError);
    EXPECT_THROW(file.AddStationStats(70000, 0, Figures), ETwError);
    // A negative number is refused like one that is too large. The check has to come before the
    // first byte is appended, or the buffer would differ from the copy taken above.
    EXPECT_THROW(file.AddQuestion(-1, 1, 1, Figures), ETwError);
    // Nothing half-written.
    EXPECT_EQ(file.Bytes(), before);
}
