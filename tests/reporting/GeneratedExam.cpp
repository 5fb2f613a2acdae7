/*
 * Generates a whole examination and its marks from a small shape and a seed, without storing the
 * marks. Each choice is a hash of the seed and the position it belongs to, so the same shape gives
 * the same data in whatever order it is asked for. Fill writes the definitions and ForEachMark
 * produces the marks; both take their scales from ScaleOf and skip the same persons, which keeps
 * the marks in line with the definitions. Score joins the two and runs the scoring from build to
 * statistics.
 */
#include "GeneratedExam.h"

#include <limits>

#include "ScoreTestExam.h"

namespace
{
    constexpr float GeneratedNaN = std::numeric_limits<float>::quiet_NaN();

    QStringList GeneratedList(std::initializer_list<const char*> entries)
    {
        QStringList list;
        for (const char* entry : entries) {
            list.append(QString::fromLatin1(entry));
        }
        return list;
    }

    // The scales mix negative scores, gaps and fractions. They are built on the first call and
    // live until the program ends, so callers may keep the reference.
    const QStringList& NormalScale(std::uint64_t pick)
    {
        static const QStringList scales[] = {GeneratedList({"0", "1", "2"}),
                                             GeneratedList({"-1", "0", "1", "3"}),
                                             GeneratedList({"-2", "0", "2", "4"}),
                                             GeneratedList({"0", "0.5", "1.5"})};
        return scales[pick % 4];
    }

    const QStringList& GradeScale()
    {
        static const QStringList scale = GeneratedList({"1", "2", "3", "4"});
        return scale;
    }

    const QStringList& SpecialScale()
    {
        static const QStringList scale = GeneratedList({"-2", "0", "2"});
        return scale;
    }

