# Score model and statistics.
vt_add_benchmark(Statistics LIBS vt_reporting)
