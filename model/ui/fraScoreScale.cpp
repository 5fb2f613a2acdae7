/*
 * Builds and runs the frame shared by the scales: a grid over two lists, and three print check
 * boxes. The lists pass through the rows of FControl and the print options through FPrintBoxes, so
 * the two parts can be loaded in either order. Derived frames supply the caption and control
 * names, and may then add controls through the layout or hide the print options.
 */
#include "model/ui/fraScoreScale.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/ui/TwStringGrid.h"
#include "model/ui/PrintBoxes.h"
#include "model/ui/ScoreGridControl.h"

namespace
{
    QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption)
    {
        auto* box = new QCheckBox(caption, parent);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    }
} // namespace

TfraScoreScale::TfraScoreScale(QWidget* parent, const TNames& names)
    : QFrame(parent)
    , FLayout(new QGridLayout(this))
    , FLabel(new QLabel(names.Caption, this))
    , FGrid(new TTwStringGrid(this))
    , FTextPrint(NewCheckBox(this, "chkTextPrint", QStringLiteral("Print Text on Sheet")))
    , FScorePrint(NewCheckBox(this, "chkScorePrint", QStringLiteral("Print Score on Sheet")))
    , FFirstOnly(NewCheckBox(this, "chkFirstOnly", QStringLiteral("Print First Character Only")))
{
    setFrameShape(QFrame::StyledPanel);
    FLabel->setObjectName(QString::fromLatin1(names.Label));
    FGrid->setObjectName(QString::fromLatin1(names.Grid));
    FControl = new TScoreGridControl(FGrid, {QStringLiteral("Text"), QStringLiteral("Score"), 0.25f, true}, sgrFillIn);
    // Made here, after the check boxes it works on; the print getters and setters below go through
    // it and do not touch the boxes directly.
    FPrintBoxes = new TPrintBoxes(FTextPrint, FScorePrint, FFirstOnly);

    QVBoxLayout* buttons = NewGridButtons(FControl, this, {names.Add, names.Insert, names.Delete});

    // Rows 0 to 4 are taken here, so a derived frame that adds at rowCount() gets row 5, below the
    // print options.
    FLayout->addWidget(FLabel, 0, 0, 1, 2);
    FLayout->addWidget(FGrid, 1, 0);
    FLayout->addLayout(buttons, 1, 1);
    FLayout->addWidget(FTextPrint, 2, 0, 1, 2);
    FLayout->addWidget(FFirstOnly, 3, 0, 1, 2);
    FLayout->addWidget(FScorePrint, 4, 0, 1, 2);
    FLayout->setRowStretch(1, 1);
}

QLabel* TfraScoreScale::Label() const
{
    return FLabel;
}

TTwStringGrid* TfraScoreScale::Grid() const
{
    return FGrid;
}

QGridLayout* TfraScoreScale::Layout() const
{
    return FLayout;
}

void TfraScoreScale::HidePrintOptions()
{
    for (QCheckBox* box : {FTextPrint, FScorePrint, FFirstOnly}) {
        // A hidden widget takes no room in a Qt layout, so the grid gains the space, while the box
        // keeps its checked state.
        box->hide();
    }
}

QStringList* TfraScoreScale::Text()
{
    // An edit still open in a cell is ended first, or the list could lack the last typing. This is
    // why reading the lists changes the frame and the getter is not const.
    FControl->CommitEdit();
    return FControl->Rows().Text();
}

void TfraScoreScale::SetText(QStringList* list)
{
    // The pointer itself is handed on, so the list has to outlive its use by this frame.
    FControl->Rows().SetText(list);
}

QStringList* TfraScoreScale::Score()
{
    // Committed here too, so that the scores do not depend on Text() having been called before.
    FControl->CommitEdit();
    return FControl->Rows().Score();
}

void TfraScoreScale::SetScore(QStringList* list)
{
    FControl->Rows().SetScore(list);
}

bool TfraScoreScale::PrintText() const
{
    return FPrintBoxes->PrintText();
}

void TfraScoreScale::SetPrintText(bool value)
{
    FPrintBoxes->SetPrintText(value);
}

bool TfraScoreScale::PrintScore() const
{
    return FPrintBoxes->PrintScore();
}

void TfraScoreScale::SetPrintScore(bool value)
{
    FPrintBoxes->SetPrintScore(value);
}

bool TfraScoreScale::FirstOnly() const
{
    return FPrintBoxes->FirstOnly();
}

void TfraScoreScale::SetFirstOnly(bool value)
{
    FPrintBoxes->SetFirstOnly(value);
}
