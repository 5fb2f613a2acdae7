# Station rows: full saves and loads of stations with their items and responses, with the bare-query floor.
vt_add_benchmark(StationRows LIBS vt_model vt_testsupport SOURCES DialectBench.cpp DialectDatabases.cpp)
# The ctest run only proves the benchmark works: a few items keep it brief.
set_property(TEST bench.StationRows APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
