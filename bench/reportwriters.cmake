# Report documents: a 1,000-candidate report (one page each) written by each document writer and through the page
# snapshot, each beside a plain loop writing the same texts.
pkg_check_modules(VT_BENCH_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
vt_add_benchmark(ReportWriters LIBS vt_platform_reportcanvas PkgConfig::VT_BENCH_XLSXWRITER)
