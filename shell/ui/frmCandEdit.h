#pragma once

#include <array>
#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "shell/CandidateRow.h"

namespace Ui
{
    class frmCandEdit;
}

class QCheckBox;
class TCandidate;
class TLock;
class TOSCE;

// The dialog in which one candidate or examiner is added or edited: the current row of the candidate or examiner
// table changes in place (reference shown only, printed flag, number, and the optional name, centre, session,
// circuit, start station and date, each with a box that says whether the row uses it at all) and, for candidates,
// the values of the client definition's extra fields. OK posts the row after the checks; Cancel drops the changes,
// and a row the caller appended for Add goes with them. An existing row is edited under the caller's lock: OK stores
// only while that lock is still the editor's own, and otherwise says so and stores nothing.
class TfrmCandEdit final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCandEdit)

public:
    explicit TfrmCandEdit(QWidget* parent = nullptr);
    ~TfrmCandEdit() override;

    // The person edited (not owned): its table's current row is the row shown. Set the form read-only before.
    TCandidate* Candidate() const;
    void SetCandidate(TCandidate* candidate);
    // The examination (not owned), whose stations are the start stations offered.
    TOSCE* Exam() const;
    void SetExam(TOSCE* exam);
    bool Examiners() const;
    void SetExaminers(bool examiners);
    // The row was appended for Add.
    bool NewCandidate() const;
    void SetNewCandidate(bool value);
    // The lock the row is edited under (not owned; none for a new row).
    void SetLock(TLock* lock);

    QString GetHashSuffix(QWidget* control) const override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TOptionalControl
    {
        QCheckBox* Box = nullptr;
        QWidget* Control = nullptr;
    };

    void ShowCandidate();
    void SetupOptionalField(TCandidateRow::TField field);
    void BindDataSet();
    void ApplyCaptions();
    void ReadRow();
    void ShowExtraFields();
    QStringList ExtraValues() const;
    void CheckedChanged(TCandidateRow::TField field);
    void OKClicked();
    // Posts the row, in one transaction with the check that the editor's lock is still its own. False, with nothing
    // stored and the user told, when it is not.
    bool PostUnderLock(const QStringList& values);
    // The label or box that names a field in messages.
    QString Caption(TCandidateRow::TField field) const;
    QWidget* Control(TCandidateRow::TField field) const;

    std::unique_ptr<Ui::frmCandEdit> FUi;
    std::array<TOptionalControl, TCandidateRow::cfCount> FOptional {};
    TCandidateRow FRow;
    TCandidate* FCandidate = nullptr;
    TOSCE* FExam = nullptr;
    TLock* FLock = nullptr;
    bool FExaminers = false;
    bool FNewCandidate = false;
    bool FReading = false;
    // The number as the row held it when shown: an edit that keeps it is not asked about again.
    QString FNumberShown;
};
