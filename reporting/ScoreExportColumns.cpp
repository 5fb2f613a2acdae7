/*
 * Builds the comma-separated lines of a score export, header and candidates alike, from one
 * description of the columns. TScoreExportColumns starts a new TWalk for each line, without a
 * candidate for the header and with one for a candidate's line. Run then visits the candidate
 * columns, the chosen stations and the totals, and each step hands its names and its value to
 * Column or Pair, which write whichever the line needs. Whether a column exists must depend only
 * on the source and its station list, never on the candidate; a value the candidate lacks is
 * written as a filler, so the columns stay aligned.
 */
#include "reporting/ScoreExportColumns.h"

#include <optional>
#include <utility>

#include <QtNumeric>

#include "foundation/NumberFormat.h"
#include "model/ExamSettings.h"
#include "model/ExtraField.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/ReportCand.h"
#include "reporting/StationScores.h"

namespace
{
    // The two header names of a column; ShortNames in the source decides which one is written.
    struct TNames
    {
        QString Long;
        QString Short;
    };

    // Scores that don't exist are passed in as qQNaN(), and NAN is the text handed on for them, so
    // a missing score can be told from a score of zero.
    QString Number(float value)
    {
        return FormatFloatText(value, 2, QStringLiteral("NAN"), true);
    }

    // Inner quotes are doubled before the outer ones are added: a "b" becomes "a ""b""". A comma
    // inside the value then doesn't split the column.
    QString Quoted(const QString& value)
    {
        QString text = value;
        text.replace(u'"', QStringLiteral("\"\""));
        return u'"' + text + u'"';
    }

    // The report's field only supplies the name to look up; the value comes from the candidate's
    // or station's own fields. A field missing there gives an empty text, so the column is still
    // written.
    QString ExtraValue(const TExtraFields& fields, const TExtraField& field)
    {
        const TExtraField* value = fields.FieldByName(field.fName);
        return value != nullptr ? value->fValue : QString();
    }

    // Preparation stations count as rest here too. An entry without a station is not a rest, so
    // its scores are written as usual.
    bool IsRest(const TStationScores& station)
    {
        if (!station.fStation) {
            return false;
        }
        const TOSCEStnStyle style = station.fStation->StationDetail().fStnStyle;
        return style == ossPrep || style == ossRest;
    }

    // Entry 0 of a person's list stands for the examiners together, and the single examiners
    // follow from 1 (see ExaminerNumbers). Null when the candidate has no scores for the station
    // or the list is empty; callers must check it.
    const TExaminerScores* Combined(const TStationScores* copy, TPersonType person)
    {
        if (copy == nullptr || copy->fExaminerScores[person].empty()) {
            return nullptr;
        }
        return copy->fExaminerScores[person].front().get();
    }

    // Positions past the end give null instead of reading outside the list.
    template <typename T> const T* At(const std::vector<std::unique_ptr<T>>& list, std::size_t index)
    {
        return index < list.size() ? list[index].get() : nullptr;
    }
} // namespace

// Appends the columns in order: their names for the header (no candidate), else the candidate's values.
class TScoreExportColumns::TWalk final
{
public:
    // Source.Labels is dereferenced here, so it must be set even if no label ends up in a column.
    // FAbsent stays false for the header, which has no candidate.
    TWalk(const TScoreExportSource& source, const TReportCand* candidate)
        : FSource(source)
        , FLabels(*source.Labels)
        , FCandidate(candidate)
        , FAbsent(candidate != nullptr && !candidate->fAttended)
    {}

    // The order of these calls is the order of the columns in the file. A walk serves one line: a
    // second Run would append to the same text and count.
    void Run(const std::vector<int>& stations, bool stationColumns)
    {
        CandidateColumns();
        if (stationColumns) {
            for (const int index : stations) {
                StationColumns(index);
            }
        }
        Totals();
    }

    // Holds the line only after Run, and without a line break at its end.
    QString Text() const
    {
        return FText;
    }

    // Counts columns rather than calls of Append, since a Pair adds two at once.
    int Count() const
    {
        return FCount;
    }

private:
    bool Chosen(TFieldOption option) const
    {
        return FSource.Fields.Contains(option);
    }

    // A candidate's station at that position counts as passed or failed: a test station only when the totals
    // include test stations.
    bool Counted(std::size_t index) const
    {
        // A position without an entry in the report's list counts, because nothing marks it as a
        // test station.
        const TStationScores* station = FSource.Stations != nullptr ? At(*FSource.Stations, index) : nullptr;
        return station == nullptr || !station->fTestQuestion || FSource.IncludeTest;
    }

