/*
 * Drives a small report over hand-made candidates through the print set-up and checks what comes
 * out. Execute() reaches DoExecute(), which fills the candidate list and calls PrintReport(); that
 * asks the set-up callback held in FWindows.PrintSetup, then calls back into
 * BeforeCandidatePrint() and Print(). A test must therefore install the callback, by ChooseFile()
 * or by hand, before it executes the report. ChooseFile()'s callback also copies what the set-up
 * proposed into the fixture, and the tests compare those copies with the export directory, the
 * stored settings and the recorded windows.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/reportcanvas/ReportSystem.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "reporting/OSCEReport.h"
#include "reporting/PrintSetup.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "tests/model/ModelSessionFixture.h"
#include "tests/reporting/RecordingReportWindows.h"
#include "tests/support/EventWait.h"

namespace
{
    // A report over a hand-made candidate list: one page naming the candidate of the run (or "all").
    class TCandidatesReport final : public TOSCEReport
    {
    public:
        using TOSCEReport::TOSCEReport;

        // An aggregate, so a number alone gives an attended candidate, and a second value of false
        // gives an absent one.
        struct TCand
        {
            QString Number;
            bool Attended = true;
        };

        QString Title = QStringLiteral("Results");
        QList<TCand> Cands;
        // Goes to PrintReport() as its second option; the set-up offers separate files when it is
        // true and not when it is false, as OfferedSeparate records.
        bool PerCandidate = false;
        QString Skip;
        bool FailInPrint = false;
        int ExtraPages = 0;
        // Stays false when PrintReport() throws, since the assignment is then not reached.
        bool Printed = false;
        // One entry for each body printed, in order, so a candidate who was passed over has none.
        QStringList Subtitles;

    protected:
        bool GetShowScoreSetup() const override
        {
            return false;
        }

        void DoExecute() override
        {
            // The title has to be in place before PrintReport(), because the proposed file name is
            // built from it.
            fTitle = Title;
            fCandList = std::make_unique<TReportCandList>(*fOSCE);
            for (const TCand& cand : Cands) {
                auto candidate = std::make_unique<TReportCand>(*fOSCE);
                candidate->fCand->fCandNo = cand.Number;
                candidate->fAttended = cand.Attended;
                // The unique_ptr must let go here: the candidate would otherwise be destroyed at
                // the end of this turn while the list still pointed to it.
                fCandList->Add(candidate.release());
            }
            Printed = PrintReport({true, PerCandidate});
        }

        // The subtitle is set even for the candidate to be skipped, but the false result keeps
        // Print() from running for that one, so it does not reach Subtitles.
        bool BeforeCandidatePrint(TReportCand& candidate) override
        {
            fSubTitle = QStringLiteral("Candidate ") + candidate.fCand->fCandNo;
            return candidate.fCand->fCandNo != Skip;
        }

        void Print(TReportCanvas& canvas) override
        {
            if (FailInPrint) {
                throw std::runtime_error("the body failed");
            }
            Subtitles << fSubTitle;
            // fPrintCand is null when one run covers all the candidates, so the text in the
            // document tells the two kinds of run apart.
            canvas.PrintLn(fPrintCand ? QStringLiteral("Body of ") + fPrintCand->fCand->fCandNo
                                      : QStringLiteral("Body of all"));
            // The first page is already open, so ExtraPages = 1 gives a document of two pages.
            for (int page = 0; page < ExtraPages; ++page) {
                canvas.NewPage();
            }
        }
    };

    // The "-" makes pdftotext write to standard output, which is read back here. If the program
    // cannot be started the text is empty, so a contains() check on it fails instead of passing
    // unnoticed.
    QString PdfText(const QString& fileName)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {fileName, QStringLiteral("-")});
        process.waitForFinished(TestSupport::EventWaitMs);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    class PrintReport : public TModelSessionTest
    {
    protected:
        // The base class goes first because FGlobals is used right after it and is not made here.
        // The export directory is the temporary one, so proposed names fall where Documents()
        // looks.
        void SetUpDatabase() override
        {
            TModelSessionTest::SetUpDatabase();
            ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
            FOSCE.fExamNo = ExamNo;
            FGlobals->GetExamGlobals(ExamNo, {}, true);
            FGlobals->SetExportDir(FDir.path());
            SetReportInteraction(&FWindows);
        }

        void TearDown() override
        {
            // The registered pointer is to a member of this fixture, so it is withdrawn before the
            // fixture is destroyed.
            SetReportInteraction(nullptr);
            TModelSessionTest::TearDown();
        }

        // The user chooses a document of the type at the name given (or keeps the one proposed).
        void ChooseFile(TTwOutputFileType type = ftPDF, bool separate = false, const QString& fileName = QString())
        {
            // The callback runs later, inside Execute(), when the arguments of this call are gone,
            // so they are captured by value. The proposed name is read before OutputFile may be
            // replaced.
            FWindows.PrintSetup = [this, type, separate, fileName](TPrintSetup& setup) {
                Proposed = setup.OutputFile;
                OfferedSeparate = setup.ShowSeparate;
                setup.OutputDevice = sodFile;
                setup.OutputFileType = type;
                setup.SeparateFiles = separate;
                if (!fileName.isEmpty()) {
                    setup.OutputFile = fileName;
                }
                // Noted now because the set-up is gone by the time a test checks that this file
                // was deleted.
                Snapshot = setup.SnapshotFile();
                setup.Apply();
                return true;
            };
        }

        // With ExamNo 5 the first part of the lookup is "exam5". The tests take an empty result as
        // a setting that was not stored.
        QString StoredSetting(const QString& key)
        {
            return ReadSetting(QStringLiteral("exam%1").arg(ExamNo), QStringLiteral("Reports"), key);
        }

        // Sorted by name, so the expected lists do not depend on the order in which the directory
        // returns its entries.
        QStringList Documents() const
        {
            return QDir(FDir.path()).entryList(QDir::Files, QDir::Name);
        }

        static constexpr int ExamNo = 5;
        QTemporaryDir FDir;
        TRecordingReportWindows FWindows;
        TOSCE FOSCE {nullptr};
        QString Proposed;
        bool OfferedSeparate = false;
        QString Snapshot;
    };
} // namespace

TEST_P(PrintReport, OneDocumentIsWrittenUnderTheProposedNameAndOfferedForOpening)
{
    ChooseFile();
    TCandidatesReport report(&FOSCE, nullptr, *FGlobals);
    report.Title = QStringLiteral("Station 3/4: Results");
    report.Cands = {{QStringLiteral("0123")}};
    report.Execute();

    ASSERT_TRUE(report.Printed);
    // The slash and the colon are dropped, not replaced: "Station 3/4: Results" becomes "Station
    // 34 Results".
    const QString document = FDir.filePath(QStringLiteral("Station 34 Results.pdf"));
    EXPECT_EQ(Proposed, document) << "the title's slash and colon would have sent the document elsewhere";
    EXPECT_FALSE(OfferedSeparate);
    EXPECT_EQ(Documents(), QStringList {QStringLiteral("Station 34 Results.pdf")});
    EXPECT_TRUE(PdfText(document).contains(QStringLiteral("Body of all")));
    EXPECT_EQ(FWindows.AskedToOpen, QStringList {document});
    EXPECT_FALSE(QFile::exists(Snapshot)) << "the page snapshot is read once and deleted";
    // sodFile is stored as its number, 3; the preview test below finds 1 for sodPreview.
    EXPECT_EQ(StoredSetting(QStringLiteral("Device")), QStringLiteral("3"));
}

TEST_P(PrintReport, TheStatusCountsThePagesRecordedAndThenThoseWrittenAndIsClearedAtTheEnd)
{
    TRecordingMainWindow window;
    SetMainWindowPort(&window);
    // Declared after the window, so it runs before the window is destroyed, and it runs too when
    // an ASSERT leaves the test early.
    const auto unregister = qScopeGuard([] { SetMainWindowPort(nullptr); });
    ChooseFile(ftText);
    TCandidatesReport report(&FOSCE, nullptr, *FGlobals);
    report.Cands = {{QStringLiteral("1")}};
    report.ExtraPages = 1;
    report.Execute();

    ASSERT_TRUE(report.Printed);
    // Two pages give two recorded and two written messages; the fifth status is the empty one that
    // clears the line, which is why the joined text ends in a comma.
    EXPECT_EQ(window.Statuses.join(u','),
              QStringLiteral("Generating page 1,Generating page 2,Printing page 1,Printing page 2,"));
}

TEST_P(PrintReport, SeparateDocumentsOnePerAttendedCandidateWithoutTheOpenQuestion)
{
    ChooseFile(ftPDF, true);
    TCandidatesReport report(&FOSCE, nullptr, *FGlobals);
    report.PerCandidate = true;
    // Of the four, 0124 did not attend and 0125 is refused by BeforeCandidatePrint(), which leaves
    // documents for 0123 and 0126.
    report.Cands = {
        {QStringLiteral("0123")}, {QStringLiteral("0124"), false}, {QStringLiteral("0125")}, {QStringLiteral("0126")}};
    report.Skip = QStringLiteral("0125");
    report.Execute();

    EXPECT_TRUE(OfferedSeparate);
    EXPECT_EQ(Documents(), (QStringList {QStringLiteral("Results-0123.pdf"), QStringLiteral("Results-0126.pdf")}));
    EXPECT_TRUE(PdfText(FDir.filePath(QStringLiteral("Results-0126.pdf"))).contains(QStringLiteral("Body of 0126")));
    EXPECT_EQ(report.Subtitles, (QStringList {QStringLiteral("Candidate 0123"), QStringLiteral("Candidate 0126")}));
    EXPECT_TRUE(FWindows.AskedToOpen.isEmpty());
    EXPECT_FALSE(QFile::exists(Snapshot));
    EXPECT_EQ(StoredSetting(QStringLiteral("Separate Files")), QStringLiteral("1"));
    // Turned off in memory first, so that the true found after the reload must come from the
    // stored setting.
    FGlobals->ExamSettings().SeparateFiles = false;
    FGlobals->GetExamGlobals(ExamNo, {}, true);
    EXPECT_TRUE(FGlobals->ExamSettings().SeparateFiles);
    EXPECT_EQ(FGlobals->ExamSettings().OutputDevice, sodFile);
}

TEST_P(PrintReport, SeparateChoiceCountsOnlyForDocuments)
{
    // Separate files are asked for together with the preview, and the device wins: one preview, no
    // document, and "0" stored for the separate choice.
    FWindows.PrintSetup = [](TPrintSetup& setup) {
        setup.OutputDevice = sodPreview;
        setup.SeparateFiles = true;
        setup.Apply();
        return true;
    };
    TCandidatesReport report(&FOSCE, nullptr, *FGlobals);
    report.PerCandidate = true;
    report.Cands = {{QStringLiteral("1")}, {QStringLiteral("2")}};
    report.Execute();

    ASSERT_EQ(FWindows.Previewed.size(), 1) << "one run over all candidates";
    EXPECT_EQ(FWindows.Previewed.first().Title, TPrintSetup::JobTitle());
    EXPECT_TRUE(Documents().isEmpty());
    EXPECT_EQ(StoredSetting(QStringLiteral("Device")), QStringLiteral("1"));
    EXPECT_EQ(StoredSetting(QStringLiteral("Separate Files")), QStringLiteral("0"));
}

TEST_P(PrintReport, CancelRunsNothingAndStoresNothing)
{
    FGlobals->ExamSettings().OutputDevice = sodPreview;
    FWindows.PrintSetup = [](TPrintSetup& setup) {
        EXPECT_EQ(setup.OutputDevice, sodPreview) << "the set-up starts on the last device";
        // Answers false without calling Apply(), so neither a run nor the storing of settings may
        // follow.
        return false;
    };
    TCandidatesReport report(&FOSCE, nullptr, *FGlobals);
    report.Cands = {{QStringLiteral("1")}};
    report.Execute();

    EXPECT_FALSE(report.Printed);
    EXPECT_EQ(FWindows.PrintSetups, 1);
    EXPECT_TRUE(FWindows.Previewed.isEmpty());
    EXPECT_TRUE(StoredSetting(QStringLiteral("Device")).isEmpty());
}

TEST_P(PrintReport, AFailingWriterKeepsTheEarlierDocumentAndRemovesTheSnapshot)
{
    const QString document = FDir.filePath(QStringLiteral("Results.csv"));
    {
        // The end of the block destroys the QFile, which flushes and closes it, so the earlier
        // text is on disk before the report runs.
        QFile earlier(document);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    // No writer takes comma-separated values: the run fails after the snapshot was written.
    ChooseFile(ftCSV, false, document);
    TCandidatesReport report(&FOSCE, nullptr, *FGlobals);
    report.Cands = {{QStringLiteral("1")}};
    EXPECT_ANY_THROW(report.Execute());

    EXPECT_EQ(Documents(), QStringList {QStringLiteral("Results.csv")}) << "no partial document beside it";
    QFile earlier(document);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
    EXPECT_FALSE(QFile::exists(Snapshot));
    EXPECT_TRUE(FWindows.AskedToOpen.isEmpty());
    // Apply() did run in the callback, yet nothing may be stored: the choice is kept only once the
    // run has succeeded.
    EXPECT_TRUE(StoredSetting(QStringLiteral("Device")).isEmpty());
}

TEST_P(PrintReport, AFailingBodyStillFreesTheCandidatesAndUnbindsTheSystem)
{
    ChooseFile();
    // Held by pointer so that destroying the report after the exception is a step of the test
    // itself.
    auto report = std::make_unique<TCandidatesReport>(&FOSCE, nullptr, *FGlobals);
    report->Cands = {{QStringLiteral("1")}};
    report->FailInPrint = true;
    EXPECT_THROW(report->Execute(), std::runtime_error);
    EXPECT_EQ(report->ReportSystem(), nullptr) << "the set-up's system is gone with the set-up";
    EXPECT_TRUE(Documents().isEmpty());
    report.reset();
}

VT_INSTANTIATE_DIALECT_TESTS(PrintReport);
