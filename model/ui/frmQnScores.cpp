/*
 * Edits the scores of one item on the dialog's own fields. showEvent calls Prepare, which fills
 * the controls from the fields, and AcceptDialog writes them back once CheckScores has passed. The
 * grade grid differs from the boxes: it is handed the addresses of the two grade lists. The topic
 * list stays the caller's and must remain valid while the dialog is in use.
 */
#include "model/ui/frmQnScores.h"

#include "foundation/NumberFormat.h"
#include "model/TopicList.h"
#include "model/ui/ScoreChecks.h"
#include "model/ui/ScoreGridControl.h"
#include "ui_frmQnScores.h"

namespace
{
    QString ScoreText(float value)
    {
        // AcceptDialog reads the numbers back from these texts, so two decimals are also the
        // precision of what the caller gets.
        return FormatFloatText(value, 2, QString(), true);
    }

    // The box's number; 0 when it holds none.
    float BoxValue(const QLineEdit* edit)
    {
        return UserFloatNumber(edit->text()).value_or(0.0f);
    }
} // namespace

TfrmQnScores::TfrmQnScores(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmQnScores>())
{
    // Creates the controls; everything below works on them, so it has to come first.
    FUi->setupUi(this);
    FGrid = new TScoreGridControl(
        FUi->sgdScores, {QStringLiteral("Text"), QStringLiteral("Score"), 0.25f, false}, sgrCompleteRows);
    connect(FUi->btnAdd, &QPushButton::clicked, FGrid, &TScoreGridControl::Add);
    connect(FUi->btnEdit, &QPushButton::clicked, FGrid, &TScoreGridControl::Insert);
    connect(FUi->btnDelete, &QPushButton::clicked, FGrid, &TScoreGridControl::Delete);
    // The lowest and highest score are left out because they are shown only and not read back.
    for (QLineEdit* edit : {FUi->edtMaxScore, FUi->edtBonus, FUi->edtWeightedScore, FUi->edtPassMark}) {
        MakeScoreBox(edit);
    }
}

TfrmQnScores::~TfrmQnScores() = default;

float TfrmQnScores::MaxScore() const
{
    return fMaxScore;
}

void TfrmQnScores::SetMaxScore(float value)
{
    fMaxScore = value;
}

float TfrmQnScores::BonusMarks() const
{
    return fBonusMarks;
}

void TfrmQnScores::SetBonusMarks(float value)
{
    fBonusMarks = value;
}

float TfrmQnScores::Weighted() const
{
    return fWeighted;
}

void TfrmQnScores::SetWeighted(float value)
{
    fWeighted = value;
}

float TfrmQnScores::PassMark() const
{
    return fPassMark;
}

void TfrmQnScores::SetPassMark(float value)
{
    fPassMark = value;
}

float TfrmQnScores::LowestScore() const
{
    return fLowestScore;
}

void TfrmQnScores::SetLowestScore(float value)
{
    fLowestScore = value;
}

float TfrmQnScores::HighestScore() const
{
    return fHighestScore;
}

void TfrmQnScores::SetHighestScore(float value)
{
    fHighestScore = value;
}

const QStringList& TfrmQnScores::ScoreList() const
{
    return fScoreList;
}

void TfrmQnScores::SetScoreList(const QStringList& value)
{
    fScoreList = value;
}

const QStringList& TfrmQnScores::TextList() const
{
    return fTextList;
}

void TfrmQnScores::SetTextList(const QStringList& value)
{
    fTextList = value;
}

const TTopicList* TfrmQnScores::Topics() const
{
    return fTopics;
}

void TfrmQnScores::SetTopics(const TTopicList* value)
{
    fTopics = value;
}

int TfrmQnScores::Topic() const
{
    return fTopic;
}

void TfrmQnScores::SetTopic(int value)
{
    fTopic = value;
}

QString TfrmQnScores::TopicLabel() const
{
    return fTopicLabel;
}

void TfrmQnScores::SetTopicLabel(const QString& value)
{
    fTopicLabel = value;
}

QString TfrmQnScores::QuestionLabel() const
{
    return fQuestionLabel;
}

