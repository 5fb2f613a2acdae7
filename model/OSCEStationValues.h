#pragma once

#include <array>

#include <QByteArray>
#include <QString>

#include "model/ModelDefs.h"

// The station's rich texts by person type; the total and all slots are not stored.
using TTextList = std::array<QByteArray, PersonTypeCount>;

// The values a station row holds beside its question header and detail: which copy it is, where it came from in a
// bank, its texts and its numbering. The station is one; editors bind to these fields.
struct TOSCEStationValues
{
    // Examination of the examination copy.
    int fExamNo = 0;
    // The bank question the station was taken from or saved to; none: empty and -1.
    QString fBNBankName;
    int fBNBankNumber = -1;
    // The row key language; the program writes 0.
    int fLanguage = 0;
    // Candidate, examiner and role-player texts (rich text).
    TTextList fText;
    QByteArray fFeedback;
    QByteArray fNegFeedback;
    TNumberStyle fItemNumbering = nsNone;
    QString fItemSeparator;
    // Linked to the next station.
    bool fLinkedStn = false;
    // A set of the numbers 1 to 32: bit n-1 holds n.
    quint32 fPrintMap = 0;
    // A marker (test) station.
    bool fTestQn = false;
    // Number of the examination's category; -1 for none.
    int fCategory = -1;
};

// Equal values; rich texts compare as the editors show them (feedback by plain text, the person texts also by size).
bool SameStationValues(const TOSCEStationValues& a, const TOSCEStationValues& b);
