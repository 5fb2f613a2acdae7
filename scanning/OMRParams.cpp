/*
 * Moves the reader settings between the fields of TOMRParams and the place they are stored.
 * Reading goes through TOMRSettingsSource, which may choose the file or the registry, while saving
 * always goes to the file through SaveOMRSection. Once a save has created the file, later reads
 * therefore take it in preference to the registry. For many settings the field's present value is
 * the default, so what a read yields can depend on what the object held before.
 */
#include "scanning/OMRParams.h"

#include "foundation/CommaText.h"
#include "foundation/MemIniFile.h"
#include "scanning/OMRIniFile.h"
#include "scanning/OMRSettingsSource.h"

namespace
{
    const QString ScannerSection = QStringLiteral("Scanner");
}

QString ScannerNamesText()
{
    // The position of a name is the ordinal of its TScannerType: "Kendata XR5" stands at index 2,
    // which is stXR5. The same names are written to the settings, so a changed spelling would no
    // longer match files already saved, and a changed order would select the wrong model.
    return QStringLiteral("\"Scantron iNSIGHT/NCS OpScan\",\"DRS CD & OMR\",\"Kendata XR5\",\"Scantron Scanmark "
                          "2000\",\"Axiome AXM 900\",\"Datascan/Scantron 8X00\"");
}

TOMRParams::TOMRParams()
    : ScannerList(SplitCommaText(ScannerNamesText()))
{}

void TOMRParams::Assign(const TOMRParams& other)
{
    // A setting added to the class has to be added here, in GetParams and in SetParams, or it is
    // lost on copying, loading or saving.
    AutoStart = other.AutoStart;
    ClockTrack = other.ClockTrack;
    Config = other.Config;
    Heads = other.Heads;
    MinAdd = other.MinAdd;
    MinDark = other.MinDark;
    MinDiff = other.MinDiff;
    Printer = other.Printer;
    Scanner = other.Scanner;
    SwapOutput = other.SwapOutput;
    Tracks = other.Tracks;
}

QString TOMRParams::ScannerName() const
{
    return Scanner < ScannerList.size() ? ScannerList.at(Scanner) : QString();
}

bool TOMRParams::GetParams()
{
    const TOMRSettingsSource source(ScannerSection);
    // The machine key names the model under "Scanner", the file and the user key under "Type". An unknown name
    // keeps the model in the file ("None" is written by programs without a reader) and means NCS in the registry.
    const bool machine = source.Kind() == TOMRSettingsSource::skMachineKey;
    // The default "None" serves the file and the user key only, since the machine key raises an
    // error for a missing value.
    const QString name =
        source.ReadString(machine ? QStringLiteral("Scanner") : QStringLiteral("Type"), QStringLiteral("None"));
    // For example, "DRS CD & OMR" is found at index 1 and becomes stDRS; a name not in the list
    // gives -1.
    const qsizetype index = ScannerList.indexOf(name);
    if (index >= 0) {
        Scanner = static_cast<TScannerType>(index);
    } else if (source.Kind() != TOMRSettingsSource::skFile) {
        Scanner = stNCSOpscan;
    }
    // Reading a missing value from the machine key raises an error, so there Config is asked for
    // only when it exists. The other sources simply hand back the present value.
    if (!machine || source.ValueExists(QStringLiteral("Config"))) {
        const int config = source.ReadInteger(QStringLiteral("Config"), Config);
        // A number other than 0 or 1 matches neither command set and leaves Config as it was.
        if (config == ncsTarnwick || config == ncsStandard) {
            Config = static_cast<TNCSConfigType>(config);
        }
    }
    // Each byte setting passes its present value as the default, so a key missing from the file or
    // the user key leaves the field alone.
    Heads = source.ReadByte(QStringLiteral("Heads"), Heads);
    Tracks = source.ReadByte(QStringLiteral("Tracks"), Tracks);
    ClockTrack = source.ReadByte(QStringLiteral("Clock Track"), ClockTrack);
    MinDark = source.ReadByte(QStringLiteral("Min. Dark"), MinDark);
    MinDiff = source.ReadByte(QStringLiteral("Min. Diff"), MinDiff);
    MinAdd = source.ReadByte(QStringLiteral("Min. Add"), MinAdd);
    // Unlike the byte settings, the switches fall back to fixed values, so a missing key overrides
    // what the object held.
    Printer = source.ReadBool(QStringLiteral("Printer"), false);
    SwapOutput = source.ReadBool(QStringLiteral("Swap Output"), false);
    // A file without the key starts automatically, although a new object does not.
    AutoStart = source.ReadBool(QStringLiteral("Auto Start"), true);
    return true;
}

void TOMRParams::SetParams() const
{
    SaveOMRSection(QStringLiteral("Cannot save OMR settings."), [this](TMemIniFile& ini) {
        // value() yields an empty string for a model beyond the list, where at() would be an
        // invalid access.
        ini.WriteString(ScannerSection, QStringLiteral("Type"), ScannerList.value(Scanner));
        // Other models keep whatever Config line the file has.
        if (Scanner == stNCSOpscan) {
            ini.WriteInteger(ScannerSection, QStringLiteral("Config"), Config);
        }
        ini.WriteInteger(ScannerSection, QStringLiteral("Heads"), Heads);
        ini.WriteInteger(ScannerSection, QStringLiteral("Tracks"), Tracks);
        ini.WriteInteger(ScannerSection, QStringLiteral("Clock Track"), ClockTrack);
        ini.WriteInteger(ScannerSection, QStringLiteral("Min. Dark"), MinDark);
        ini.WriteInteger(ScannerSection, QStringLiteral("Min. Diff"), MinDiff);
        ini.WriteInteger(ScannerSection, QStringLiteral("Min. Add"), MinAdd);
        ini.WriteBool(ScannerSection, QStringLiteral("Printer"), Printer);
        ini.WriteBool(ScannerSection, QStringLiteral("Swap Output"), SwapOutput);
        ini.WriteBool(ScannerSection, QStringLiteral("Auto Start"), AutoStart);
    });
}

std::optional<QStringList> TOMRParams::ParameterList() const
{
    // Only the file is consulted, so settings that GetParams took from the registry do not appear
    // here.
    const std::optional<TMemIniFile> ini = ReadOMRIniFile();
    if (!ini) {
        return std::nullopt;
    }
    return QStringList {QLatin1Char('[') + ScannerSection + QLatin1Char(']')} + ini->ReadSectionValues(ScannerSection);
}
