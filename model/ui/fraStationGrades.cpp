/*
 * Extends the shared scale frame with one more row, a number box for the borderline rating. The
 * rating lives in that box alone, apart from the scale's lists, with NaN standing for not set.
 */
#include "model/ui/fraStationGrades.h"

#include <limits>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "foundation/ui/TwFloatEdit.h"

TfraStationGrades::TfraStationGrades(QWidget* parent)
    : TfraScoreScale(parent,
                     {"lblStationGrades",
                      QStringLiteral("Default Station Grades"),
                      "sgdStationGrades",
                      "btnGradeAdd",
                      "btnGradeInsert",
                      "btnGradeDelete"})
    , FBorderlineRating(new TTwFloatEdit(this))
{
    setObjectName(QStringLiteral("fraStationGrades"));
    FBorderlineRating->setObjectName(QStringLiteral("edBorderlineRating"));
    FBorderlineRating->SetFormat(QStringLiteral("0.##"));
    // NaN is both the default and the first value, so a box never filled in and one emptied later
    // read alike.
    FBorderlineRating->SetDefaultValue(std::numeric_limits<double>::quiet_NaN());
    FBorderlineRating->SetValue(std::numeric_limits<double>::quiet_NaN());
    auto* label = new QLabel(QStringLiteral("Borderline Rating"), this);
    label->setObjectName(QStringLiteral("lbBorderlineRating"));
    label->setBuddy(FBorderlineRating);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(FBorderlineRating);
    row->addStretch(1);
    // The base constructor has filled rows 0 to 4, so rowCount() is 5 and the rating lands below
    // the print options.
    Layout()->addLayout(row, Layout()->rowCount(), 0, 1, 2);
}

float TfraStationGrades::BorderlineRating() const
{
    // Narrowing to float keeps NaN. Test the result with std::isnan, as NaN compares unequal even
    // to itself.
    return float(FBorderlineRating->Value());
}

void TfraStationGrades::SetBorderlineRating(float value)
{
    FBorderlineRating->SetValue(value);
}
