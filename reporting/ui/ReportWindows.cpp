/*
 * Puts on screen what a running report needs from the user, and sends its pages to the printer.
 * Modal questions follow one pattern: a dialog is built on the stack over Parent(), run with
 * exec(), and only QDialog::Accepted counts as true. Answers travel back through the caller's
 * references, which some dialogs edit through a pointer and others have copied back after OK.
 * Progress and the line viewer are modeless, so they live on after the call that opened them. No
 * answers are kept between calls; the one member is the optional parent window.
 */
#include "reporting/ui/ReportWindows.h"

#include <QApplication>
#include <QGuiApplication>

#include "platform/reportcanvas/ReportSystem.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/frmPleaseWait.h"
#include "foundation/ui/frmViewFile.h"
#include "model/ui/PrinterReportOutput.h"
#include "reporting/PrintSetup.h"
#include "reporting/ui/frmExamSave.h"
#include "reporting/ui/frmMissingPapers.h"
#include "reporting/ui/frmPrintSetup.h"
#include "reporting/ui/frmReportPreview.h"
#include "reporting/ui/frmScoreSelect.h"
#include "reporting/ui/frmSelectExaminer.h"
#include "reporting/ui/frmSelectStation.h"

namespace
{
    // The window is a member, so its life is that of the progress object: when the report lets go
    // of its pointer, the window goes too, also when an exception ends the run.
    class TPleaseWaitProgress final : public IReportProgress
    {
    public:
        TPleaseWaitProgress(QWidget* parent, const QString& text)
            : FWindow(parent)
        {
            FWindow.SetShowCancel(false);
            FWindow.show();
            FWindow.SetText(text);
        }

        void SetText(const QString& text) override
        {
            FWindow.SetText(text);
        }

        void SetMaxValue(int value) override
        {
            FWindow.SetMaxValue(value);
        }

        // Step takes a text along with the value, so the current text is handed back to leave it
        // unchanged.
        void SetValue(int value) override
        {
            // A report over many candidates moves the bar row by row: the window then also takes its events, so
            // that it stays painted.
            FWindow.Step(value, FWindow.Text());
        }

    private:
        TfrmPleaseWait FWindow;
    };
} // namespace

TReportWindows::TReportWindows(QWidget* parent)
    : FParent(parent)
{}

// Worked out at each call, because the active window changes while the program runs. With neither
// a parent nor an active window this is nullptr and the dialog opens without a parent.
QWidget* TReportWindows::Parent() const
{
    return FParent ? FParent : QApplication::activeWindow();
}

bool TReportWindows::SelectScoringStyle(TOSCE& osce, TScoreSelectionOptions options, TScoreSelection& selection)
{
    TfrmScoreSelect dialog(Parent());
    dialog.SetOSCE(&osce);
    dialog.SetOptions(options);
    dialog.SetScoreSelection(&selection);
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<IReportProgress> TReportWindows::ShowProgress(const QString& text)
{
    return std::make_unique<TPleaseWaitProgress>(Parent(), text);
}

void TReportWindows::ViewLines(const QString& caption, const QStringList& lines)
{
    // Not modal: the report goes on while its lines are read.
    auto* viewer = new TfrmViewFile(Parent());
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(caption);
    viewer->SetShowPrint(false);
    viewer->SetStrings(lines);
    viewer->show();
}

bool TReportWindows::ShiftKeyHeld() const
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool TReportWindows::ShowPrintSetup(TPrintSetup& setup)
{
    TfrmPrintSetup dialog(setup, Parent());
    return dialog.exec() == QDialog::Accepted;
}

// The printer output is declared before the preview that is built with it, so it is destroyed
// after it.
void TReportWindows::ShowPreview(const TReportDocument& document, TPrintSetup& setup)
{
    TPrinterReportOutput printer;
    TfrmReportPreview preview(document, setup.ReportSystem(), printer, Parent());
    preview.exec();
}

void TReportWindows::PrintPages(const TReportDocument& document, const TReportSystem& system)
{
    TPrinterReportOutput().Deliver(document, system);
}

// The leading :: picks the free function of the same name; without it the method would call itself
// endlessly.
void TReportWindows::AskToOpenExportedFile(const QString& fileName)
{
    ::AskToOpenExportedFile(fileName);
}

bool TReportWindows::SelectStation(const QString& title,
                                   const QString& purpose,
                                   const std::vector<TOSCEStation*>& stations,
                                   int& option)
{
    return PickStation(Parent(), title, purpose, stations, option);
}

bool TReportWindows::SelectStationAndTitle(const QString& title,
                                           const QString& purpose,
                                           const std::vector<TOSCEStation*>& stations,
                                           int& option,
                                           QString& reportTitle)
{
    return PickStation(Parent(), title, purpose, stations, option, &reportTitle);
}

// The answer is copied back only after OK, so Cancel leaves the caller's value as it was.
bool TReportWindows::SelectExaminer(const QString& title, const QString& purpose, bool& current)
{
    TfrmSelectExaminer dialog(Parent());
    dialog.SetPurpose(purpose);
    dialog.fTitle = title;
    dialog.fCurrent = current;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    current = dialog.fCurrent;
    return true;
}

bool TReportWindows::SelectMissingPapers(TMissingPapersChoice& choice)
{
    TfrmMissingPapers dialog(Parent());
    dialog.fChoice = choice;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    choice = dialog.fChoice;
    return true;
}

bool TReportWindows::ChooseBankQuestions(TBankStatsChoice& choice)
{
    TfrmExamSave dialog(Parent());
    dialog.SetChoice(&choice);
    return dialog.exec() == QDialog::Accepted;
}
