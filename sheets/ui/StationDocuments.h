#pragma once

class QString;

// Prints one of a station's associated documents on the printer and waits until it was handed over. Raises
// ETwError naming the document when it does not exist, when no program can print it or when printing failed.
void PrintAssociatedDocument(const QString& fileName, const QString& printer);