    // The text may already hold several columns with their commas, which is why the caller states
    // how many. The separator depends on the count and not on the text being empty, so an empty
    // bare first name still gets its comma.
    void Append(const QString& text, int columns)
    {
        if (FCount > 0) {
            FText += u',';
        }
        FText += text;
        FCount += columns;
    }

    // A column whose names and value are worked out only for the line that needs them.
    template <typename TNameOf, typename TValueOf> void Column(TNameOf names, TValueOf value)
    {
        // Only one of the two callables runs, and it runs before Column returns. Callers may
        // therefore capture locals by reference, and a value callable may dereference the
        // candidate without a check, as it is never called for the header.
        if (FCandidate == nullptr) {
            const TNames name = names();
            Append(FSource.ShortNames ? name.Short : Quoted(name.Long), 1);
        } else {
            Append(Quoted(value()), 1);
        }
    }

    // Two columns under one short name that holds both ("Corr,Incorr").
    void Pair(const TNames& first, const QString& second, int value1, int value2)
    {
        // The short name is written once but counted as two columns because it contains the comma
        // itself; long names and values are quoted one by one and joined here.
        if (FCandidate == nullptr) {
            Append(FSource.ShortNames ? first.Short : Quoted(first.Long) + u',' + Quoted(second), 2);
        } else if (FAbsent) {
            // Both columns must be written for an absent candidate as well, or all that follows
            // would shift.
            Append(Quoted(QString()) + u',' + Quoted(QString()), 2);
        } else {
            Append(Quoted(QString::number(value1)) + u',' + Quoted(QString::number(value2)), 2);
        }
    }

    // These values don't go through Attended, so an absent candidate can still be identified by
    // number, name and the other chosen details.
    void CandidateColumns()
    {
        const TCandidate* cand = FCandidate != nullptr ? FCandidate->fCand.get() : nullptr;
        // Turns a text member of TCandidate into the value callable that Column expects; a report
        // candidate without a TCandidate gives empty texts.
        const auto text = [cand](QString TCandidate::*member) {
            return [cand, member] { return cand != nullptr ? cand->*member : QString(); };
        };
        const auto fixed =
            [&](TFieldOption option, const QString& longName, const QString& shortName, QString TCandidate::*member) {
                if (Chosen(option)) {
                    Column([&] { return TNames {longName, shortName}; }, text(member));
                }
            };
        fixed(eoCandNo, FLabels.CandLabel + QStringLiteral(" Number"), QStringLiteral("CandNo"), &TCandidate::fCandNo);
        fixed(eoCandName,
              FLabels.CandLabel + QStringLiteral(" Name"),
              QStringLiteral("CandName"),
              &TCandidate::fCandName);
        fixed(eoCentre, QStringLiteral("Centre"), QStringLiteral("Centre"), &TCandidate::fCentre);
        fixed(eoDate, QStringLiteral("Date"), QStringLiteral("Date"), &TCandidate::fDate);
        // Session and circuit have labels set by the examination, so the short name is cut from
        // the label: at most its first 8 characters.
        fixed(eoSession, FLabels.SessionLabel, FLabels.SessionLabel.left(8), &TCandidate::fSession);
        fixed(eoCircuit, FLabels.CircuitLabel, FLabels.CircuitLabel.left(8), &TCandidate::fCircuit);
        if (Chosen(eoStartStn)) {
            Column(
                [&] {
                    return TNames {QStringLiteral("Start ") + FLabels.StationLabel, QStringLiteral("StartStn")};
                },
                [cand] { return cand != nullptr ? QString::number(cand->fStartStn) : QString(); });
        }
        // Each extra field in the list gets a column, with no field option to consult; the
        // caller's list is the choice.
        for (const TExtraField* field : FSource.CandExtras) {
            Column(
                [field] {
                    return TNames {field->fDescription, field->fName.left(8)};
                },
                [cand, field] { return cand != nullptr ? ExtraValue(cand->fExtraFields, *field) : QString(); });
        }
    }

    // A value of an attended candidate's station; empty on an absent candidate's line.
    template <typename TValueOf> auto Attended(TValueOf value) const
    {
        // Checks absence only when the value is asked for. The column itself is still written,
        // with an empty quoted text.
        return [this, value] { return FAbsent ? QString() : value(); };
    }

