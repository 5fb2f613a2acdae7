#include <set>
#include <utility>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/zip/ZipArchive.h"
#include "model/SheetArea.h"
#include "model/SheetDef.h"
#include "scanning/Decode.h"
#include "tests/support/TestEnvironment.h"

// The standard OSCE station sheet the program ships, as its archive holds it: where the layout puts a response's
// boxes and the identification marks, the decode file must read them. The form's reader rows lie as far apart as its
// tracks, row 1 on the identification row.
namespace
{
    struct TCell
    {
        double X = 0;
        double Y = 0;
    };

    class TStandardSheet : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            const QString archive = FFolder.filePath(QStringLiteral("osce-station.sdf"));
            ASSERT_TRUE(QFile::copy(QStringLiteral(":/definitions/osce-station.sdf"), archive));
            ExtractZipArchive(archive, FFolder.path());
            FDef.fFolderName = FFolder.path() + u'/';
            FDef.LoadFromFile(FDef.fFolderName + QStringLiteral("osce-station.sdi"));
            FDecode.SetDecodeFile(FDef.fDecode);
            ASSERT_EQ(FDecode.LastError(), 0);
            FDecode.Process();
        }

        // The centre of a reader cell on the paper, in 1/100 inch.
        TCell Centre(const TBufferScanField& field) const
        {
            const TOverprintRec& overprint = FDef.fOverprint;
            const double pitch = 100.0 / overprint.TracksPI;
            const double across = (overprint.PrimaryTrack - field.fRowTrack.Track) * pitch;
            return {overprint.TrackRight ? overprint.PrimaryLeft + across : overprint.PrimaryLeft - across,
                    FDef.fOMRPos + (field.fRowTrack.Row - 1) * pitch};
        }

        // The mark field that fills a position of the sheet's data (from 1).
        const TBufferScanField* FieldAt(int position) const
        {
            for (const auto& field : FDecode.Fields()) {
                if (field->fBuffPos == position) {
                    return field.get();
                }
            }
            return nullptr;
        }

        // Where the data of each part of a document starts, in the order the acceptance cuts it.
        int SpecialsStart() const
        {
            return FDecode.Page(1).PageStart + FDef.fSheetIDLength + FDef.fCandNoLength + FDef.fExaminerNoLength
                   + FDef.fStationNoLength;
        }

        int GridStart() const
        {
            return SpecialsStart() + FDef.fNoOfSpecials;
        }

        // Whether the cell lies in the half of box column `column` of the strip where the mark goes.
        bool InMarkHalf(const TCell& cell, const TSheetRect& strip, int column) const
        {
            const int left = strip.Left + column * FDef.fColumnWidth + FDef.fColumnWidth / 2;
            return cell.X >= left && cell.X < left + FDef.fColumnWidth / 2 && cell.Y >= strip.Top
                   && cell.Y < strip.Bottom;
        }

        TestSupport::TTempHome FHome;
        QTemporaryDir FFolder;
        TSheetDef FDef;
        TDecode FDecode;
    };

    TEST_F(TStandardSheet, OnePageOfDataThatTheAcceptanceCutsWhole)
    {
        EXPECT_EQ(FDecode.GetNoSheets(), 1);
        EXPECT_EQ(FDef.fSheetIDLength, 32);
        EXPECT_EQ(FDecode.TotalLength(), GridStart() - 1 + FDef.fNoOfQuestions * FDef.fNoOfColumns);
        // Every position of the data is read from exactly one cell, and no cell serves two positions.
        std::set<int> positions;
        std::set<std::pair<int, int>> cells;
        for (const auto& field : FDecode.Fields()) {
            EXPECT_TRUE(positions.insert(field->fBuffPos).second) << "position " << field->fBuffPos;
            const int length = int(field->fBuffVals.size());
            for (int m = 0; m < length; ++m) {
                const bool down = field->fStyle & 64;
                const int row = field->fRowTrack.Row + (down ? m : 0);
                const int track = field->fRowTrack.Track - (down ? 0 : m);
                EXPECT_TRUE(cells.insert({row, track}).second) << "row " << row << " track " << track;
            }
            const TCell cell = Centre(*field);
            EXPECT_GT(cell.X, 0);
            EXPECT_LT(cell.X, 826);
            EXPECT_LT(cell.Y, 1168);
        }
        EXPECT_EQ(int(positions.size()), FDecode.TotalLength());
    }

    TEST_F(TStandardSheet, TheIdentificationRowIsReadWhereItIsPrinted)
    {
        // The print marks track t of the row at OMRPos; the acceptance reads position p as track 33 - p.
        for (int position = 1; position <= FDef.fSheetIDLength; ++position) {
            const TBufferScanField* field = FieldAt(position);
            ASSERT_NE(field, nullptr) << position;
            EXPECT_EQ(field->fRowTrack.Track, 33 - position);
            EXPECT_EQ(Centre(*field).Y, FDef.fOMRPos);
        }
        // The header texts stay clear of the marks.
        for (const auto& area : FDef.fSheetAreas) {
            EXPECT_GT(area->fRect.Top, FDef.fOMRPos + FDef.fOverprint.MarkHeight / 2) << area->fName.toStdString();
        }
    }

    TEST_F(TStandardSheet, EveryResponseBoxIsReadOnTheLineOfItsArea)
    {
        int questionAreas = 0;
        int lines = 0;
        for (const auto& area : FDef.fSheetAreas) {
            if (area->fAreaKind != akResponse && area->fAreaKind != akGrade) {
                continue;
            }
            questionAreas += area->fQuestion ? 1 : 0;
            ASSERT_GE(area->fResponseNo, 1);
            ASSERT_LE(area->fResponseNo, FDef.fNoOfQuestions);
            ++lines;
            for (int column = 0; column < FDef.fNoOfColumns; ++column) {
                const TBufferScanField* field =
                    FieldAt(GridStart() + (area->fResponseNo - 1) * FDef.fNoOfColumns + column);
                ASSERT_NE(field, nullptr) << area->fName.toStdString() << " column " << column;
                EXPECT_TRUE(InMarkHalf(Centre(*field), area->fRespRect, column))
                    << area->fName.toStdString() << " column " << column;
            }
        }
        EXPECT_EQ(lines, FDef.fNoOfQuestions) << "every response line has its area, and one only";
        EXPECT_EQ(questionAreas, FDef.fNoOfQuestions - 1) << "the global rating's line is kept out of the flow";
    }

    TEST_F(TStandardSheet, EverySpecialBoxIsReadBesideItsArea)
    {
        int special = 0;
        for (const auto& area : FDef.fSheetAreas) {
            if (area->fAreaKind != akSpecial) {
                continue;
            }
            const TBufferScanField* field = FieldAt(SpecialsStart() + special);
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(InMarkHalf(Centre(*field), area->fRespRect, 0)) << area->fName.toStdString();
            ++special;
        }
        EXPECT_EQ(special, FDef.fNoOfSpecials);
    }
} // namespace