    // The box must be 0 to 3, which holds because no scale here has more than four entries.
    const QString& Letter(int box)
    {
        static const QString letters[] = {
            QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
        return letters[box];
    }

    // The SplitMix64 step: nearby inputs such as 1 and 2 give unrelated results. Overflow is
    // intended and well defined for unsigned numbers.
    std::uint64_t SplitMix(std::uint64_t x)
    {
        x += 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }

    constexpr TPersonType Persons[] = {ptExaminer, ptRolePlayer};
} // namespace

TGeneratedExam::TGeneratedExam(const TExamShape& shape)
    : FShape(shape)
{}

// Mixing after each argument makes their order count, so (1, 2) and (2, 1) differ. Callers pass a
// different first argument for each purpose, from 1 to 4, so that a scale, an item's settings, a
// response's flags and a ticked box are drawn separately.
std::uint64_t TGeneratedExam::Hash(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) const
{
    return SplitMix(SplitMix(SplitMix(SplitMix(FShape.Seed ^ a) ^ b) ^ c) ^ d);
}

// With AbsentEvery at 4, candidates 4, 8 and 12 are absent. Zero means that nobody is, and testing
// it first avoids a division by zero.
bool TGeneratedExam::Absent(int cand) const
{
    return FShape.AbsentEvery > 0 && cand % FShape.AbsentEvery == 0;
}

bool TGeneratedExam::RolePlay(int station) const
{
    return FShape.RolePlayers && station % 3 == 0;
}

// Role players get a third of the items, rounded down but at least one: 7 items give 2, and 2
// items give 1.
int TGeneratedExam::ItemCount(TPersonType person) const
{
    return person == ptRolePlayer ? std::max(1, FShape.Items / 3) : FShape.Items;
}

bool TGeneratedExam::HasSpecial(int station) const
{
    return FShape.Specials && station % 2 == 0;
}

// Items and responses count from 0 here, so the grade is the last response of the first item, for
// examiner and role player alike.
bool TGeneratedExam::IsGrade(TPersonType person, int item, int response) const
{
    (void)person;
    return FShape.Grades && item == 0 && response == FShape.Responses - 1;
}

// A negative item stands for the special response. Otherwise the grade is tested before a normal
// scale is drawn, and item * 64 + response gives each pair its own key as long as there are fewer
// than 64 responses.
const QStringList& TGeneratedExam::ScaleOf(int station, TPersonType person, int item, int response) const
{
    if (item < 0) {
        return SpecialScale();
    }
    if (IsGrade(person, item, response)) {
        return GradeScale();
    }
    return NormalScale(Hash(1, station, person, std::uint64_t(item) * 64 + std::uint64_t(response)));
}

void TGeneratedExam::Fill(TScoreTestExam& exam) const
{
    exam.Osce.fTopics.AddTopic(1, QStringLiteral("History"));
    exam.Osce.fTopics.AddTopic(2, QStringLiteral("Examination"));
    exam.Exam.StnPassMark = 2;
    exam.Exam.StnPredictedMark = 2;
    // The parity of the seed picks the pass rule, so running an odd and an even seed covers both.
    exam.Exam.PassByStations = FShape.Seed % 2 == 1;
    exam.Exam.PassMarkSingle = FShape.Stations / 2;
    exam.Exam.PassMarkOnRaw = false;
    exam.Exam.GradeScore = GeneratedList({"0", "40", "60", "80"});
    exam.Exam.GradeText = GeneratedList({"Fail", "Borderline", "Pass", "Merit"});

    for (int station = 1; station <= FShape.Stations; ++station) {
        // Stations 1, 4, 7 are interactive and 2, 5, 8 written. Stations 3, 6, 9 are role plays,
        // or written when the shape has no role players.
        const TOSCEStnStyle style = RolePlay(station) ? ossRolePlay : (station % 3 == 1 ? ossInteractive : ossWritten);
        TScoreStationDef& definition = exam.Station(station, style);
        definition.TestStation = station == 2;
        // Odd stations have NaN and even stations have 3.
        definition.PassMark = station % 2 == 1 ? GeneratedNaN : 3;
        definition.DoubleStn = station % 4 == 0;
        for (const TPersonType person : Persons) {
            if (person == ptRolePlayer && !RolePlay(station)) {
                continue;
            }
            if (HasSpecial(station)) {
                TScoreResponseDef& special = exam.Special(station, person, 0, SpecialScale());
                special.EssPos = FShape.Essentials && station % 4 == 0;
            }
            for (int item = 0; item < ItemCount(person); ++item) {
                const std::uint64_t h = Hash(2, station, person, std::uint64_t(item));
                TScoreItemDef& itemDef = exam.Item(station, person, item);
                // A remainder of 0 gives NaN, and 1 or 2 becomes the pass mark itself. The maximum
                // score below comes from the same hash, so with h = 12 the pass mark is NaN and
                // the maximum is 2.
                itemDef.PassMark = h % 3 == 0 ? GeneratedNaN : float(h % 3);
                itemDef.MaxScore = h % 4 == 0 ? 2 : GeneratedNaN;
                itemDef.Topic = 1 + item % 3;
                for (int response = 0; response < FShape.Responses; ++response) {
                    const std::uint64_t r =
                        Hash(3, station, person, std::uint64_t(item) * 64 + std::uint64_t(response));
                    TScoreResponseDef& responseDef =
                        exam.Response(station, person, item, response, ScaleOf(station, person, item, response));
                    // About one response in five gets a threshold of 1. The divisors 5, 11 and 13
                    // have no common factor, so the flags drawn from the same hash combine freely.
                    responseDef.Threshold = r % 5 == 0 ? 1 : 0;
                    if (IsGrade(person, item, response)) {
                        responseDef.IsGrade = true;
                        responseDef.TextList = GeneratedList({"Fail", "Borderline", "Pass", "Good"});
                    } else if (FShape.Essentials) {
                        responseDef.EssNeg = r % 11 == 0;
                        responseDef.EssPos = r % 13 == 0;
                    }
                }
            }
        }
    }
    // Absent candidates are added too; they are known to the examination but get no marks.
    for (int cand = 1; cand <= FShape.Candidates; ++cand) {
        exam.Candidate(cand);
    }
}

// The order matters: the caller changes the settings after Fill and before Build, and the marks
// are read between Build and Finish. The statistics come last.
std::unique_ptr<TScoreTestExam> TGeneratedExam::Score(const std::function<void(TScoringSettings&)>& set) const
{
    auto exam = std::make_unique<TScoreTestExam>(FShape.RolePlayers);
    Fill(*exam);
    set(exam->Settings);
    exam->Build();
    ForEachMark([&exam](const TScoreMark& mark) { exam->Read(mark); });
    exam->Finish();
    exam->Statistics();
    return exam;
}

// Marks come ordered by candidate, station, person, examiner, item and response. One mark object
// is reused for all calls, so a callback that wants to keep a mark must copy it.
void TGeneratedExam::ForEachMark(const std::function<void(const TScoreMark&)>& row) const
{
    TScoreMark mark;
    const auto markRow = [&](int station, TPersonType person, int item, int response) {
        const QStringList& scale = ScaleOf(station, person, item, response);
        // The box is an index into the scale, 0 to 2 for three entries. The examiner is not part
        // of the hash, so all examiners of a candidate tick the same box. Adding 1 to the item
        // turns the special's -1 into 0, apart from the normal items.
        const auto box = static_cast<int>(Hash(4,
                                               std::uint64_t(mark.CandRef) * 4096 + std::uint64_t(station),
                                               person,
                                               std::uint64_t(item + 1) * 64 + std::uint64_t(response))
                                          % std::uint64_t(scale.size()));
        // Marks count items and responses from 1, which leaves item number 0 for the special
        // response.
        mark.ItemNumber = item + 1;
        mark.ResponseNo = response + 1;
        mark.Score = scale[box].toFloat();
        mark.Responses = Letter(box);
        mark.Grade = IsGrade(person, item, response);
        row(mark);
    };
    for (int cand = 1; cand <= FShape.Candidates; ++cand) {
        if (Absent(cand)) {
            continue;
        }
        mark.CandRef = cand;
        for (int station = 1; station <= FShape.Stations; ++station) {
            mark.StationNo = station;
            for (const TPersonType person : Persons) {
                if (person == ptRolePlayer && !RolePlay(station)) {
                    continue;
                }
                mark.PersonType = person;
                for (int examiner = 0; examiner < FShape.Examiners; ++examiner) {
                    mark.ExaminerNo = 100 + examiner;
                    if (HasSpecial(station)) {
                        markRow(station, person, -1, 0);
                    }
                    for (int item = 0; item < ItemCount(person); ++item) {
                        for (int response = 0; response < FShape.Responses; ++response) {
                            markRow(station, person, item, response);
                        }
                    }
                }
            }
        }
    }
}

// Walks through the same marks as Score instead of using a formula, so the count cannot drift from
// what is generated. One present candidate at one examiner-only station without a special, with 2
// examiners, 3 items and 2 responses, gives 12.
std::int64_t TGeneratedExam::MarkCount() const
{
    std::int64_t count = 0;
    ForEachMark([&count](const TScoreMark&) { ++count; });
    return count;
}
