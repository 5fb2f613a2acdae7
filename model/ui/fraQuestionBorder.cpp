/*
 * Gives the shared border frame its caption and object name for questions.
 */
#include "model/ui/fraQuestionBorder.h"

TfraQuestionBorder::TfraQuestionBorder(QWidget* parent)
    : TfraBorder(parent, QStringLiteral("Question Border Style"))
{
    setObjectName(QStringLiteral("fraQuestionBorder"));
}
