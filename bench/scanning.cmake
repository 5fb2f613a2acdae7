# Scanning: a full-size sheet reply through the driver's receive handling in the chunks a link delivers; a plain
# copy of the same bytes is the floor.
vt_add_benchmark(ScanReceive LIBS vt_scanning vt_scanning_testsupport)
