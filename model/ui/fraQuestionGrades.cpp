/*
 * Sets up the shared scale frame with a caption and control names for question grades, then hides
 * the print check boxes, which the base constructor has already made.
 */
#include "model/ui/fraQuestionGrades.h"

TfraQuestionGrades::TfraQuestionGrades(QWidget* parent)
    : TfraScoreScale(parent,
                     {"lblQuestionGrades",
                      QStringLiteral("Default Question Grades"),
                      "sgdQuestionGrades",
                      "btnGradeAdd",
                      "btnGradeInsert",
                      "btnGradeDelete"})
{
    setObjectName(QStringLiteral("fraQuestionGrades"));
    HidePrintOptions();
}
