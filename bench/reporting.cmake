# Score model and statistics.
vt_add_benchmark(Statistics LIBS vt_reporting)
# Score calculation and statistics over a generated examination (the test suite's generator), with its floor.
vt_add_benchmark(ScoreCalculation LIBS vt_reporting
    SOURCES ../tests/reporting/GeneratedExam.cpp ../tests/reporting/ScoreTestExam.cpp)
target_include_directories(bench_ScoreCalculation PRIVATE ${PROJECT_SOURCE_DIR}/tests/reporting)
# The ctest run only proves the benchmark works: a few candidates keep it brief.
set_property(TEST bench.ScoreCalculation APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