    void StationColumns(int index)
    {
        // The index is not checked, so each chosen station must be a valid position in the
        // source's list, and that list must be set.
        const TStationScores& station = *(*FSource.Stations)[static_cast<std::size_t>(index)];
        // The report's entry decides which columns exist and how they are named; the candidate's
        // copy at the same position only fills them and may be null.
        const TStationScores* copy = FCandidate != nullptr ? FCandidate->StationScores(index) : nullptr;
        const QString n = QString::number(station.fStationNo);
        const QString longStation = FLabels.StationLabel + u' ' + n;
        // With the label "Station" and number 4 the names start with "Station 4" and "S4".
        const QString shortStation = FLabels.StationLabel.left(1) + n;
        // Sheet extra fields are repeated for each station. They appear only if some station
        // option is chosen, since StationColumns isn't called otherwise.
        for (const TExtraField* field : FSource.SheetExtras) {
            Column(
                [&] {
                    return TNames {longStation + u' ' + field->fDescription,
                                   shortStation + field->fDescription.left(6)};
                },
                Attended(
                    [copy, field] { return copy != nullptr ? ExtraValue(copy->fExtraFields, *field) : QString(); }));
        }
        if (Chosen(eoExaminerNo)) {
            Column(
                [&] {
                    return TNames {longStation + u' ' + FLabels.ExaminerLabel, shortStation + QStringLiteral("Exmnr")};
                },
                Attended([this, copy] { return ExaminerNumbers(copy); }));
        }
        for (const TPersonType person : FSource.Persons) {
            PersonColumns(station, copy, person, longStation, shortStation);
        }
        // Taken from the report's entry, so a rest station reads "Rest" for each attended
        // candidate, even one without a copy of the station.
        const bool rest = IsRest(station);
        const TExaminerScores* total = Combined(copy, ptTotal);
        if (Chosen(eoStationScores)) {
            Column(
                [&] {
                    return TNames {longStation + QStringLiteral(" Score"), shortStation + QStringLiteral("Sc")};
                },
                Attended(
                    [rest, total] { return rest ? QStringLiteral("Rest") : Number(total ? total->fScore : qQNaN()); }));
        }
        if (Chosen(eoOverallStationGrades)) {
            Column(
                [&] {
                    return TNames {longStation + QStringLiteral(" Grade"), shortStation + QStringLiteral("Gr")};
                },
                Attended([rest, total] {
                    return rest ? QStringLiteral("Rest") : Number(total ? total->fStationGrade : qQNaN());
                }));
        }
        if (Chosen(eoIndividualStationGrades)) {
            // The upper bound leaves out the last grade: a grade count of 3 gives the columns
            // Grade 1 and Grade 2, read from positions 0 and 1.
            for (int g = 1; g < station.fGradeCount; ++g) {
                Column(
                    [&] {
                        return TNames {longStation + QStringLiteral(" Grade ") + QString::number(g),
                                       shortStation + u'G' + QString::number(g)};
                    },
                    Attended([rest, copy, g] {
                        if (rest) {
                            return QStringLiteral("Rest");
                        }
                        // A candidate with fewer grades than the report's station gets a filler
                        // here, which also keeps the read below within the list.
                        if (copy == nullptr || copy->fGrades.Count() <= g) {
                            return QStringLiteral("(none)");
                        }
                        return Number(copy->fGrades.Items(g - 1)->fScore);
                    }));
            }
        }
    }

