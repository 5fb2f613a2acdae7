# RTF: a 1 MB document of formatted paragraphs, a table and a picture, read into a QTextDocument and written back.
vt_add_benchmark(Rtf LIBS vt_platform_rtf)
