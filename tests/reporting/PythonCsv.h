#pragma once

#include <QString>
#include <QStringList>

// The rows of a comma-separated file as Python's csv module reads it in the ANSI code page, each row's fields
// joined by "|".
QStringList PythonCsvRows(const QString& fileName);