    // Writes one person's columns for a station, question by question, with each question's
    // responses directly after its own columns. Questions and responses are taken from the
    // report's station, so a candidate with fewer of them still fills each column.
    void PersonColumns(const TStationScores& station,
                       const TStationScores* copy,
                       TPersonType person,
                       const QString& longStation,
                       const QString& shortStation)
    {
        const bool questionColumns = Chosen(eoQuestionScores) || Chosen(eoQuestionGrades) || Chosen(eoQuestionTopics);
        const bool responseColumns = Chosen(eoResponseScores) || Chosen(eoResponseText);
        if (!questionColumns && !responseColumns) {
            return;
        }
        // Both stay empty for a person who is neither examiner nor role player, so those columns
        // carry no person in their names.
        QString longPerson;
        QString shortPerson;
        if (person == ptExaminer) {
            longPerson = FLabels.ExaminerLabel + u' ';
            shortPerson = QStringLiteral("Ex");
        } else if (person == ptRolePlayer) {
            longPerson = FLabels.RolePlayerLabel + u' ';
            shortPerson = QStringLiteral("RP");
        }
        const TExaminerScores* combined = Combined(copy, person);
        const auto& questions = station.fQuestionList[person];
        for (std::size_t q = 0; q < questions.size(); ++q) {
            const TQuestionTemplate& question = *questions[q];
            // Hidden questions are skipped but keep their number: if the second of three is
            // hidden, the columns are named 1 and 3. The position q must stay that of the full
            // list, as it also indexes the candidate's scores.
            if (!question.ShowQuestion()) {
                continue;
            }
            // Empty when the candidate has no combined entry or it holds fewer questions; scores
            // then become NAN and texts empty.
            const std::optional<TQuestionScores> scores = combined != nullptr && q < combined->QuestionCount()
                                                              ? std::optional(combined->Question(q))
                                                              : std::nullopt;
            const QString k = QString::number(q + 1);
            const QString longQuestion =
                longStation + QStringLiteral(", ") + longPerson + FLabels.QuestionLabel + u' ' + k;
            // With the labels "Station", "Question" and "Item", the first question of an examiner
            // at station 4 is S4ExQ1, its score column S4ExQ1Sc and its second response S4ExQ1I2.
            const QString shortQuestion = shortStation + shortPerson + FLabels.QuestionLabel.left(1) + k;
            if (Chosen(eoQuestionScores)) {
                Column(
                    [&] {
                        return TNames {longQuestion + QStringLiteral(" Score"), shortQuestion + QStringLiteral("Sc")};
                    },
                    Attended([scores] { return Number(scores ? scores->Score() : qQNaN()); }));
            }
            if (Chosen(eoQuestionGrades)) {
                Column(
                    [&] {
                        return TNames {longQuestion + QStringLiteral(" Grade"), shortQuestion + QStringLiteral("Gr")};
                    },
                    Attended([scores] { return scores ? scores->QuestionGrade() : QString(); }));
            }
            // The topic belongs to the station's definition, so an attended candidate's line has
            // it even where no scores exist.
            if (Chosen(eoQuestionTopics)) {
                Column(
                    [&] {
                        return TNames {longQuestion + u' ' + FLabels.TopicsLabel,
                                       shortQuestion + FLabels.TopicsLabel.left(2)};
                    },
                    Attended([&station, &question] { return station.fTopics.GetTopicName(question.Def().Topic); }));
            }
            // Asking for the response needs the question's scores first; without them each
            // response of the question is written with its filler.
            for (std::size_t r = 0; r < question.fResponses.size() && responseColumns; ++r) {
                const std::optional<TResponseScores> response =
                    scores && r < scores->ResponseCount() ? std::optional(scores->Response(r)) : std::nullopt;
                const QString longResponse =
                    longQuestion + QStringLiteral(", ") + FLabels.ItemLabel + u' ' + QString::number(r + 1);
                const QString shortResponse = shortQuestion + FLabels.ItemLabel.left(1) + QString::number(r + 1);
                if (Chosen(eoResponseScores)) {
                    Column(
                        [&] {
                            return TNames {longResponse + QStringLiteral(" Score"), shortResponse};
                        },
                        Attended([response] { return Number(response ? response->Score() : qQNaN()); }));
                }
                if (Chosen(eoResponseText)) {
                    Column(
                        [&] {
                            return TNames {longResponse + QStringLiteral(" Text"), shortResponse};
                        },
                        Attended([response] { return response ? response->Text() : QString(); }));
                }
            }
        }
    }

    // Puts all examiners of a station into one column, separated by spaces, in the order of the
    // source's persons. Someone entered under two persons is listed twice.
    QString ExaminerNumbers(const TStationScores* copy) const
    {
        QStringList numbers;
        if (copy == nullptr) {
            return {};
        }
        for (const TPersonType person : FSource.Persons) {
            const auto& entries = copy->fExaminerScores[person];
            // Starts at 1 to leave out the combined entry at 0. A reference without a known number
            // becomes 000, so the number of examiners can still be read off.
            for (std::size_t entry = 1; entry < entries.size(); ++entry) {
                numbers << FSource.ExaminerNumbers.value(entries[entry]->fExaminerRef, QStringLiteral("000"));
            }
        }
        return numbers.join(u' ');
    }

