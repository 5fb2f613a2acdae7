/*
 * Edits the score settings of one response directly in the caller's object. showEvent calls
 * Prepare, which fills the controls, has the station's scores calculated and binds the grid. While
 * the dialog is open, a new kind, group or initial score goes into the response at once and
 * Refresh recalculates; OK validates, stores every control and runs the optional label check. The
 * response and the station detail must be set before the dialog is shown and stay alive while it
 * is used. A caller that may need the earlier values has to keep them itself.
 */
#include "model/ui/frmRespScores.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <QAbstractButton>
#include <QMessageBox>

#include "foundation/NumberFormat.h"
#include "foundation/ui/ControlHelpers.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/NumberBoxes.h"
#include "foundation/ui/fraButtons.h"
#include "model/CustomOSCEItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/LabelFit.h"
#include "model/OSCEStationDetail.h"
#include "model/ui/PrintBoxes.h"
#include "model/ui/ScoreChecks.h"
#include "model/ui/ScoreGridControl.h"
#include "ui_frmRespScores.h"

namespace
{
    constexpr int ResponseScoreDecimals = 4;
    // The box size keeps at least this width when its label grows; below it the label takes its short form.
    constexpr int MinBoxSizeWidth = 41;

    QString NumberText(float value)
    {
        return FormatFloatText(value, ResponseScoreDecimals);
    }

    // Empty when the text is not a number, so that InitialScoreLeft can tell this from 0; Store
    // turns it into 0.
    std::optional<float> BoxNumber(const QLineEdit* edit)
    {
        return UserFloatNumber(edit->text());
    }

    // Whole texts compared ignoring case.
    bool SameTexts(const QStringList& a, const QStringList& b)
    {
        // Order and number of entries count, case does not: "Yes", "No" equals "yes", "no" but not
        // "No", "Yes". An empty list equals a list with one empty text, since both join to an
        // empty string.
        return a.join(QLatin1Char('\n')).compare(b.join(QLatin1Char('\n')), Qt::CaseInsensitive) == 0;
    }

    // True while the response still carries the given default scale unchanged, in texts and scores
    // alike. KindOrGroupChanged uses it to tell a default, which it may replace, from a scale the
    // user has edited.
    bool HasScale(const TCustomOSCEResponse& response, const QStringList& texts, const QStringList& scores)
    {
        return SameTexts(response.fTextList, texts) && SameTexts(response.fScoreList, scores);
    }

    // Labels that print alike, or too long for their boxes on the sheet: kept only when the user says so. Labels
    // that print alike come first: an examiner cannot tell their boxes apart.
    bool KeepLabelsAsTheyPrint(QWidget* parent, const TLabelFit& fit)
    {
        // Nothing to report, so the dialog closes without a question.
        if (fit.DoNotFit.isEmpty() && fit.PrintAlike.isEmpty()) {
            return true;
        }
        QStringList parts;
        if (!fit.PrintAlike.isEmpty()) {
            QStringList alike;
            for (const TLabelsAlike& labels : fit.PrintAlike) {
                alike.append(DescribeLabelsAlike(labels));
            }
            parts.append(QStringLiteral("These labels print alike on the sheet, so that an examiner cannot tell their "
                                        "boxes apart:\n\n")
                         + alike.join(u'\n'));
        }
        if (!fit.DoNotFit.isEmpty()) {
            QStringList quoted;
            for (const QString& label : fit.DoNotFit) {
                quoted.append(u'"' + label + u'"');
            }
            parts.append((fit.DoNotFit.size() == 1 ? QStringLiteral("This label does not fit whole in its box")
                                                   : QStringLiteral("These labels do not fit whole in their boxes"))
                         + QStringLiteral(" on the sheet, even in the smallest legible size and broken with hyphens, "
                                          "and would print only as far as the box goes:\n\n")
                         + quoted.join(u'\n'));
        }
        // Only the captions change; the answer is still reported as Yes or No.
        const auto captions = [](QMessageBox& box) {
            box.button(QMessageBox::Yes)->setText(QStringLiteral("Keep Anyway"));
            box.button(QMessageBox::No)->setText(QStringLiteral("Go Back"));
        };
        // When both problems occur, the question and the title follow the labels that print alike,
        // in line with the order of the parts.
        const QString question = fit.PrintAlike.isEmpty()
                                     ? QStringLiteral("Keep them anyway, or go back and shorten them?")
                                     : QStringLiteral("Keep them anyway, or go back and word them apart?");
        // Only Yes keeps the labels; any other answer counts as going back.
        return TMessageBox::Show(parent,
                                 QMessageBox::Warning,
                                 fit.PrintAlike.isEmpty() ? QStringLiteral("Labels That Do Not Fit")
                                                          : QStringLiteral("Labels That Print Alike"),
                                 parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") + question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No,
                                 captions)
               == QMessageBox::Yes;
    }
} // namespace

