#pragma once

#include <array>

#include <QString>
#include <QStringList>

#include "model/SheetDefTypes.h"
#include "model/StoredFont.h"

class TMemIniFile;

enum TPaperSize : int
{
    psNone,
    psA4,
    psA5,
    psCustom
};

// Width and length of a paper in 1/100 inch.
struct TPaperDimensions
{
    int Width = 0;
    int Length = 0;
};

// The paper table: a custom paper has no size of its own (SheetWidth and SheetLength are set).
TPaperDimensions PaperDimensions(TPaperSize paper);

// The overprint geometry of one pre-printed sheet for printer alignment: paper, mark style and size, clock tracks
// or line pitch, the primary, secondary and tertiary alignment positions and their captions (positions and sizes in
// 1/100 inch). Sets of these settings can be kept by name in an ini file.
class TOverprintSheet final
{
public:
    TOverprintSheet();
    TOverprintSheet(const TOverprintSheet&) = delete;
    TOverprintSheet& operator=(const TOverprintSheet&) = delete;

    // Copies every setting; the align track as the other's effective value.
    void Assign(const TOverprintSheet& other);

    TPaperSize PaperSize() const;
    // Also sets SheetWidth and SheetLength from the paper table.
    void SetPaperSize(TPaperSize paper);
    // The alignment track; the primary track while it is 0.
    int PrimaryAlignTrack() const;
    void SetPrimaryAlignTrack(int track);

    // The ini file of the named sets: SheetIniFile with ".ini" when it has no extension, in the shared data folder
    // of all versions when it names no folder; with no file name, the product's name there.
    QString IniFileName() const;
    // The names of the sets stored, in order.
    void GetOvpSheetNames(QStringList& names) const;
    // Loads the set of that name and validates it; false when there is none or it is not valid.
    bool GetOvpSheet(const QString& sheetName);
    // Stores the settings as the set named SheetName (the first free or same-named slot). Raises EInOutError when
    // the file cannot be written.
    void PutOvpSheet();
    // True when the settings can align a sheet; otherwise every fault is shown in one error box.
    bool Validate() const;

    QString fSheetIniFile;
    QString fSheetName;
    int fSheetWidth = 827;
    int fSheetLength = 1169;
    TMarkStyle fMarkStyle = msAcrossBox;
    bool fCTrackRight = true;
    bool fUseTracks = true;
    bool fUseLPitch = false;
    int fTracksPI = 5;
    int fLPitchPI = 0;
    int fOMRMarkWidth = 16;
    int fOMRMarkHeight = 10;
    int fPrimaryTop = 0;
    int fPrimaryLeft = 0;
    int fPrimaryTrack = 0;
    int fPrimaryLine = 0;
    bool fSecondaryAcross = true;
    int fSecondaryPos = 0;
    int fTertiaryAcross = 0;
    int fTertiaryDown = 0;
    TStoredFont fTextFont;
    int fTextAcross = 0;
    int fTextDown = 0;
    QString fOverpText = QStringLiteral("Overprinting Alignment");
    QString fPrimaryText;
    QString fSecondaryText;
    QString fTertiaryText;

private:
    // The keys of one set, read with the present values as defaults, and written.
    void ReadSet(const TMemIniFile& ini, const QString& section);
    void WriteSet(TMemIniFile& ini, const QString& section) const;

    TPaperSize FPaperSize = psA4;
    int FPrimaryAlignTrack = 0;
};
