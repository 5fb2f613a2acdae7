#pragma once

#include <QStringList>

class QWidget;

// Before sheets go to the printer: the labels that print alike, first, and the texts that cannot be printed whole
// (each named by its station, sheet, item and response or heading), with the choice to print them as they come or
// to go back and edit them; each list names its first few in the box and every one in its details. True when there are
// none or the user prints anyway.
bool ConfirmUnfitTexts(QWidget* parent, const QStringList& alike, const QStringList& texts);

// The warning that lists texts that cannot be printed whole, for a window that has no printing to stop.
QString UnfitTextsWarning(const QStringList& texts);
