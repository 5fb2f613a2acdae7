# Dataset layer: a large candidate-response table walked and edited through the dataset on both dialects.
vt_add_benchmark(Dataset LIBS vt_data vt_testsupport SOURCES DialectBench.cpp)
# The ctest run only proves the benchmark works: a small table keeps it brief.
set_property(TEST bench.Dataset APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
