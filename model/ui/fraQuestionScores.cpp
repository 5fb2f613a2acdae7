/*
 * Shows three numbers as text and parses that text again on each read. No number is stored beside
 * the text, so a getter returns what the box shows, rounding included.
 */
#include "model/ui/fraQuestionScores.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "foundation/NumberFormat.h"
#include "model/ui/ScoreChecks.h"

namespace
{
    // Limits what survives writing and reading back: 33.33333 is shown as 33.3333 and is read as
    // that.
    constexpr int QuestionScoreDecimals = 4;

    float BoxValue(const QLineEdit* edit, float fallback)
    {
        // The fallback replaces only text that yields no number. A typed 0 is a number, so a
        // weight of 0 stays 0 and does not become 100.
        return UserFloatNumber(edit->text()).value_or(fallback);
    }
} // namespace

TfraQuestionScores::TfraQuestionScores(QWidget* parent)
    : QFrame(parent)
    , FMaxScore(new QLineEdit(this))
    , FWeightedScore(new QLineEdit(this))
    , FPassMark(new QLineEdit(this))
{
    setObjectName(QStringLiteral("fraQuestionScores"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QFormLayout(this);
    const auto addRow = [this,
                         layout](QLineEdit* edit, const char* editName, const char* labelName, const QString& caption) {
        edit->setObjectName(QString::fromLatin1(editName));
        MakeScoreBox(edit);
        auto* label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(labelName));
        // QFormLayout sets the buddy itself only when it is given the caption as a string; this
        // label is made by hand to carry an object name, so it needs the call.
        label->setBuddy(edit);
        layout->addRow(label, edit);
    };
    addRow(FMaxScore, "edtMaxScore", "lblMaxScore", QStringLiteral("Default Maximum Score"));
    addRow(FWeightedScore, "edtWeightedScore", "lblWeightedScore", QStringLiteral("Default Weighted Score"));
    addRow(FPassMark, "edtPassMark", "lblPassMark", QStringLiteral("Default Pass Mark"));
}

float TfraQuestionScores::MaxScore() const
{
    return BoxValue(FMaxScore, 0);
}

void TfraQuestionScores::SetMaxScore(float value)
{
    FMaxScore->setText(FormatFloatOrZero(value, QuestionScoreDecimals));
}

float TfraQuestionScores::WeightedScore() const
{
    return BoxValue(FWeightedScore, 100);
}

void TfraQuestionScores::SetWeightedScore(float value)
{
    FWeightedScore->setText(FormatFloatOrZero(value, QuestionScoreDecimals));
}

float TfraQuestionScores::PassMark() const
{
    return BoxValue(FPassMark, 0);
}

void TfraQuestionScores::SetPassMark(float value)
{
    FPassMark->setText(FormatFloatOrZero(value, QuestionScoreDecimals));
}
