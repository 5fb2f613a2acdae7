# Comparative feedback: the percentile feedback of 1,000 candidates against 1,000 over 20 stations, beside the band
# counts from a plain loop over sorted values; the domain report of the same candidates to PDF, beside a plain PDF loop.
vt_add_benchmark(PercentileFeedback LIBS vt_reporting vt_testsupport
    SOURCES FeedbackBenchExam.cpp ../tests/reporting/RecordingReportWindows.cpp ../tests/model/SessionFixture.cpp)
# The ctest run only proves the benchmark works: a few candidates keep it brief.
set_property(TEST bench.PercentileFeedback APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