void TfrmQnScores::SetQuestionLabel(const QString& value)
{
    fQuestionLabel = value;
}

bool TfrmQnScores::QnTickBox() const
{
    return fQnTickBox;
}

void TfrmQnScores::SetQnTickBox(bool value)
{
    fQnTickBox = value;
}

bool TfrmQnScores::StnTickBox() const
{
    return fStnTickBox;
}

void TfrmQnScores::SetStnTickBox(bool value)
{
    fStnTickBox = value;
}

void TfrmQnScores::showEvent(QShowEvent* event)
{
    Prepare();
    TfrmBaseDialog::showEvent(event);
}

void TfrmQnScores::Prepare()
{
    FUi->lblTopic->setText(fTopicLabel);
    FUi->edtMaxScore->setText(ScoreText(fMaxScore));
    FUi->edtBonus->setText(ScoreText(fBonusMarks));
    FUi->edtWeightedScore->setText(ScoreText(fWeighted));
    FUi->edtPassMark->setText(ScoreText(fPassMark));
    FUi->edtLowest->setText(ScoreText(fLowestScore));
    FUi->edtHighest->setText(ScoreText(fHighestScore));

    // A missing list and an empty one are treated alike: the choice is hidden, and AcceptDialog
    // then leaves fTopic alone.
    const bool withTopics = fTopics != nullptr && fTopics->Count() > 0;
    FUi->lblTopic->setVisible(withTopics);
    FUi->cbxTopic->setVisible(withTopics);
    // Prepare runs at each show, so without this the topics would be added again.
    FUi->cbxTopic->clear();
    if (withTopics) {
        // The blank entry stands for no topic and moves every topic down by one.
        FUi->cbxTopic->addItem(QString());
        for (int i = 0; i < fTopics->Count(); ++i) {
            FUi->cbxTopic->addItem(fTopics->Strings(i));
        }
        // The third topic, index 2, selects entry 3. An index of -1 would give 0, the blank entry.
        FUi->cbxTopic->setCurrentIndex(fTopics->IndexOfTopic(fTopic) + 1);
    }

    // These are the copies the setters made, so work in the grid does not reach the caller's
    // lists.
    FGrid->Rows().SetLists(&fTextList, &fScoreList);

    FUi->chkTickBox->setVisible(fStnTickBox);
    FUi->chkTickBox->setChecked(fQnTickBox);
    FUi->chkTickBox->setText(QStringLiteral("Do not show Tick Boxes for this ") + fQuestionLabel);
}

bool TfrmQnScores::CheckScores()
{
    // The grid is checked only when the boxes have passed, so one complaint comes at a time.
    return ValidateScoreBoxes(this) && FGrid->CheckScores();
}

void TfrmQnScores::AcceptDialog()
{
    // A score pasted past the key filter is refused here too, in case OK was reached without leaving its box.
    if (!CheckScores()) {
        return;
    }
    fMaxScore = BoxValue(FUi->edtMaxScore);
    fBonusMarks = BoxValue(FUi->edtBonus);
    fWeighted = BoxValue(FUi->edtWeightedScore);
    fPassMark = BoxValue(FUi->edtPassMark);
    // The open cell is committed first so that it counts. The results of the next two calls are
    // dropped; they are made for their effect on the lists given in Prepare.
    FGrid->CommitEdit();
    FGrid->Rows().Text();
    FGrid->Rows().Score();
    // isHidden reports what Prepare set for this box, whereas isVisible would also depend on its
    // parents being shown.
    if (!FUi->cbxTopic->isHidden()) {
        const int index = FUi->cbxTopic->currentIndex();
        // Undoes the shift made in Prepare: entry 3 is topic index 2. The blank entry (0) and no
        // selection (-1) both give 0.
        fTopic = index > 0 ? fTopics->Objects(index - 1)->fNumber : 0;
    }
    // A hidden box counts as not ticked, so without station tick boxes the result is false even if
    // true was set before.
    fQnTickBox = !FUi->chkTickBox->isHidden() && FUi->chkTickBox->isChecked();
    TfrmBaseDialog::AcceptDialog();
}
