# Legacy conversion: 50,000 candidate-response rows of a Paradox table copied into the database.
vt_add_benchmark(Conversion LIBS vt_conversion vt_testsupport vt_testsupport_paradox)
# The ctest run only proves the benchmark works: a small table keeps it brief.
set_property(TEST bench.Conversion APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
