/*
 * Forms English plurals from a table of irregular words and, when the last word is not in it, from
 * the ending of the text. The table is searched first, by the last word in lower case, and its
 * plural then takes over the case of the word it replaces. The ending rules run in order, the
 * first match wins, and a plain "s" is the fallback.
 */
#include "foundation/Plurals.h"

#include <algorithm>

#include <QHash>

namespace
{
    // Entries are split at the commas and at their first equals sign without trimming, so a blank
    // beside either sign would become part of a word. Keys must be in lower case, because the
    // lookup lowers the word before searching.
    const char* const IrregularPlurals =
        "addendum=addenda,alga=algae,alumna=alumnae,alumnus=alumni,analysis=analyses,antenna=antennas,"
        "apparatus=apparatuses,appendix=appendixes,axis=axes,bacillus=bacilli,bacterium=bacteria,basis=bases,"
        "beau=beaux,bison=bison,buffalo=buffaloes,bureau=bureaux,bus=buses,cactus=cactuses,calf=calves,"
        "child=children,corps=corps,corpus=corpuses,crisis=crises,criterion=criteria,curriculum=curricula,"
        "datum=data,deer=deer,die=dice,dwarf=dwarfs,diagnosis=diagnoses,echo=echoes,elf=elves,ellipsis=ellipses,"
        "embargo=embargoes,emphasis=emphases,erratum=errata,fireman=firemen,fish=fish,focus=focuses,foot=feet,"
        "formula=formulas,fungus=fungi,genus=genera,goose=geese,half=halves,hero=heroes,"
        "hippopotamus=hippopotamuses,hoof=hoofs,hypothesis=hypotheses,index=indexes,knife=knives,leaf=leaves,"
        "life=lives,loaf=loaves,louse=lice,man=men,matrix=matrices,means=means,medium=media,"
        "memorandum=memoranda,millennium=millennia,moose=moose,mosquito=mosquitoes,mouse=mice,nebula=nebulae,"
        "neurosis=neuroses,nucleus=nuclei,oasis=oases,octopus=octopuses,ovum=ova,ox=oxen,paralysis=paralyses,"
        "parenthesis=parentheses,person=people,phenomenon=phenomena,potato=potatoes,radius=radii,scarf=scarfs,"
        "self=selves,series=series,sheep=sheep,shelf=shelves,scissors=scissors,species=species,"
        "stimulus=stimuli,stratum=strata,syllabus=syllabi,symposium=symposia,synthesis=syntheses,"
        "synopsis=synopses,tableau=tableaux,that=those,thesis=theses,thief=thieves,this=these,tomato=tomatoes,"
        "tooth=teeth,torpedo=torpedoes,vertebra=vertebrae,veto=vetoes,vita=vitae,watch=watches,wife=wives,"
        "wolf=wolves,woman=women,zero=zeroes";

    // Singular (lower case) to plural.
    const QHash<QString, QString>& IrregularList()
    {
        // Filled on the first call and kept for the rest of the run, so the iterators that
        // Pluralise compares come from one and the same table.
        static const QHash<QString, QString> list = [] {
            QHash<QString, QString> pairs;
            const QStringList entries = QString::fromLatin1(IrregularPlurals).split(QLatin1Char(','));
            for (const QString& entry : entries) {
                const qsizetype equals = entry.indexOf(QLatin1Char('='));
                pairs.insert(entry.left(equals), entry.mid(equals + 1));
            }
            return pairs;
        }();
        return list;
    }

    // Only A-Z are compared without case, as the list holds plain English words.
    bool SameLetterIgnoringCase(QChar a, QChar b)
    {
        const auto lowerAscii = [](QChar c) {
            return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(c.unicode() + 32) : c;
        };
        return lowerAscii(a) == lowerAscii(b);
    }

    // Compares the two words position by position and copies a letter only where both have the
    // same one. "Mouse" with "mice" gives "Mice": the M matches and is copied, the later positions
    // differ and stay as listed. Letters of the plural beyond the word's length also stay as
    // listed, as the "en" of "Oxen".
    QString TakeCase(const QString& word, QString plural)
    {
        const qsizetype common = std::min(word.size(), plural.size());
        for (qsizetype i = 0; i < common; ++i) {
            if (SameLetterIgnoringCase(word[i], plural[i])) {
                plural[i] = word[i];
            }
        }
        return plural;
    }

    // The text must be longer than the ending, so a lone "s" or "y" matches no rule here; the y
    // rule relies on this when it reads the letter before the last.
    bool EndsWithLonger(const QString& text, const char* ending)
    {
        const QString suffix = QString::fromLatin1(ending);
        return text.size() > suffix.size() && text.endsWith(suffix, Qt::CaseInsensitive);
    }
} // namespace

QString Pluralise(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return trimmed;
    }
    // Without a blank this is -1, so the last word starts at 0 and the part kept in front is
    // empty. In "Lost Child" it is 4, and "Lost " is put back before "Children".
    const qsizetype lastBlank = trimmed.lastIndexOf(QLatin1Char(' '));
    const QString lastWord = trimmed.mid(lastBlank + 1);
    const auto irregular = IrregularList().constFind(lastWord.toLower());
    // Has to come before the ending rules: "series" is its own plural in the table, but the s rule
    // would make it "serieses".
    if (irregular != IrregularList().constEnd()) {
        return trimmed.left(lastBlank + 1) + TakeCase(lastWord, irregular.value());
    }
    if (EndsWithLonger(trimmed, "s")) {
        return trimmed + QStringLiteral("es");
    }
    if (EndsWithLonger(trimmed, "x")) {
        return trimmed + QStringLiteral("es");
    }
    // A y after a consonant becomes "ies" (study, studies); after a vowel it only takes an s (bay, bays).
    if (EndsWithLonger(trimmed, "y")
        && !QStringLiteral("aeiou").contains(trimmed.at(trimmed.size() - 2), Qt::CaseInsensitive)) {
        return trimmed.chopped(1) + QStringLiteral("ies");
    }
    if (EndsWithLonger(trimmed, "ch")) {
        return trimmed + QStringLiteral("es");
    }
    return trimmed + QStringLiteral("s");
}

// Zero takes the plural. The singular comes back exactly as given, while the plural has lost any
// blanks around it.
QString PluraliseCount(const QString& word, int count)
{
    return (count == 1 || count == -1) ? word : Pluralise(word);
}
