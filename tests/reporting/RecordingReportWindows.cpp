/*
 * Stands in for the report dialogs and the main window, so that reports run without a user. A test
 * sets the answers in public fields beforehand; each dialog method notes that it was asked, or
 * what it was given, and replies from those fields, with an unset answer acting as Cancel.
 * Previewed documents are kept whole, and PreviewedLines turns them into text through
 * ReportPageLines for comparison.
 */
#include "RecordingReportWindows.h"

#include "platform/reportcanvas/ReportTextLines.h"

namespace
{
    // Counts itself in the owner's OpenProgress for as long as it lives, so a count back at 0
    // shows that the report released its progress windows. It holds references to the owner's
    // fields and must not outlive the owner.
    class TCountedProgress final : public IReportProgress
    {
    public:
        TCountedProgress(int& open, const std::function<void(int)>& value)
            : FOpen(open)
            , FValue(value)
        {
            ++FOpen;
        }

        ~TCountedProgress() override
        {
            --FOpen;
        }

        void SetText(const QString&) override {}

        void SetMaxValue(int) override {}

        void SetValue(int value) override
        {
            // The callback is looked up at each call through the reference, so a test may set or
            // clear it while the window is open.
            if (FValue) {
                FValue(value);
            }
        }

    private:
        int& FOpen;
        const std::function<void(int)>& FValue;
    };
} // namespace

bool TRecordingReportWindows::SelectScoringStyle(TOSCE&, TScoreSelectionOptions, TScoreSelection& selection)
{
    // On Cancel the selection stays as the caller passed it.
    if (ConfirmScoring) {
        selection.fScoreAxis = Axis;
    }
    return ConfirmScoring;
}

std::unique_ptr<IReportProgress> TRecordingReportWindows::ShowProgress(const QString& text)
{
    Progress << text;
    return std::make_unique<TCountedProgress>(OpenProgress, ProgressValue);
}

void TRecordingReportWindows::ViewLines(const QString&, const QStringList&) {}

bool TRecordingReportWindows::ShiftKeyHeld() const
{
    return false;
}

bool TRecordingReportWindows::ShowPrintSetup(TPrintSetup& setup)
{
    ++PrintSetups;
    // Without a script the short circuit answers false and leaves the set-up untouched; the
    // request is counted either way.
    return PrintSetup && PrintSetup(setup);
}

void TRecordingReportWindows::ShowPreview(const TReportDocument& document, TPrintSetup&)
{
    Previewed << document;
}

void TRecordingReportWindows::PrintPages(const TReportDocument& document, const TReportSystem&)
{
    Printed << document;
}

void TRecordingReportWindows::AskToOpenExportedFile(const QString& fileName)
{
    AskedToOpen << fileName;
}

bool TRecordingReportWindows::SelectStation(const QString& title,
                                            const QString&,
                                            const std::vector<TOSCEStation*>&,
                                            int& option)
{
    StationTitles << title;
    // Taken before the answer overwrites option, since afterwards the preset would be lost.
    StationPresets << option;
    if (StationChoice) {
        option = *StationChoice;
    }
    return StationChoice.has_value();
}

bool TRecordingReportWindows::SelectStationAndTitle(const QString& title,
                                                    const QString& purpose,
                                                    const std::vector<TOSCEStation*>& stations,
                                                    int& option,
                                                    QString& reportTitle)
{
    StationPurposes << purpose;
    // Goes through SelectStation, so title and preset are recorded for this dialog too; on Cancel
    // reportTitle is left alone.
    const bool ok = SelectStation(title, purpose, stations, option);
    if (ok) {
        reportTitle = StationReportTitle;
    }
    return ok;
}

bool TRecordingReportWindows::SelectExaminer(const QString&, const QString&, bool& current)
{
    ++ExaminerAsked;
    // Tests whether an answer exists, not its value: a stored false is an OK with current set to
    // false.
    if (!CurrentExaminer) {
        return false;
    }
    current = *CurrentExaminer;
    return true;
}

bool TRecordingReportWindows::ChooseBankQuestions(TBankStatsChoice& choice)
{
    ++BankQuestionsAsked;
    return BankQuestions && BankQuestions(choice);
}

bool TRecordingReportWindows::SelectMissingPapers(TMissingPapersChoice& choice)
{
    ++MissingPapersAsked;
    if (MissingPapers) {
        choice = *MissingPapers;
    }
    return MissingPapers.has_value();
}

void TRecordingMainWindow::SetStatus(const QString& text)
{
    Statuses << text;
}

void TRecordingMainWindow::SetEnabled(bool enabled)
{
    Enabled = enabled;
    EnabledStates << enabled;
}

bool TRecordingMainWindow::IsEnabled() const
{
    return Enabled;
}

int TRecordingMainWindow::CurrentExam() const
{
    return ExamNo;
}

void TRecordingMainWindow::ShowCandidateColumns()
{
    ++ColumnLayouts;
}

bool TRecordingMainWindow::CanPickCandidates() const
{
    return Pick != nullptr;
}

bool TRecordingMainWindow::PickCandidates(TCandidatePick& pick)
{
    return Pick != nullptr && Pick(pick);
}

QStringList ReportPageLines(const TReportPage& page)
{
    QStringList lines;
    // Runs "Ann" and "2" on one line give "Ann|2"; a line without runs still yields an empty
    // entry, so line positions hold.
    for (const TReportTextLine& line : ReportTextLines(page)) {
        QStringList texts;
        for (const TReportTextRun& run : line.Runs) {
            texts << run.Text;
        }
        lines << texts.join(u'|');
    }
    return lines;
}

QStringList TRecordingReportWindows::PreviewedLines() const
{
    QStringList lines;
    for (const TReportDocument& document : Previewed) {
        for (const TReportPage& page : document.Pages) {
            lines << ReportPageLines(page);
        }
    }
    return lines;
}
