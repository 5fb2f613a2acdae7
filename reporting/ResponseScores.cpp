#include "reporting/ResponseScores.h"

#include <QBuffer>

#include "foundation/CommaText.h"
#include "foundation/RichTextValue.h"
#include "data/twDataset.h"

bool TResponseScores::ScoringEnabled() const
{
    return fScoring != orsDisabled;
}

void TResponseScores::LoadFromDataSet(TtwDataset& dataset)
{
    fResponseNo = dataset.FieldByName(QStringLiteral("responseno")).AsInteger();
    fInitialScore = static_cast<float>(dataset.FieldByName(QStringLiteral("initialscore")).AsFloat());
    fThreshold = static_cast<float>(dataset.FieldByName(QStringLiteral("threshold")).AsFloat());
    fScoreList = SplitCommaText(dataset.FieldByName(QStringLiteral("scorelist")).AsString());
    fTextList = SplitCommaText(dataset.FieldByName(QStringLiteral("textlist")).AsString());
    // The essential flags are set only by exactly "Y".
    fEssPos = dataset.FieldByName(QStringLiteral("esspos")).AsString() == QStringLiteral("Y");
    fEssNeg = dataset.FieldByName(QStringLiteral("essneg")).AsString() == QStringLiteral("Y");
    fIsGrade = dataset.FieldByName(QStringLiteral("kind")).AsInteger() == rtGrade;
    fScoring = dataset.FieldByName(QStringLiteral("scoring")).AsInteger() == orsDisabled ? orsDisabled : orsNormal;
    QBuffer description;
    FieldToStream(dataset.FieldByName(QStringLiteral("text")).Value(), description);
    fDescription = description.data();
    if (!fResponseStats) {
        fResponseStats = std::make_unique<TStatistics>();
    }
}
