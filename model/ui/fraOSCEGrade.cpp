/*
 * Edits two string lists side by side, as the columns of one grid. The setters pass the caller's
 * list pointers to the rows of the grid control, and the getters take them back from there, so the
 * frame itself holds no grade data.
 */
#include "model/ui/fraOSCEGrade.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/ui/TwStringGrid.h"
#include "model/ui/ScoreGridControl.h"

TfraOSCEGrade::TfraOSCEGrade(QWidget* parent)
    : QFrame(parent)
    , FLabel(new QLabel(QStringLiteral("Overall Grade"), this))
    , FGrid(new TTwStringGrid(this))
{
    setObjectName(QStringLiteral("fraOSCEGrade"));
    FLabel->setObjectName(QStringLiteral("lblGrade"));
    FGrid->setObjectName(QStringLiteral("sgdGrades"));
    FControl =
        new TScoreGridControl(FGrid, {QStringLiteral("Result"), QStringLiteral("Score"), 0.25f, false}, sgrFillIn);

    QVBoxLayout* buttons = NewGridButtons(FControl, this, {"btnAdd", "btnInsert", "btnDelete"});

    auto* layout = new QGridLayout(this);
    layout->addWidget(FLabel, 0, 0, 1, 2);
    layout->addWidget(FGrid, 1, 0);
    layout->addLayout(buttons, 1, 1);
    // The row of the grid and its buttons takes the spare height, so the caption above does not
    // grow.
    layout->setRowStretch(1, 1);
}

QLabel* TfraOSCEGrade::Label() const
{
    return FLabel;
}

TTwStringGrid* TfraOSCEGrade::Grid() const
{
    return FGrid;
}

QStringList* TfraOSCEGrade::GradeText()
{
    // Ends an edit still open in a cell first, so that the list includes what was typed last.
    FControl->CommitEdit();
    return FControl->Rows().Text();
}

void TfraOSCEGrade::SetGradeText(QStringList* list)
{
    FControl->Rows().SetText(list);
}

QStringList* TfraOSCEGrade::GradeScore()
{
    FControl->CommitEdit();
    return FControl->Rows().Score();
}

void TfraOSCEGrade::SetGradeScore(QStringList* list)
{
    FControl->Rows().SetScore(list);
}
