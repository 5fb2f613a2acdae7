/*
 * Fills a dialog from a caller's score selection and writes the choice back into the same object
 * on OK. The options set beforehand decide which controls appear, and some of them also need the
 * session's enhanced scoring. Prepare runs at each showing, so the three setters have to be called
 * before it. AcceptDialog then reads the controls, treating the hidden ones by rules of their own.
 */
#include "reporting/ui/frmScoreSelect.h"

#include <QListWidgetItem>

#include "model/Globals.h"
#include "ui_frmScoreSelect.h"

namespace
{
    // Each list item carries its axis under this role, because the row of an axis changes with the
    // options offered.
    constexpr int AxisRole = Qt::UserRole;

    void CheckEssential(QRadioButton* ignore, QRadioButton* consider, TEssential value)
    {
        (value == esConsider ? consider : ignore)->setChecked(true);
    }
} // namespace

TfrmScoreSelect::TfrmScoreSelect(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmScoreSelect>())
{
    FUi->setupUi(this);
    connect(FUi->btnButtons, &QDialogButtonBox::accepted, this, &TfrmScoreSelect::accept);
    connect(FUi->btnButtons, &QDialogButtonBox::rejected, this, &TfrmScoreSelect::reject);
    connect(FUi->lbScoreAxis, &QListWidget::itemDoubleClicked, this, &TfrmScoreSelect::accept);
}

TfrmScoreSelect::~TfrmScoreSelect() = default;

void TfrmScoreSelect::SetOSCE(TOSCE* osce)
{
    fOSCE = osce;
}

void TfrmScoreSelect::SetOptions(TScoreSelectionOptions options)
{
    fOptions = options;
}

void TfrmScoreSelect::SetScoreSelection(TScoreSelection* selection)
{
    // The pointer is kept, not a copy, so the selection must outlive the dialog's use. With null
    // the dialog still shows, but OK stores nothing.
    fScoreSelection = selection;
}

void TfrmScoreSelect::showEvent(QShowEvent* event)
{
    // The controls are reloaded at every showing, so edits dropped by Cancel do not come back.
    Prepare();
    TfrmBaseDialog::showEvent(event);
}

void TfrmScoreSelect::Prepare()
{
    const TGlobals& session = Globals();
    const bool enhanced = session.Options().EnhancedScoring;
    FUi->lbScoreAxis->setVisible(fOptions.Contains(ssoShowScore));
    FUi->rgHistogram->setVisible(fOptions.Contains(ssoShowCardinal) && fOptions.Contains(ssoHistogram));
    FUi->gbEssentials->setVisible(enhanced && fOptions.Contains(ssoShowEssentials));
    FUi->cbOnlyPassed->setVisible(enhanced && fOptions.Contains(ssoShowScoreQuestionsPassed));
    FUi->cbIndividualExaminer->setVisible(fOptions.Contains(ssoShowIndividualExaminer));
    FillAxisList(enhanced);

    // The labels come from the examination's settings in the singular; the plural is made by
    // adding an "s".
    FUi->cbIncludeTest->setText(QStringLiteral("Include ") + session.ExamSettings().MarkerLabel + QLatin1Char(' ')
                                + session.ExamSettings().StationLabel + QLatin1Char('s'));
    FUi->cbIndividualExaminer->setText(QStringLiteral("Show scores for individual ")
                                       + session.ExamSettings().ExaminerLabel + QLatin1Char('s'));
    FUi->cbOnlyPassed->setText(QStringLiteral("Only Score ") + session.ExamSettings().QuestionLabel
                               + QStringLiteral("s &Passed"));
    FUi->rgHistogram->setTitle(session.ExamSettings().StationLabel + QStringLiteral(" Analysis Histograms X-Axis"));
    FUi->rgNegative->setTitle(QStringLiteral("Essential Negative ") + session.ExamSettings().ItemLabel
                              + QLatin1Char('s'));
    FUi->rgPositive->setTitle(QStringLiteral("Essential Positive ") + session.ExamSettings().ItemLabel
                              + QLatin1Char('s'));
    if (fScoreSelection) {
        FUi->cbIncludeTest->setChecked(fScoreSelection->fIncludeTest);
        FUi->cbIndividualExaminer->setChecked(fScoreSelection->fIndividualExaminer);
        FUi->cbOnlyPassed->setChecked(fScoreSelection->fOnlyPassed);
        (fScoreSelection->fCardinal ? FUi->rbCardinal : FUi->rbActual)->setChecked(true);
        CheckEssential(FUi->rbNegativeIgnore, FUi->rbNegativeConsider, fScoreSelection->fEssNegative);
        CheckEssential(FUi->rbPositiveIgnore, FUi->rbPositiveConsider, fScoreSelection->fEssPositive);
    }
    // Hidden groups take no room: the dialog fits what it shows.
    adjustSize();
}

