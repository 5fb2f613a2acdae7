# Station sheet layout: a station of 40 items and 200 responses laid out with real rich text; the floor measures
# the same texts once each, so the cost of the layout's trial passes shows.
vt_add_benchmark(StnLayout LIBS vt_sheets)
