#pragma once

#include <QString>

#include "model/ModelSets.h"

class TtwQuery;

// Points the query at the active questions of one bank, in number order: their number, title and style; only the
// given styles unless the set is empty. The bank name and the styles are bound values.
void SetBankQuestionQuery(TtwQuery& query, const QString& bankName, TQuestionStyles styles);
