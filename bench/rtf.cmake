# RTF: a 1 MB document of formatted paragraphs, a table and a picture, and a 2 MB table, each read into a
# QTextDocument and written back (writing is the floor of reading); the table read, written and read again beside
# Qt's HTML import and export of the same table.
vt_add_benchmark(Rtf LIBS vt_platform_rtf)
