#pragma once

#include <memory>

#include <QDateTime>

#include "foundation/ui/frmBaseDialog.h"
#include "model/ModelDefs.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;
class TClientDef;
class TSheetDef;
class TfraButtons;
class TtwDataset;

// Asks for the number, name, date, style, sheet type and examination type of a new examination, or of one
// imported from a bank. The number proposed is the next free one; OK refuses a missing sheet or examination type,
// a number that is not positive and, unless importing, a number in use (a deleted examination of that number may be
// reinstated instead, which closes the dialog with Cancel). On OK the chosen definitions are copied into SheetDef
// and ClientDef, the examination type completed with the sheet type's areas it lacks.
class TfrmExamNew final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExamNew)

public:
    explicit TfrmExamNew(QWidget* parent = nullptr);
    ~TfrmExamNew() override;

    // 0: the next free number is proposed when the dialog is shown.
    int Number() const;
    void SetNumber(int value);
    QString Title() const;
    void SetTitle(const QString& value);
    // Invalid: today.
    QDateTime ExamDate() const;
    void SetExamDate(const QDateTime& value);
    // osNone: osOSCE.
    TOSCEStyle Style() const;
    void SetStyle(TOSCEStyle value);
    // The descriptions of the entries to select.
    void SetSheetName(const QString& value);
    void SetClientName(const QString& value);
    QString Folder() const;
    void SetFolder(const QString& value);
    // The examination rows (not owned) in which a number is looked up.
    void SetExamTable(TtwDataset* table);
    void SetImporting(bool value);
    void SetCanChangeStyle(bool value);
    // Owned by the dialog.
    TSheetDef& SheetDef() const;
    TClientDef& ClientDef() const;
    // The style of the selected entry; osNone when none is selected.
    TOSCEStyle SelectedStyle() const;
    QString DefaultScore() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StyleChanged();
    void OKClicked();
    // Shows the error with Retry and Cancel; Retry focuses the control (when it can take the focus), Cancel closes
    // the dialog.
    void Refuse(const QString& text, QWidget* focus);
    QString ExamLabel() const;

    int FNumber = 0;
    QString FTitle;
    QDateTime FExamDate;
    TOSCEStyle FStyle = osNone;
    QString FSheetName;
    QString FClientName;
    QString FFolder;
    TtwDataset* FExamTable = nullptr;
    bool FImporting = false;
    bool FCanChangeStyle = true;
    std::unique_ptr<TSheetDef> FSheetDef;
    std::unique_ptr<TClientDef> FClientDef;

    QLabel* lblNumber;
    QLineEdit* edtNumber;
    QLabel* lblName;
    QLineEdit* edtName;
    QLabel* lblDate;
    QDateEdit* dtpDate;
    QLabel* lblStyle;
    QComboBox* cbxStyle;
    QComboBox* cbxSheet;
    QLabel* lblClient;
    QComboBox* cbxClient;
    QWidget* pnlScore;
    QLineEdit* edtScore;
    TfraButtons* fraButtons;
};