    // The totals are the candidate's own figures over the whole report. They don't depend on which
    // stations this file was given, so files split by station repeat them.
    void Totals()
    {
        const TReportCand* cand = FCandidate;
        // Ties an option to a float member of TReportCand. The member is read only for an attended
        // candidate, so the null candidate of the header is not touched.
        const auto total =
            [&](TFieldOption option, const QString& longName, const QString& shortName, float TReportCand::*member) {
                if (Chosen(option)) {
                    Column(
                        [&] {
                            return TNames {longName, shortName};
                        },
                        Attended([cand, member] { return Number(cand->*member); }));
                }
            };
        const QString exam = FLabels.ExamLabel;
        total(eoTotalScore, exam + QStringLiteral(" Score"), QStringLiteral("Score"), &TReportCand::fTotalScore);
        total(eoTotalRaw, exam + QStringLiteral(" Raw Score"), QStringLiteral("Score"), &TReportCand::fTotalRaw);
        total(eoTotalPercent,
              exam + QStringLiteral(" Percentage Score"),
              QStringLiteral("% Score"),
              &TReportCand::fTotalPercent);
        total(eoCappedTotalRaw,
              QStringLiteral("Capped ") + exam + QStringLiteral(" Raw Score"),
              QStringLiteral("C. Score"),
              &TReportCand::fTotalCapped);
        total(eoCappedTotalPercent,
              QStringLiteral("Capped ") + exam + QStringLiteral(" Percentage Score"),
              QStringLiteral("C. % Score"),
              &TReportCand::fTotalCappedPercent);
        if (Chosen(eoTotalGrade)) {
            // Doesn't use Attended, because an absent candidate's grade column says "Absent"
            // instead of staying empty.
            Column(
                [&] {
                    return TNames {exam + QStringLiteral(" Grade"), QStringLiteral("Grade")};
                },
                [this, cand] { return FAbsent ? QStringLiteral("Absent") : cand->fTotalGrade; });
        }
        if (Chosen(eoCorrectCount)) {
            // Pair takes its values as plain numbers, worked out even for the header, so the
            // missing candidate has to be handled here.
            Pair({QStringLiteral("Correct"), QStringLiteral("Corr,Incorr")},
                 QStringLiteral("Incorrect"),
                 cand != nullptr ? cand->fTotalCorrect : 0,
                 cand != nullptr ? cand->fTotalIncorrect : 0);
        }
        if (Chosen(eoPassFailCount)) {
            // Failed stations are not stored but derived. With 10 stations, one of them a test
            // station left out of the totals, 9 count; 7 passed then leaves 2 failed. The passed
            // count must therefore cover the same stations as Counted.
            int stations = 0;
            if (cand != nullptr) {
                for (std::size_t index = 0; index < cand->fStationScores.size(); ++index) {
                    stations += Counted(index) ? 1 : 0;
                }
            }
            const int passed = cand != nullptr ? cand->fPassedStations : 0;
            Pair({FLabels.StationLabel + QStringLiteral("s Passed"), QStringLiteral("Passed,Failed")},
                 FLabels.StationLabel + QStringLiteral("s Failed"),
                 passed,
                 stations - passed);
        }
    }

    const TScoreExportSource& FSource;
    const TExamSettings& FLabels;
    const TReportCand* FCandidate;
    // True only on the line of a candidate who didn't attend.
    bool FAbsent;
    QString FText;
    int FCount = 0;
};

// Keeps a reference to the source, not a copy, so the source must outlive this object; changes to
// it show in lines written later. The positions are owned here and give the order of the stations
// in the file.
TScoreExportColumns::TScoreExportColumns(const TScoreExportSource& source, std::vector<int> stations)
    : FSource(source)
    , FStations(std::move(stations))
{}

// Any one of these options brings in the station part of the walk. An option that adds a column to
// StationColumns or PersonColumns must be listed here too, or choosing it alone would write
// nothing.
bool TScoreExportColumns::StationColumnsChosen() const
{
    for (const TFieldOption option : {eoQuestionScores,
                                      eoQuestionGrades,
                                      eoQuestionTopics,
                                      eoResponseScores,
                                      eoResponseText,
                                      eoStationScores,
                                      eoOverallStationGrades,
                                      eoIndividualStationGrades,
                                      eoExaminerNo}) {
        if (FSource.Fields.Contains(option)) {
            return true;
        }
    }
    return false;
}

QString TScoreExportColumns::Header() const
{
    TWalk walk(FSource, nullptr);
    walk.Run(FStations, StationColumnsChosen());
    return walk.Text();
}

// Walks the header and drops its text. The count is the same for long and short names, as a Pair
// adds two either way.
int TScoreExportColumns::ColumnCount() const
{
    TWalk walk(FSource, nullptr);
    walk.Run(FStations, StationColumnsChosen());
    return walk.Count();
}

// Uses the same stations and the same test for station columns as Header, which is what makes the
// two line up.
QString TScoreExportColumns::Line(const TReportCand& candidate) const
{
    TWalk walk(FSource, &candidate);
    walk.Run(FStations, StationColumnsChosen());
    return walk.Text();
}
