# Report canvas: 200 dense table pages recorded, then rendered to PDF, each beside a bare floor.
vt_add_benchmark(ReportCanvas LIBS vt_platform_reportcanvas)
