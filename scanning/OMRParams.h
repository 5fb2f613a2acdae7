#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// The reader models; the ordinal is the model's number, the settings store the reader's name.
enum TScannerType
{
    stNCSOpscan,
    stDRS,
    stXR5,
    stScanmark,
    stAxiome,
    st8400
};

// The command set an NCS reader speaks: the maker's own or the standard one.
enum TNCSConfigType
{
    ncsTarnwick,
    ncsStandard
};

// The six reader names in model order, as one comma text (each name quoted); the reader dialog lists them too.
QString ScannerNamesText();

// The optical mark reader attached to this workstation: a machine setting kept in section [Scanner] of the shared
// OMR settings file (or read from the registry fallbacks where the file does not exist). Each GetParams reads the
// store again; SetParams writes the section and leaves every other line of the file as it is.
class TOMRParams final
{
public:
    TOMRParams();

    // Copies the eleven settings, not the lists.
    void Assign(const TOMRParams& other);

    // Reads from the first place that exists (file, machine key, user key); always true. Raises EConvertError for
    // a missing or non-numeric machine value or a byte value outside 0 to 255; what was read before it stays.
    bool GetParams();
    // Writes [Scanner]. A file that cannot be written, or a save that fails, is reported in a box headed
    // "Cannot save OMR settings."; the file then keeps its old contents and the caller is not told.
    void SetParams() const;

    // "[Scanner]" and the section's "key=value" lines of the file; nothing when the file does not exist.
    std::optional<QStringList> ParameterList() const;
    // The name of the model in ScannerList, empty when the model lies beyond it.
    QString ScannerName() const;

    bool AutoStart = false;
    quint8 ClockTrack = 0;
    TNCSConfigType Config = ncsStandard;
    quint8 Heads = 1;
    quint8 MinAdd = 6;
    quint8 MinDark = 6;
    quint8 MinDiff = 5;
    bool Printer = false;
    TScannerType Scanner = stNCSOpscan;
    QStringList ScannerList;
    bool SwapOutput = false;
    quint8 Tracks = 40;
};
