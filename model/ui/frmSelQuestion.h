#pragma once

#include <memory>

#include "foundation/ui/frmBaseSizeableDialog.h"
#include "model/ModelSets.h"

namespace Ui
{
    class frmSelQuestion;
}

class TDatasetTableModel;
class TtwQuery;

// "Select Question": the active questions of one bank of a bank database, optionally only those of some styles;
// OK (or a double click) gives the number of the one chosen. Opened when a station is loaded from a bank and by
// the bank statistics.
class TfrmSelQuestion final : public TfrmBaseSizeableDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSelQuestion)

public:
    explicit TfrmSelQuestion(QWidget* parent = nullptr);
    ~TfrmSelQuestion() override;

    // Points the bank connection at the database of the data-link file (checking and upgrading its schema for the
    // product) and lists from it. Raises the bank connection's error when the database cannot be reached.
    void SetConnectionString(const QString& connectionString, const QString& productCode);
    QString ConnectionString() const;
    QString BankName() const;
    void SetBankName(const QString& name);
    QString QuestionLabel() const;
    void SetQuestionLabel(const QString& label);
    // The styles listed; the empty set lists all.
    TQuestionStyles Styles() const;
    void SetStyles(TQuestionStyles styles);
    // The number of the question chosen.
    int StationNo() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Lists the bank's questions on the bank connection; OK only with a question to choose.
    void OpenQuestions();
    void Choose();

    std::unique_ptr<Ui::frmSelQuestion> FUi;
    std::unique_ptr<TtwQuery> qryQuestions;
    TDatasetTableModel* FModel = nullptr;
    QString FBankName;
    QString FConnectionString;
    QString FQuestionLabel = QStringLiteral("Question");
    int FStationNo = -1;
    TQuestionStyles FStyles;
};
