#pragma once

#include <QString>

class TtwDataset;
class TtwField;

// How the model classes read and write the columns of a row: columns that differ in name between the
// tables, one-character flags and texts cut to their column's width.

// The first column when the dataset has it, else the second (none when second is empty), else nullptr.
TtwField* FindFirstField(TtwDataset& dataset, const QString& first, const QString& second = QString());
// The same for a column the row must have: raises the dataset's "field not found" error when neither exists.
TtwField& RequiredField(TtwDataset& dataset, const QString& first, const QString& second = QString());

// A one-character flag is true when its first character is T, t, Y or y.
bool FlagIsTrue(const QString& text);
bool ReadFlag(const TtwField& field);
// Writes "T" or "F".
void WriteFlag(TtwField& field, bool value);

// The text cut to the width of the dataset's table column (unchanged for a query or a column without width).
QString CutToColumn(TtwDataset& dataset, const QString& column, const QString& text);
// The same with a fallback width for a dataset whose table is not known; 0 keeps the text whole.
QString CutToColumn(TtwDataset& dataset, const QString& column, const QString& text, int fallbackWidth);
