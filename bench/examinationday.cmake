# The examination day at full size: scan acceptance, score calculation and the station scores report to PDF of
# 1,000 candidates x 20 stations, each beside its floor.
vt_add_report_benchmark(ExaminationDay LIBS vt_scanning vt_scanning_testsupport)
