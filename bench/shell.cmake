# Candidate list: laying out the columns and the distinct values of a column over 20,000 candidates.
vt_add_benchmark(CandidateList LIBS vt_shell vt_testsupport SOURCES DialectBench.cpp DialectDatabases.cpp)
# The ctest run only proves the benchmark works: a small list keeps it brief.
set_property(TEST bench.CandidateList APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
# Station list: closing the gap a deleted station leaves in an examination of 255 stations.
vt_add_benchmark(StationRenumbering LIBS vt_shell vt_testsupport SOURCES DialectBench.cpp DialectDatabases.cpp)
set_property(TEST bench.StationRenumbering APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
# Candidate import: 10,000 rows from a comma-separated file and from an .xlsx workbook, bare and through the main
# window's Import command, beside reading the same cells and inserting the same rows with a bare statement.
pkg_check_modules(VT_BENCH_IMPORT_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
vt_add_benchmark(CandidateImport LIBS vt_shell_ui vt_testsupport Qt6::Test PkgConfig::VT_BENCH_IMPORT_XLSXWRITER
    SOURCES DialectBench.cpp DialectDatabases.cpp ../tests/model/SessionFixture.cpp)
set_property(TEST bench.CandidateImport APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
# Print Exam's plan: the merged packs of 2,000 candidates over 20 stations handed to a recording print service, beside
# a plain loop emitting the same sheets from the same rows.
vt_add_benchmark(PrintPlan LIBS vt_shell vt_testsupport SOURCES DialectBench.cpp)
set_property(TEST bench.PrintPlan APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
# Merging two examinations of 2,000 candidates and 200,000 responses each, on both dialects, beside bare inserts of
# the same rows.
vt_add_benchmark(ExamMerge LIBS vt_shell vt_testsupport SOURCES DialectBench.cpp DialectDatabases.cpp)
set_property(TEST bench.ExamMerge APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
