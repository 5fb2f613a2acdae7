#pragma once

#include <memory>

#include "platform/sql/SqlDialect.h"
#include "tests/support/TestDatabase.h"

class TGeneratedExam;

// The examination number the generated marks are stored under.
constexpr int ScoreMarksExamNo = 1;

// A database of the program's schema on that dialect holding the generated examination's marks, one
// candidate-response row per mark of examination ScoreMarksExamNo, written in one transaction, so that the score run
// can read them as a report does. Made in a temporary folder (SQLite) or on the test server (PostgreSQL) and removed
// with the object.
std::unique_ptr<TestSupport::TTestDatabase> MakeScoreMarksDatabase(TSqlDialectKind kind,
                                                                   const TGeneratedExam& generated);
