#pragma once

#include "GeneratedExam.h"

// The examination of the score benchmarks: that many candidates x 20 stations x 30 items x 4 responses x 2
// examiners, everyone present, examiner sheets only, no specials.
TExamShape ScoreBenchShape(int candidates);
