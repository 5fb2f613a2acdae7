# The examination archive: export and import of a large examination, each beside its bare-query floor.
vt_add_benchmark(ExamArchive LIBS vt_reporting vt_testsupport PkgConfig::VT_LIBZIP
    SOURCES DialectBench.cpp DialectDatabases.cpp)
# The ctest run only proves the benchmark works: a few candidates keep it brief.
set_property(TEST bench.ExamArchive APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
