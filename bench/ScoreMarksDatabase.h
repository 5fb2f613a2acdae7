#pragma once

class TGeneratedExam;

namespace TestSupport
{
    class TTestDatabase;
} // namespace TestSupport

// The examination number the generated marks are stored under.
constexpr int ScoreMarksExamNo = 1;

// Fills a database of the program's schema on its dialect with the generated examination's marks, one
// candidate-response row per mark of examination ScoreMarksExamNo, written in one transaction, so that the score run
// can read them as a report does.
void FillScoreMarks(TestSupport::TTestDatabase& database, const TGeneratedExam& generated);
