/*
 * Holds the fixed texts that stand for enumeration members, on screen and as table names. Each
 * array is sized by the last member of its enumeration plus one and is read by ordinal, so the
 * order of the texts must follow the order of the members. The arrays are filled during static
 * initialisation, so the initialiser of a static object in another source file cannot count on
 * them. The four table-name arrays run in parallel: one question style selects the same position
 * in each.
 */
#include "model/ModelNames.h"

namespace
{
    // Turns a literal into a QString byte by byte as Latin-1, so the texts in this file must stay
    // within that character set.
    QString S(const char* text)
    {
        return QString::fromLatin1(text);
    }
} // namespace

// Too many texts would not compile, but too few would: std::array leaves the remaining strings
// empty. A member added to an enumeration therefore needs its text here at the same position.
const std::array<QString, esImported + 1>
    ExamStatusNames {S(""), S("Unlocked"), S("Locked"), S("Complete"), S("Deleted"), S("Exported"), S("Imported")};

// Position 0 is the empty text, so a question without a style shows nothing.
const std::array<QString, qsPMP + 1> QuestionStyleNames {S(""),
                                                         S("Single Correct Answer"),
                                                         S("Multiple Correct Answer"),
                                                         S("Multiple True/False"),
                                                         S("Single True/False"),
                                                         S("Extended Matching"),
                                                         S("Modified Essay"),
                                                         S("Short Written Answer"),
                                                         S("OSCE Station"),
                                                         S("Patient Management Problem")};

// The samples in brackets show the first numbers as NumberStyles.cpp prints them.
const std::array<QString, nsRomanUpper + 1> NumberStyleNames {S("no numbers"),
                                                              S("Numeric (1,2,3...)"),
                                                              S("Roman (i,ii,iii...)"),
                                                              S("Lower Case (a,b,c...)"),
                                                              S("Upper Case (A,B,C...)"),
                                                              S("Roman (I,II,III...)")};

// Unlike the question styles, ordinal 0 has a visible text here.
const std::array<QString, ossRest + 1> StationStyleNames {S("(none defined)"),
                                                          S("Header"),
                                                          S("Preparatory"),
                                                          S("Written"),
                                                          S("Interactive"),
                                                          S("Role Play"),
                                                          S("Rest")};

// Plain texts without accelerators; PersonTypeCaptions repeats them in the same order for
// controls, so a change to one belongs in both.
const std::array<QString, ptAll + 1> PersonTypeNames {S("Candidate"),
                                                      S("Examiner"),
                                                      S("Role Player"),
                                                      S("Other"),
                                                      S("All")};

// The accelerators d, x and o differ from each other, so these captions can stand side by side;
// "Other" and "All" have none.
const std::array<QString, ptAll + 1> PersonTypeCaptions {S("Can&didate"),
                                                         S("E&xaminer"),
                                                         S("R&ole Player"),
                                                         S("Other"),
                                                         S("All")};

// The long forms of OSCEStyleShortNames, position by position: "Modified Essay" goes with "MEQ",
// "Critical Reading" with "CRQ".
const std::array<QString, osWritten + 1> OSCEStyleNames {S("(no style defined)"),
                                                         S("Modified Essay"),
                                                         S("OSCE"),
                                                         S("Extended Matching"),
                                                         S("Critical Reading"),
                                                         S("Continuing Assessment")};

// Client definitions keep these texts, so changing one would leave definitions already stored with
// the old text.
const std::array<QString, osWritten + 1> OSCEStyleShortNames {S(""), S("MEQ"), S("OSCE"), S("EMQ"), S("CRQ"), S("WWA")};

// Position 2 is empty in all four table arrays, so code that builds a statement from a name must
// test for the empty text first. "essay" appears twice because two styles share that table.
const std::array<QString, qsPMP + 1> QuestionTableNames {S(""),
                                                         S("sca"),
                                                         S(""),
                                                         S("mtf"),
                                                         S("stf"),
                                                         S("em"),
                                                         S("essay"),
                                                         S("swa"),
                                                         S("osce"),
                                                         S("essay")};

// Where a style has items, the name is the question table's plus "it", as "sca" gives "scait". The
// styles kept in "stf" and "swa" have a question table but no item table.
const std::array<QString, qsPMP + 1> ItemTableNames {S(""),
                                                     S("scait"),
                                                     S(""),
                                                     S("mtfit"),
                                                     S(""),
                                                     S("emit"),
                                                     S("essayit"),
                                                     S(""),
                                                     S("osceit"),
                                                     S("essayit")};

// The question table's name plus "st", as "osce" gives "oscest"; it is empty exactly where the
// question table's name is.
const std::array<QString, qsPMP + 1> QuestionStatsTableNames {S(""),
                                                              S("scast"),
                                                              S(""),
                                                              S("mtfst"),
                                                              S("stfst"),
                                                              S("emst"),
                                                              S("essayst"),
                                                              S("swast"),
                                                              S("oscest"),
                                                              S("essayst")};

// The item table's name plus "st", as "scait" gives "scaitst"; it is empty exactly where the item
// table's name is.
const std::array<QString, qsPMP + 1> ItemStatsTableNames {S(""),
                                                          S("scaitst"),
                                                          S(""),
                                                          S("mtfitst"),
                                                          S(""),
                                                          S("emitst"),
                                                          S("essayitst"),
                                                          S(""),
                                                          S("osceitst"),
                                                          S("essayitst")};