TfrmRespScores::TfrmRespScores(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmRespScores>())
{
    FUi->setupUi(this);
    // Both widths are taken before SetCaptions changes the label and fixes the spin box, because
    // BoxSizeWidth measures growth against them. The ampersand only marks the mnemonic and takes
    // no room, so it is not measured.
    FDesignLabelWidth = GetTextWidth(FUi->lblBoxSize->text().remove(QLatin1Char('&')), FUi->lblBoxSize->font());
    FDesignBoxSizeWidth = FUi->speBoxSize->sizeHint().width();
    FGrid = new TScoreGridControl(
        FUi->sgdScores, {QStringLiteral("Text"), QStringLiteral("Score"), 0.25f, true}, sgrFillIn);
    FPrintBoxes = new TPrintBoxes(FUi->chkPrint, FUi->chkPrintScore, FUi->chkFirstOnly);
    connect(FUi->btnAdd, &QPushButton::clicked, FGrid, &TScoreGridControl::Add);
    connect(FUi->btnInsert, &QPushButton::clicked, FGrid, &TScoreGridControl::Insert);
    connect(FUi->btnDelete, &QPushButton::clicked, FGrid, &TScoreGridControl::Delete);
    MakeNumberBox(FUi->edtInitial);
    MakeNumberBox(FUi->edtThreshold);
    // The scores are recalculated when the box is left, not at each key, so half-typed numbers are
    // not used.
    OnFocusLeft(FUi->edtInitial, [this] { InitialScoreLeft(); });
    // Taking the last mark applies only where several are allowed. toggled fires only when the
    // state changes, so SetEnabling sets chkOnlyLast as well, for the case where Prepare leaves
    // chkSingle as it was.
    connect(FUi->chkSingle, &QCheckBox::toggled, this, [this](bool single) {
        FUi->chkOnlyLast->setEnabled(!fReadOnly && !single);
    });
    // Grade and double exclude each other, though both may be off. clicked comes only from the
    // user, so neither clearing the other box nor filling the boxes in Prepare runs these
    // handlers.
    connect(FUi->chkGrade, &QCheckBox::clicked, this, [this] {
        FUi->chkDouble->setChecked(false);
        KindOrGroupChanged();
    });
    connect(FUi->chkDouble, &QCheckBox::clicked, this, [this] {
        FUi->chkGrade->setChecked(false);
        KindOrGroupChanged();
    });
    // activated is emitted for the user's choice only, so refilling the list in Prepare does not
    // count as a change. It also comes when the same entry is chosen again, which
    // KindOrGroupChanged ignores.
    connect(FUi->cbxRespGroup, &QComboBox::activated, this, &TfrmRespScores::KindOrGroupChanged);
}

TfrmRespScores::~TfrmRespScores() = default;

TCustomOSCEResponse* TfrmRespScores::Response() const
{
    return fResponse;
}

void TfrmRespScores::SetResponse(TCustomOSCEResponse* value)
{
    fResponse = value;
}

TOSCEStationDetail* TfrmRespScores::StationDetail() const
{
    return fStationDetail;
}

void TfrmRespScores::SetStationDetail(TOSCEStationDetail* value)
{
    fStationDetail = value;
}

const TCustomItemList<TCustomOSCEItem>* TfrmRespScores::StationItems() const
{
    return fStationItems;
}

void TfrmRespScores::SetStationItems(const TCustomItemList<TCustomOSCEItem>* value)
{
    fStationItems = value;
}

bool TfrmRespScores::Special() const
{
    return fSpecial;
}

void TfrmRespScores::SetSpecial(bool value)
{
    fSpecial = value;
}

bool TfrmRespScores::PrePrinted() const
{
    return fPrePrinted;
}

void TfrmRespScores::SetPrePrinted(bool value)
{
    fPrePrinted = value;
}

bool TfrmRespScores::ReadOnly() const
{
    return fReadOnly;
}

void TfrmRespScores::SetReadOnly(bool value)
{
    fReadOnly = value;
}

bool TfrmRespScores::EnhancedScoring() const
{
    return fEnhancedScoring;
}

void TfrmRespScores::SetEnhancedScoring(bool value)
{
    fEnhancedScoring = value;
}

