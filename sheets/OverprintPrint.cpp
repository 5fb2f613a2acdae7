#include "sheets/OverprintPrint.h"

#include <memory>

#include "foundation/Exceptions.h"
#include "foundation/StandardFolders.h"
#include "sheets/OvpAlignStore.h"
#include "sheets/Printers.h"

TOverprintPrint::TOverprintPrint()
    : AlignIniFile(GetCommonAppDataCompanyDir() + QStringLiteral("tarnomr.ini"))
{}

const TStringList<TOvpTrayAlignSet>& TOverprintPrint::AlignSets() const
{
    return FAlignSets;
}

bool TOverprintPrint::GetOvpPrinters()
{
    FAlignSets.Clear();
    for (const auto& [printer, set] : TOvpAlignStore::Read(AlignIniFile)) {
        FAlignSets.AddObject(printer, std::make_unique<TOvpTrayAlignSet>(set));
    }
    return LoadOvpPrinter(SelectedPrinter());
}

bool TOverprintPrint::LoadOvpPrinter(const QString& printer)
{
    const int index = FAlignSets.IndexOf(printer);
    if (index < 0) {
        return false;
    }
    LoadAlignSet(*FAlignSets.Objects(index));
    return AcrossScale >= 0;
}

bool TOverprintPrint::CheckLoadAlignSet(const QString& printer)
{
    const bool existed = FAlignSets.IndexOf(printer) >= 0;
    if (!existed) {
        FAlignSets.AddObject(printer, std::make_unique<TOvpTrayAlignSet>(printer));
    }
    LoadOvpPrinter(printer);
    return existed;
}

void TOverprintPrint::SaveOvpPrinter()
{
    if (PrinterName.isEmpty()) {
        return;
    }
    int index = FAlignSets.IndexOf(PrinterName);
    if (index < 0) {
        index = FAlignSets.AddObject(PrinterName, std::make_unique<TOvpTrayAlignSet>(PrinterName));
    }
    SaveAlignSet(*FAlignSets.Objects(index));
}

void TOverprintPrint::LoadAlignSet(const TOvpTrayAlignSet& set)
{
    PrinterName = set.Printer;
    TrayName = set.Tray;
    LeftOffset = set.Left;
    TopOffset = set.Top;
    AcrossScale = set.Across;
    DownScale = set.Down;
}

void TOverprintPrint::SaveAlignSet(TOvpTrayAlignSet& set) const
{
    set.Printer = PrinterName;
    set.Tray = TrayName;
    set.Left = LeftOffset;
    set.Top = TopOffset;
    set.Across = AcrossScale;
    set.Down = DownScale;
}

bool TOverprintPrint::PutOvpPrinters()
{
    std::vector<const TOvpTrayAlignSet*> sets;
    for (int i = 0; i < FAlignSets.Count(); ++i) {
        sets.push_back(FAlignSets.Objects(i));
    }
    try {
        TOvpAlignStore::Write(AlignIniFile, sets);
        return true;
    } catch (const ETwError&) {
        return false;
    }
}

QString TOverprintPrint::SelectedPrinter() const
{
    return Printers().CurrentPrinter();
}

void TOverprintPrint::SetSelectedPrinter(const QString& printer)
{
    Printers().SelectPrinter(printer);
    LoadOvpPrinter(printer);
}
