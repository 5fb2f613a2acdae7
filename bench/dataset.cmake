# Dataset layer: a large candidate-response table walked and edited through the dataset on both dialects.
vt_add_benchmark(Dataset LIBS vt_data vt_testsupport
    SOURCES DialectBench.cpp DialectDatabases.cpp PlainRows.cpp PooledRows.cpp)
# The ctest run only proves the benchmark works: a small table keeps it brief.
set_property(TEST bench.Dataset APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
# The floors that keep every row are plain programs on the sqlite3 and libpq interfaces, the list's ordering names
# with ICU's collator.
pkg_check_modules(VT_DATASET_BENCH_SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(VT_DATASET_BENCH_LIBPQ REQUIRED IMPORTED_TARGET libpq)
pkg_check_modules(VT_DATASET_BENCH_ICU REQUIRED IMPORTED_TARGET icu-i18n icu-uc)
target_link_libraries(bench_Dataset PRIVATE PkgConfig::VT_DATASET_BENCH_SQLITE3 PkgConfig::VT_DATASET_BENCH_LIBPQ
    PkgConfig::VT_DATASET_BENCH_ICU)
# The candidate table of 200,000 candidates read again 15 times in a row: the resident memory after each read beside
# the list's own, and the read beside a bare query keeping the same rows in the same order.
vt_add_benchmark(CandidateReadAgain LIBS vt_model vt_testsupport
    SOURCES DialectBench.cpp DialectDatabases.cpp ProcessMemory.cpp PlainRows.cpp PooledRows.cpp)
target_link_libraries(bench_CandidateReadAgain PRIVATE PkgConfig::VT_DATASET_BENCH_SQLITE3
    PkgConfig::VT_DATASET_BENCH_LIBPQ PkgConfig::VT_DATASET_BENCH_ICU)
set_property(TEST bench.CandidateReadAgain APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
