# Candidate feedback: the narrative feedback report of 1,000 candidates over 20 stations as one PDF and as one PDF per
# candidate, beside the same texts drawn by a plain loop onto a PDF.
vt_add_benchmark(FeedbackReport LIBS vt_reporting vt_testsupport
    SOURCES FeedbackBenchExam.cpp ../tests/reporting/RecordingReportWindows.cpp ../tests/model/SessionFixture.cpp)
# The ctest run only proves the benchmark works: a few candidates keep it brief.
set_property(TEST bench.FeedbackReport APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
