# Scanning: a full-size sheet reply through the driver's receive handling in the chunks a link delivers; a plain
# copy of the same bytes is the floor.
vt_add_benchmark(ScanReceive LIBS vt_scanning vt_scanning_testsupport)

# Sheet decoding: 2,000 mark fields of an NCS sheet image through the driver's field decoding and the sheet
# object's whole decode; reading the same cells in a plain loop is the floor.
vt_add_benchmark(SheetDecode LIBS vt_scanning vt_scanning_testsupport)

# Reader programs: a 2,000-field decode converted to a Scantron form and an Axiome program; the decode's own
# expansion of the same lines is the floor.
vt_add_benchmark(ReaderPrograms LIBS vt_scanning vt_scanning_testsupport)

# Accepting scanned sheets: 1,000 documents of a 20-item station stored as candidate-response rows on both
# dialects; a bare prepared insert of the same rows, one transaction per sheet, is the floor.
vt_add_benchmark(ScanAccept LIBS vt_scanning vt_scanning_testsupport SOURCES DialectBench.cpp)
set_property(TEST bench.ScanAccept APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
