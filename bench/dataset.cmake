# Dataset layer: a large candidate-response table walked and edited through the dataset on both dialects.
vt_add_benchmark(Dataset LIBS vt_data vt_testsupport SOURCES DialectBench.cpp DialectDatabases.cpp PlainPostgres.cpp)
# The ctest run only proves the benchmark works: a small table keeps it brief.
set_property(TEST bench.Dataset APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
# The walk's floor that keeps every row is a plain program on the sqlite3 and libpq interfaces.
pkg_check_modules(VT_DATASET_BENCH_SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(VT_DATASET_BENCH_LIBPQ REQUIRED IMPORTED_TARGET libpq)
target_link_libraries(bench_Dataset PRIVATE PkgConfig::VT_DATASET_BENCH_SQLITE3 PkgConfig::VT_DATASET_BENCH_LIBPQ)
# The candidate table of 200,000 candidates read again 15 times in a row: the resident memory after each read beside
# the list's own, and the read beside a bare query keeping the same rows in the same order.
vt_add_benchmark(CandidateReadAgain LIBS vt_model vt_testsupport
    SOURCES DialectBench.cpp DialectDatabases.cpp ProcessMemory.cpp)
set_property(TEST bench.CandidateReadAgain APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
