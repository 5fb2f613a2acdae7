# Score model and statistics.
vt_add_benchmark(Statistics LIBS vt_reporting)
# Score calculation and statistics over a generated examination (the test suite's generator), with its floor, and
# the same with the marks read from a database made once for the program on each dialect, beside a plain program
# reading the same rows.
vt_add_benchmark(ScoreCalculation LIBS vt_reporting vt_testsupport
    SOURCES ../tests/reporting/GeneratedExam.cpp ../tests/reporting/ScoreTestExam.cpp ScoreBenchShape.cpp
    ScoreMarksDatabase.cpp ProcessMemory.cpp AllocationCount.cpp DialectBench.cpp DialectDatabases.cpp
    PlainPostgres.cpp PlainRows.cpp PooledRows.cpp)
target_include_directories(bench_ScoreCalculation PRIVATE ${PROJECT_SOURCE_DIR}/tests/reporting)
# The database row's floors are plain programs on the sqlite3 and libpq interfaces.
pkg_check_modules(VT_BENCH_SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(VT_BENCH_LIBPQ REQUIRED IMPORTED_TARGET libpq)
pkg_check_modules(VT_BENCH_ICU REQUIRED IMPORTED_TARGET icu-i18n icu-uc)
target_link_libraries(bench_ScoreCalculation PRIVATE PkgConfig::VT_BENCH_SQLITE3 PkgConfig::VT_BENCH_LIBPQ
    PkgConfig::VT_BENCH_ICU)
# The ctest run only proves the benchmark works: a few candidates keep it brief.
set_property(TEST bench.ScoreCalculation APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
# The score export's lines over a generated, scored examination, beside a plain loop appending the same values.
vt_add_benchmark(ScoreExport LIBS vt_reporting
    SOURCES ../tests/reporting/GeneratedExam.cpp ../tests/reporting/ScoreTestExam.cpp)
target_include_directories(bench_ScoreExport PRIVATE ${PROJECT_SOURCE_DIR}/tests/reporting)
set_property(TEST bench.ScoreExport APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
# The station scores report over 1,000 candidates x 20 stations recorded and written to PDF, beside a bare query
# and a plain loop drawing the same cells onto a PDF.
vt_add_report_benchmark(StationScoresReport)
# The station list of 200 stations x 30 items recorded and written to PDF, beside a bare query and a plain loop
# drawing the same rows onto a PDF.
vt_add_report_benchmark(StationListReport)
# The missing-papers report of 1,000 candidates x 20 stations recorded on both dialects, beside a bare forward-only
# query over the same rows.
vt_add_report_benchmark(MissingPapers)
# The statistical analysis of 1,000 candidates x 20 stations x 30 items recorded and written to PDF, beside a plain
# loop drawing the same texts onto a PDF.
vt_add_report_benchmark(StatisticsReport)
# The statistics file for the bank product of 1,000 candidates x 20 stations x 30 items, beside a plain loop packing
# the same records into a byte array.
vt_add_report_benchmark(StatsExportBN)
# The examiners' check lists of 1,000 candidates over 20 stations to PDF and both examiners' score exports, each
# beside a bare query and a plain loop over the same rows.
vt_add_report_benchmark(ListsAndExports)
# The statistics of 1,000 candidates x 20 stations x 30 items saved to a bank database on both dialects, beside bare
# prepared queries writing the same rows.
vt_add_report_benchmark(SaveStatsBN)
# Every figure of the score run over generated examinations, in hexadecimal floating point: run before and after a
# change to the score run and compare.
add_executable(score_figure_dump EXCLUDE_FROM_ALL ScoreFigureDump.cpp ScoreBenchShape.cpp ScoreMarksDatabase.cpp
    ../tests/reporting/GeneratedExam.cpp ../tests/reporting/ScoreTestExam.cpp)
target_include_directories(score_figure_dump PRIVATE ${PROJECT_SOURCE_DIR}/tests/reporting)
target_link_libraries(score_figure_dump PRIVATE vt_common vt_reporting vt_testsupport)
add_dependencies(benchmarks score_figure_dump)