// Builds the entries first and then the list, so that the row to select can be found while adding.
// With ssoShowWeighted the rows are raw, percentage, capped and capped percentage; with
// ssoShowOnlyPercent as well, only percentage and capped percentage remain, and row 1 is another
// axis than before.
void TfrmScoreSelect::FillAxisList(bool enhanced)
{
    const bool onlyPercent = fOptions.Contains(ssoShowOnlyPercent);
    QList<QPair<QString, TScoreAxis>> entries;
    if (!onlyPercent) {
        entries.append({QStringLiteral("Raw Score"), saRaw});
    }
    entries.append({QStringLiteral("Percentage Score"), saPercent});
    if (fOptions.Contains(ssoShowWeighted)) {
        if (!onlyPercent) {
            entries.append({QStringLiteral("Capped Score"), saCapped});
        }
        entries.append({QStringLiteral("Capped Percentage Score"), saCappedPercent});
    }
    if (enhanced && !onlyPercent && fOptions.Contains(ssoShowCountQuestionsPassed)) {
        entries.append(
            {QStringLiteral("Count of ") + Globals().ExamSettings().QuestionLabel + QStringLiteral("s Passed"),
             saCount});
    }

    QListWidget* list = FUi->lbScoreAxis;
    list->clear();
    // Row 0 stays selected when the stored axis is not among the entries; OK then replaces the
    // stored axis with that of the first row.
    int selected = 0;
    for (const auto& [caption, axis] : entries) {
        auto* item = new QListWidgetItem(caption, list);
        item->setData(AxisRole, static_cast<int>(axis));
        if (fScoreSelection && axis == fScoreSelection->fScoreAxis) {
            selected = list->count() - 1;
        }
    }
    list->setCurrentRow(selected);
}

void TfrmScoreSelect::AcceptDialog()
{
    if (fScoreSelection) {
        TScoreSelection& selection = *fScoreSelection;
        // isHidden asks for the list's own state, while isVisible would also be false whenever the
        // dialog itself is off the screen. A hidden list leaves the stored axis as it was.
        if (!FUi->lbScoreAxis->isHidden() && FUi->lbScoreAxis->currentItem()) {
            selection.fScoreAxis = static_cast<TScoreAxis>(FUi->lbScoreAxis->currentItem()->data(AxisRole).toInt());
        }
        // Not offered means off: a hidden box stores false even if the selection came in with
        // true.
        selection.fOnlyPassed = !FUi->cbOnlyPassed->isHidden() && FUi->cbOnlyPassed->isChecked();
        // These three are stored whether shown or not; a hidden control still holds what Prepare
        // loaded from the selection, so its value survives.
        selection.fIncludeTest = FUi->cbIncludeTest->isChecked();
        selection.fIndividualExaminer = FUi->cbIndividualExaminer->isChecked();
        selection.fCardinal = FUi->rbCardinal->isChecked();
        const bool essentials = !FUi->gbEssentials->isHidden();
        // With the essentials group hidden both responses are reset to esIgnore, whatever the
        // radio buttons hold.
        selection.fEssNegative = essentials && FUi->rbNegativeConsider->isChecked() ? esConsider : esIgnore;
        selection.fEssPositive = essentials && FUi->rbPositiveConsider->isChecked() ? esConsider : esIgnore;
    }
    TfrmBaseDialog::AcceptDialog();
}
