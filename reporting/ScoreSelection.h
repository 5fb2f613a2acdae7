#pragma once

#include <QString>

#include "model/EnumSet.h"
#include "reporting/ScoreDefs.h"

class TGlobals;
class TMemIniFile;

// Whether the score calculation takes essential responses into account.
enum TEssential : int
{
    esIgnore,
    esConsider
};

// What the scoring-style dialog offers and what the page header of a report shows (bit n is member n).
enum TScoreSelectionOption : int
{
    ssoShowCardinal,
    ssoShowWeighted,
    ssoHistogram,
    ssoShowIndividualExaminer,
    ssoShowScore,
    ssoShowOnlyPercent,
    ssoShowScoreHeader,
    ssoShowExaminerHeader,
    ssoShowEssentials,
    ssoShowCountQuestionsPassed,
    ssoShowScoreQuestionsPassed
};

using TScoreSelectionOptions = TEnumSet<TScoreSelectionOption>;

// The scoring style of the reports: the score axis, test stations, passed questions only, individual examiners,
// essential responses and the histogram's x-axis. Kept per user in the settings section "Scoring", so the last
// style chosen is the next report's default.
class TScoreSelection final
{
public:
    static const QString Section;

    void Assign(const TScoreSelection& source);
    void LoadFromFile(const TMemIniFile& ini);
    // Writes the keys and then the store, also when writing a key failed.
    void SaveToFile(TMemIniFile& ini) const;
    // The same on the user's settings of the session; without a store the selection keeps its values and
    // nothing is written.
    void LoadFromUser(const TGlobals& session);
    void SaveToUser(const TGlobals& session) const;

    // The histogram's x-axis shows whole numbers (else the actual values).
    bool fCardinal = false;
    TEssential fEssNegative = esIgnore;
    TEssential fEssPositive = esIgnore;
    // Test ("marker") stations are scored and counted.
    bool fIncludeTest = false;
    bool fIndividualExaminer = false;
    // Only passed items add into station scores.
    bool fOnlyPassed = false;
    TScoreAxis fScoreAxis = saRaw;
};
