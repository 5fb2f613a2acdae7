#pragma once

#include <functional>
#include <memory>

#include "foundation/ui/frmBaseDialog.h"

namespace Ui
{
    class frmQuestionEdit;
}

class QAction;
class QLineEdit;
class QMenu;
class TOSCE;
class TOSCEStation;
class TtwDataset;

// "Station Properties": every setting of one station of an examination on seven pages: description, style and
// numbering, scores and pass mark (with the borderline-regression pass mark of the grade statistics), the item and
// response defaults, materials, comments and associated documents. It edits the caller's station in place on OK
// and writes nothing to the database; the caller decides whether it is read-only and saves.
class TfrmQuestionEdit final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmQuestionEdit)

public:
    // Picks a document to add, starting in a folder; empty when cancelled.
    using TDocumentPicker = std::function<QString(QWidget* parent, const QString& folder)>;

    explicit TfrmQuestionEdit(QWidget* parent = nullptr);
    ~TfrmQuestionEdit() override;

    // The station has no row yet.
    bool NewQuestion() const;
    void SetNewQuestion(bool value);
    // The examination and the station edited (neither owned).
    TOSCE* OSCE() const;
    void SetOSCE(TOSCE* osce);
    TOSCEStation* Question() const;
    void SetQuestion(TOSCEStation* station);
    // Kept for the caller.
    TtwDataset* QuestionTable() const;
    void SetQuestionTable(TtwDataset* table);
    void SetDocumentPicker(TDocumentPicker picker);

    void SetFormReadOnly(bool value) override;
    QString GetHashSuffix(QWidget* control) const override;

    // The commands of the Comments page, and the document list.
    QAction* OpenDocumentAction() const;
    QAction* PrintDocumentAction() const;
    QAction* NewDocumentAction() const;
    QAction* RemoveDocumentAction() const;

protected:
    void showEvent(QShowEvent* event) override;
    void HandleReadOnlyComponent(QObject* component, bool readOnly, bool& handled) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowQuestion();
    void ShowCaptions();
    void PageChanged();
    void UpdateDocumentActions();
    void OKClicked();
    // Stores the controls into the station, in the order the station's setters expect.
    void StoreQuestion();
    void CalculatePassMark();
    // Hands the selected document to the desktop with the verb; refuses a missing file or a program.
    void RunDocument(const QString& verb);
    void AddDocument();
    void RemoveDocument();

    std::unique_ptr<Ui::frmQuestionEdit> FUi;
    QAction* actOpenDocument = nullptr;
    QAction* actPrintDocument = nullptr;
    QAction* actNewDocument = nullptr;
    QAction* actRemoveDocument = nullptr;
    QMenu* FDocumentMenu = nullptr;
    TDocumentPicker FDocumentPicker;
    bool fNewQuestion = false;
    TOSCE* fOSCE = nullptr;
    TOSCEStation* fQuestion = nullptr;
    TtwDataset* fQuestionTable = nullptr;
};
