/*
 * Decides whether two sets of station values are equal, stopping at the first difference; rich
 * texts are compared through SameRichText and the other fields directly.
 */
#include "model/OSCEStationValues.h"

#include "model/RichTextTools.h"

bool SameStationValues(const TOSCEStationValues& a, const TOSCEStationValues& b)
{
    for (std::size_t p = 0; p < a.fText.size(); ++p) {
        // The size check makes person texts of different byte length unequal even where
        // SameRichText would accept them.
        if (a.fText[p].size() != b.fText[p].size() || !SameRichText(a.fText[p], b.fText[p])) {
            return false;
        }
    }
    return a.fExamNo == b.fExamNo && a.fLanguage == b.fLanguage && a.fBNBankName == b.fBNBankName
           && a.fBNBankNumber == b.fBNBankNumber && SameRichText(a.fFeedback, b.fFeedback)
           && SameRichText(a.fNegFeedback, b.fNegFeedback) && a.fItemNumbering == b.fItemNumbering
           && a.fItemSeparator == b.fItemSeparator && a.fLinkedStn == b.fLinkedStn && a.fPrintMap == b.fPrintMap
           && a.fTestQn == b.fTestQn && a.fCategory == b.fCategory;
}
