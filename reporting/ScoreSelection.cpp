/*
 * Keeps a scoring style in an ini store and brings it back. The user variants fetch the session's
 * store and pass it to the file variants, which read or write one key per setting in one section.
 * Enumerations are stored as integers and mapped to a valid member on reading.
 */
#include "reporting/ScoreSelection.h"

#include "foundation/DatabaseIniFile.h"
#include "model/Globals.h"

const QString TScoreSelection::Section = QStringLiteral("Scoring");

namespace
{
    // These texts are the stored format: after changing one, settings saved under the old key are
    // no longer found.
    const QString KeyCalculate = QStringLiteral("Calculate");
    const QString KeyIncludeTest = QStringLiteral("Include Test Stations");
    const QString KeyOnlyPassed = QStringLiteral("OnlyPassed");
    const QString KeyCardinal = QStringLiteral("Cardinal");
    const QString KeyIndividual = QStringLiteral("Individual");
    const QString KeyPositive = QStringLiteral("Positive");
    const QString KeyNegative = QStringLiteral("Negative");

    // Any number above 0 reads as considered: 2 gives esConsider, 0 and -1 give esIgnore.
    TEssential EssentialFromValue(int value)
    {
        return value > 0 ? esConsider : esIgnore;
    }

    // A stored axis outside the enumeration reads as raw scores, the default.
    TScoreAxis AxisFromValue(int value)
    {
        return value >= saRaw && value <= saNone ? static_cast<TScoreAxis>(value) : saRaw;
    }
} // namespace

void TScoreSelection::Assign(const TScoreSelection& source)
{
    *this = source;
}

void TScoreSelection::LoadFromFile(const TMemIniFile& ini)
{
    // The fallbacks equal the members' initial values, so a missing key resets its setting instead
    // of leaving the current one.
    fScoreAxis = AxisFromValue(ini.ReadInteger(Section, KeyCalculate, 0));
    fIncludeTest = ini.ReadBool(Section, KeyIncludeTest, false);
    fOnlyPassed = ini.ReadBool(Section, KeyOnlyPassed, false);
    fCardinal = ini.ReadBool(Section, KeyCardinal, false);
    fIndividualExaminer = ini.ReadBool(Section, KeyIndividual, false);
    fEssPositive = EssentialFromValue(ini.ReadInteger(Section, KeyPositive, 0));
    fEssNegative = EssentialFromValue(ini.ReadInteger(Section, KeyNegative, 0));
}

void TScoreSelection::SaveToFile(TMemIniFile& ini) const
{
    // Not a scope guard: writing the store may raise (the settings table is gone), and a guard's destructor
    // must not.
    try {
        ini.WriteInteger(Section, KeyCalculate, fScoreAxis);
        ini.WriteBool(Section, KeyIncludeTest, fIncludeTest);
        ini.WriteBool(Section, KeyOnlyPassed, fOnlyPassed);
        ini.WriteBool(Section, KeyCardinal, fCardinal);
        ini.WriteBool(Section, KeyIndividual, fIndividualExaminer);
        ini.WriteInteger(Section, KeyPositive, fEssPositive);
        ini.WriteInteger(Section, KeyNegative, fEssNegative);
    } catch (...) {
        // What was written before the failure still goes to the store; the caller then gets the
        // original error, unless UpdateFile raises one itself.
        ini.UpdateFile();
        throw;
    }
    ini.UpdateFile();
}

void TScoreSelection::LoadFromUser(const TGlobals& session)
{
    if (const TMemIniFile* ini = session.UserIni()) {
        LoadFromFile(*ini);
    }
}

void TScoreSelection::SaveToUser(const TGlobals& session) const
{
    if (TMemIniFile* ini = session.UserIni()) {
        SaveToFile(*ini);
    }
}
