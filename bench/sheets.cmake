# Station sheet layout: a station of 40 items and 200 responses laid out with real rich text; the floor measures
# the same texts once each, so the cost of the layout's trial passes shows.
vt_add_benchmark(StnLayout LIBS vt_sheets SOURCES BenchSupport.cpp)

# Print Exam: 200 merged sheets of a 20-item station printed into a PDF with every hook (alignment, identification
# row, header and footer areas, substitution codes); the floor lays the same pages out with the layout alone.
vt_add_benchmark(StationPrint LIBS vt_sheets vt_testsupport SOURCES BenchSupport.cpp)

# Layout window: one edit's redrawing of a 40-item station into the page preview; the floor is the layout alone
# drawing the same station on an image of the preview's page.
vt_add_benchmark(LayoutEditing LIBS vt_sheets_ui vt_testsupport SOURCES BenchSupport.cpp)