QString TfrmRespScores::ItemLabel() const
{
    return fItemLabel;
}

void TfrmRespScores::SetItemLabel(const QString& value)
{
    fItemLabel = value;
}

QString TfrmRespScores::StationLabel() const
{
    return fStationLabel;
}

void TfrmRespScores::SetStationLabel(const QString& value)
{
    fStationLabel = value;
}

void TfrmRespScores::showEvent(QShowEvent* event)
{
    Prepare();
    TfrmBaseDialog::showEvent(event);
}

// A failure is shown and ends here, so Refresh goes on and binds the grid with the scores the
// response then holds.
void TfrmRespScores::CalculateResponseScores()
{
    // Only the calculation needs the station's items. Without them the dialog still works, but no
    // scores are recalculated.
    if (fStationDetail == nullptr || fStationItems == nullptr) {
        return;
    }
    // Groups whose proportions are not numbers stop the share-out; the dialog still shows the response.
    try {
        fStationDetail->CalculateResponseScores(*fStationItems);
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void TfrmRespScores::Prepare()
{
    // Without a response or a station the controls keep the state they had.
    if (fResponse == nullptr || fStationDetail == nullptr) {
        return;
    }
    const TCustomOSCEResponse& response = *fResponse;
    FPrintBoxes->SetPrintText(response.fPrintText);
    FPrintBoxes->SetPrintScore(response.fPrintScore);
    FPrintBoxes->SetFirstOnly(response.fPrintFirstOnly);
    FUi->speBoxSize->setValue(response.fBoxSize);
    FUi->chkSingle->setChecked(!response.fMultiMark);
    FUi->chkOnlyLast->setChecked(response.fTakeLast);
    FUi->edtInitial->setText(NumberText(response.fInitialScore));

    FUi->cbxRespGroup->clear();
    // The blank entry is group 0, so fImportance is the list index itself: group 1 is the first
    // text of fImportanceText.
    FUi->cbxRespGroup->addItem(QString());
    FUi->cbxRespGroup->addItems(fStationDetail->ScoreDetail().fImportanceText);
    // A group beyond the list selects nothing: with three groups the count is 4, so group 5 gives
    // -1. SelectedGroup reads that as 0, and Store then saves 0.
    FUi->cbxRespGroup->setCurrentIndex(response.fImportance < FUi->cbxRespGroup->count() ? response.fImportance : -1);

    // The fields below are filled whether or not the panel shows, because Store writes them all
    // back.
    FUi->pnlEnhancedScoring->setVisible(fEnhancedScoring);
    FUi->edtThreshold->setText(NumberText(response.fThreshold));
    FUi->chkPositive->setChecked(response.fEssentialPositive);
    FUi->chkNegative->setChecked(response.fEssentialNegative);
    FUi->chkScoringDisabled->setChecked(!response.ScoringEnabled());

    FUi->chkGrade->setChecked(response.fKind == rtGrade);
    // Set here only, so when the user ticks grade instead, the double box stays visible and can be
    // chosen again.
    FUi->chkDouble->setVisible(response.fKind == rtDouble);
    FUi->chkDouble->setChecked(response.fKind == rtDouble);

    // Must follow the kind boxes, since it reads chkGrade, and the print boxes, since it may
    // change them for a grade.
    Refresh();
    SetCaptions();
    SetEnabling();
}

void TfrmRespScores::SetCaptions()
{
    const QString& item = fItemLabel;
    const QString& station = fStationLabel;
    FUi->lblRespGroup->setText(item + QStringLiteral(" Group"));
    FUi->lblScoring->setText(item + QStringLiteral(" &Scoring"));
    FUi->chkPositive->setText(QStringLiteral("Essential &Positive ") + item);
    FUi->chkNegative->setText(QStringLiteral("Essential &Negative ") + item);
    FUi->chkScoringDisabled->setText(QStringLiteral("Do not score this ") + item);
    FUi->chkGrade->setText(QStringLiteral("to mark an Overall Grade for this ") + station);
    FUi->chkDouble->setText(QStringLiteral("to mark the Alternate ") + station + QStringLiteral(" in a Double ")
                            + station);

    // The label grows into the box size's room: the spin box keeps its right edge and narrows by what the label
    // gains over its design text; below its least width the label takes its short form instead.
    QString caption = item + QStringLiteral(" &Box Size");
    // The short caption is used without a further test of its width.
    if (BoxSizeWidth(caption) < MinBoxSizeWidth) {
        caption = QStringLiteral("&Box Size");
    }
    FUi->lblBoxSize->setText(caption);
    // Computed from the caption finally chosen, so that label and spin box together keep their
    // design width.
    FUi->speBoxSize->setFixedWidth(BoxSizeWidth(caption));
}

// Gives the spin box width that goes with a caption. If the design width were 60, a caption 15
// wider than the design text would leave 45 and be kept; one 25 wider would leave 35, below the
// minimum of 41, and be replaced. A caption narrower than the design text makes the growth
// negative and the spin box wider.
int TfrmRespScores::BoxSizeWidth(const QString& caption) const
{
    const QFont font = FUi->lblBoxSize->font();
    const int growth = GetTextWidth(QString(caption).remove(QLatin1Char('&')), font) - FDesignLabelWidth;
    return FDesignBoxSizeWidth - growth;
}

void TfrmRespScores::SetEnabling()
{
    const bool r = fReadOnly;
    const bool p = fPrePrinted;
    const bool x = fSpecial;
    // Disabling a Qt widget disables its children too, whatever is set for them one by one.
    FUi->pnlResponse->setEnabled(!r);
    // The list type is spelled out because the controls are of different classes, from which plain
    // braces cannot deduce a type. The loop over chkPositive and its neighbours does without, as
    // they share one class.
    for (QWidget* control : std::initializer_list<QWidget*> {FUi->sgdScores, FUi->chkGrade, FUi->chkDouble}) {
        control->setEnabled(!p && !r);
    }
    FUi->chkFirstOnly->setEnabled(FUi->chkPrint->isChecked() && !r);
    for (QWidget* control : std::initializer_list<QWidget*> {FUi->chkSingle,
                                                             FUi->lblInitial,
                                                             FUi->edtInitial,
                                                             FUi->lblThreshold,
                                                             FUi->edtThreshold,
                                                             FUi->lblRespGroup,
                                                             FUi->cbxRespGroup}) {
        control->setEnabled(!x && !r);
    }
    for (QWidget* control : {FUi->chkPositive, FUi->chkNegative, FUi->chkScoringDisabled}) {
        control->setEnabled(!r);
    }
    for (QWidget* control : std::initializer_list<QWidget*> {FUi->lblBoxSize, FUi->lblRows, FUi->speBoxSize}) {
        control->setEnabled(!p && !x && !r);
    }
    FUi->pnlButtons->setVisible(!x);
    FUi->pnlButtons->setEnabled(!p && !x && !r);
    FUi->chkOnlyLast->setEnabled(!r && !FUi->chkSingle->isChecked());
    // When read-only, the button that remains is Cancel under another caption, so closing the
    // dialog with it does not store the controls.
    FUi->fraButtons->btnOK->setVisible(!r);
    FUi->fraButtons->btnCancel->setText(r ? QStringLiteral("&Close") : QStringLiteral("&Cancel"));
}

// Has no null test of its own: Prepare, KindOrGroupChanged and InitialScoreLeft check the response
// and the station before they call it.
void TfrmRespScores::Refresh()
{
    // Comes before SetLists so that the grid is loaded with the new scores.
    CalculateResponseScores();
    if (FUi->chkGrade->isChecked()) {
        // For a grade the station's setting can add a tick but not remove one: response off and
        // station on shows on, and response on and station off stays on. The response itself takes
        // this over only in Store.
        FPrintBoxes->SetPrintText(fResponse->fPrintText || fStationDetail->ScoreDetail().PrintStation());
        FPrintBoxes->SetPrintScore(fResponse->fPrintScore || fStationDetail->ScoreDetail().PrintStationScore());
        FPrintBoxes->SetFirstOnly(fResponse->fPrintFirstOnly || fStationDetail->ScoreDetail().StationFirstOnly());
    }
    // The grid gets the response's own lists, not copies, and is bound anew after each
    // recalculation or change of scale.
    FGrid->Rows().SetLists(&fResponse->fTextList, &fResponse->fScoreList);
}

TResponseType TfrmRespScores::SelectedKind() const
{
    // Double is tested first and would win if both were ticked. With neither ticked, the kind
    // depends on whether the caller marked the response as special.
    if (FUi->chkDouble->isChecked()) {
        return rtDouble;
    }
    if (FUi->chkGrade->isChecked()) {
        return rtGrade;
    }
    return fSpecial ? rtSpecial : rtNormal;
}

int TfrmRespScores::SelectedGroup() const
{
    // No selection is -1 and counts as group 0, like the blank entry.
    return std::max(0, FUi->cbxRespGroup->currentIndex());
}

// Applies a new kind or group at once and swaps the default scale to suit the kind. A scale the
// user has edited is kept.
void TfrmRespScores::KindOrGroupChanged()
{
    if (fResponse == nullptr || fStationDetail == nullptr) {
        return;
    }
    const TResponseType kind = SelectedKind();
    const int group = SelectedGroup();
    TCustomOSCEResponse& response = *fResponse;
    // Ends here when nothing changed, such as when the same group was chosen again, and so avoids
    // a needless recalculation.
    if (group == response.fImportance && kind == response.fKind) {
        return;
    }
    const TOSCEStationDetail& station = *fStationDetail;
    const bool noText = response.fTextList.isEmpty();
    if (kind != rtGrade) {
        // A grade that still has the station's scale returns to the response scale when its kind
        // changes; with one text reworded it would keep its own. A response without texts takes
        // the default whatever scores it has.
        if (noText || HasScale(response, station.ScoreDetail().fStationText, station.ScoreDetail().fStationScore)) {
            response.fTextList = station.ScoreDetail().fResponseText;
            response.fScoreList = station.ScoreDetail().fResponseScore;
        }
    } else if (noText
               || HasScale(response, station.ScoreDetail().fResponseText, station.ScoreDetail().fResponseScore)) {
        response.fTextList = station.ScoreDetail().fStationText;
        response.fScoreList = station.ScoreDetail().fStationScore;
    }
    // Set before Refresh so that the recalculation works with the new values; the next call also
    // compares against them.
    response.fImportance = group;
    response.fKind = kind;
    Refresh();
}

void TfrmRespScores::InitialScoreLeft()
{
    const std::optional<float> value = BoxNumber(FUi->edtInitial);
    // Leaving the box untouched must not start a recalculation. The box shows the score as text
    // with limited decimals, so the values are compared with SameFloat rather than exactly.
    if (fResponse == nullptr || fStationDetail == nullptr || !value || SameFloat(*value, fResponse->fInitialScore)) {
        return;
    }
    // Stores every control, not just this score, because Refresh reloads the grid and, for a
    // grade, the print boxes from the response and would otherwise undo what was entered there.
    Store();
    Refresh();
}

// Expects a response: both callers test for null first.
void TfrmRespScores::Store()
{
    TCustomOSCEResponse& response = *fResponse;
    // Commits the open cell before the rows are read. The results of Text and Score are dropped;
    // the calls are made for their effect on the response's lists, which Refresh gave to the grid.
    FGrid->CommitEdit();
    FGrid->Rows().Text();
    FGrid->Rows().Score();
    response.fPrintText = FPrintBoxes->PrintText();
    response.fPrintScore = FPrintBoxes->PrintScore();
    response.fPrintFirstOnly = FPrintBoxes->FirstOnly();
    response.fBoxSize = FUi->speBoxSize->value();
    response.fMultiMark = !FUi->chkSingle->isChecked();
    response.fTakeLast = FUi->chkOnlyLast->isChecked();
    // A box without a number is stored as 0.
    response.fInitialScore = BoxNumber(FUi->edtInitial).value_or(0.0f);
    response.fThreshold = BoxNumber(FUi->edtThreshold).value_or(0.0f);
    response.fEssentialPositive = FUi->chkPositive->isChecked();
    response.fEssentialNegative = FUi->chkNegative->isChecked();
    response.fScoring = FUi->chkScoringDisabled->isChecked() ? orsDisabled : orsNormal;
    // KindOrGroupChanged has usually written both already; this also covers a group outside the
    // list, which becomes 0.
    response.fImportance = SelectedGroup();
    response.fKind = SelectedKind();
}

void TfrmRespScores::SetLabelCheck(TLabelCheck check)
{
    // May be empty; AcceptDialog then closes without looking at the labels.
    fLabelCheck = std::move(check);
}

void TfrmRespScores::AcceptDialog()
{
    // The tests run in this order and stop at the first that fails, leaving the dialog open and
    // the response without a new Store.
    if (fResponse == nullptr || !ValidateScoreBoxes(this) || !FGrid->CheckScores()) {
        return;
    }
    // Has to come before the label check, which looks at the response and not at the controls. If
    // the user then goes back, the response already holds the new values and the next OK stores
    // them again.
    Store();
    if (fLabelCheck && !KeepLabelsAsTheyPrint(this, fLabelCheck(*fResponse))) {
        return;
    }
    TfrmBaseDialog::AcceptDialog();
}
