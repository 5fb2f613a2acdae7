#pragma once

#include <QString>

#include "foundation/StringList.h"
#include "sheets/OvpTrayAlignSet.h"

// The overprint engine: the alignment sets of all printers, the alignment in use, and the geometry that turns
// reader tracks into positions on the paper. One lives with the Print Exam dialog.
class TOverprintPrint final
{
public:
    TOverprintPrint();
    TOverprintPrint(const TOverprintPrint&) = delete;
    TOverprintPrint& operator=(const TOverprintPrint&) = delete;

    // One set per known printer, keyed by printer name (found without regard to case).
    const TStringList<TOvpTrayAlignSet>& AlignSets() const;

    // Reads the store again: one set per alignment section; then loads the selected printer's set.
    bool GetOvpPrinters();
    // Copies the printer's set into the alignment in use; false when it has none, or when its across scale is
    // negative (loaded all the same).
    bool LoadOvpPrinter(const QString& printer);
    // As LoadOvpPrinter, a default set being added first for a printer without one; true when it had one.
    bool CheckLoadAlignSet(const QString& printer);
    // Copies the alignment in use into the set of PrinterName (added when missing); nothing without a printer.
    void SaveOvpPrinter();
    void LoadAlignSet(const TOvpTrayAlignSet& set);
    void SaveAlignSet(TOvpTrayAlignSet& set) const;
    // Writes every set that is not default into the store. A failure shows "Insufficient privileges to save new
    // parameters" through the model's prompt, returns false and leaves the file as it was.
    bool PutOvpPrinters();

    // The current printer; setting selects an installed printer of that name and loads its set.
    QString SelectedPrinter() const;
    void SetSelectedPrinter(const QString& printer);

    // The store: the shared OMR settings file.
    QString AlignIniFile;
    // The alignment in use.
    int LeftOffset = 0;
    int TopOffset = 0;
    int AcrossScale = 1000;
    int DownScale = 1000;
    // The printer (and tray) whose set is loaded.
    QString PrinterName;
    QString TrayName;

private:
    TStringList<TOvpTrayAlignSet> FAlignSets;
};
