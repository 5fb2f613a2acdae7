#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "reporting/ScoreInput.h"

class TScoreTestExam;

// The shape of a generated examination.
struct TExamShape
{
    std::uint64_t Seed = 1;
    int Candidates = 20;
    int Stations = 4;
    int Items = 5;
    // Responses per item; the last response of each person's first item is a grade when Grades is set.
    int Responses = 3;
    // Examiners per candidate, station and person; all of them mark alike.
    int Examiners = 1;
    // Every this many candidates one is absent (0: none).
    int AbsentEvery = 7;
    // Role-play stations with role-player sheets.
    bool RolePlayers = true;
    bool Essentials = true;
    bool Specials = true;
    bool Grades = true;
};

// A pseudo-random examination for the score calculation, the same for the same shape: stations of every scored
// style (one of them a test station), items whose boxes score from below 0 to above 0, essential responses,
// specials and grade responses, pass marks and maxima that sometimes cut, and one marked box per candidate,
// station, person, item and response that every examiner of the candidate marks alike. The marks are computed
// from the shape when asked for, so that a large examination costs no memory for them.
class TGeneratedExam final
{
public:
    explicit TGeneratedExam(const TExamShape& shape);

    // Fills the test examination's definitions, examination values and candidates (created for
    // TScoreTestExam(shape.RolePlayers)).
    void Fill(TScoreTestExam& exam) const;
    // A test examination filled from the shape, with the settings as set changes them, scored over every mark row
    // and its statistics made.
    std::unique_ptr<TScoreTestExam> Score(const std::function<void(TScoringSettings&)>& set) const;
    // Hands every mark row to the callback in stored order; the row object is reused between calls.
    void ForEachMark(const std::function<void(const TScoreMark&)>& row) const;
    // The number of mark rows.
    std::int64_t MarkCount() const;

private:
    bool Absent(int cand) const;
    bool RolePlay(int station) const;
    int ItemCount(TPersonType person) const;
    bool HasSpecial(int station) const;
    bool IsGrade(TPersonType person, int item, int response) const;
    // The response's box scores, one of a few scales.
    const QStringList& ScaleOf(int station, TPersonType person, int item, int response) const;
    std::uint64_t Hash(std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0, std::uint64_t d = 0) const;

    TExamShape FShape;
};
