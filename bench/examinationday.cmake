# The examination day at full size: scan acceptance, score calculation and the station scores report to PDF of
# 1,000 candidates x 20 stations, each beside its floor.
vt_add_benchmark(ExaminationDay LIBS vt_reporting vt_scanning vt_scanning_testsupport vt_testsupport
    SOURCES ReportBenchSession.cpp ../tests/reporting/RecordingReportWindows.cpp)
target_include_directories(bench_ExaminationDay PRIVATE ${PROJECT_SOURCE_DIR}/tests/reporting)
set_property(TEST bench.ExaminationDay APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
