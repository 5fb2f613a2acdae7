#pragma once

#include "foundation/ui/frmBaseDialog.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class TfraButtons;

// Joins two examinations of the same structure into a new, third one: the number and name of the merged
// examination, the second examination picked from the list, and how its candidates and examiners join those of the
// first. OK checks the number and name, then the structure (the differences listed in the file viewer), and merges
// behind a progress window.
class TfrmExamMerge final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExamMerge)

public:
    explicit TfrmExamMerge(QWidget* parent = nullptr);

    // The first examination: its number and name.
    void SetExam1(int examNo, const QString& name);
    // The second, as Browse picks it (tests set it directly).
    void SetExam2(int examNo, const QString& name);
    int MergedNo() const;

    QLineEdit* edtExam1No;
    QLineEdit* edtExam1Name;
    QLineEdit* edtMergedNo;
    QLineEdit* edtMergedName;
    QLineEdit* edtExam2No;
    QLineEdit* edtExam2Name;
    QPushButton* btnBrowse;
    QButtonGroup* rgCandidates;
    QButtonGroup* rgExaminers;
    TfraButtons* fraButtons;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Browse();
    void OKClicked();
    // The merge behind the progress window; true when it completed.
    bool Merge();
    void Refuse(const QString& text, QLineEdit* focus);

    int FExam1 = 0;
    int FExam2 = 0;
    QString FName1;
    QString FName2;
};
