/*
 * Holds the layout of an overprint sheet and keeps named layouts as numbered sections of an ini
 * file. The sections count up from 0, and the first one without a description ends the list, so
 * listing, finding and saving all scan in the same way. Reading and writing a section must use the
 * same keys and are to be changed together. A value absent from the file keeps what the object
 * held before, and a layout that has been read is then validated as a whole.
 */
#include "model/OverprintSheet.h"

#include <QFileInfo>

#include "foundation/FileUtils.h"
#include "foundation/MemIniFile.h"
#include "foundation/StandardFolders.h"
#include "model/ModelPrompt.h"

namespace
{
    // Width and length, indexed by the value of TPaperSize, so the order must follow that
    // enumeration. A pair of zeros supplies no dimensions.
    constexpr std::array<TPaperDimensions, 4> PaperTable {{{0, 0}, {827, 1169}, {583, 827}, {0, 0}}};

    const QString SectionPrefix = QStringLiteral("Sheet Align Overprint ");
    const QString DescriptionKey = QStringLiteral("Description");
    const QString AlignTrackKey = QStringLiteral("Primary Align Track");

    // The prefix ends in a space, so set 0 is the section "Sheet Align Overprint 0".
    QString SetSection(int index)
    {
        return SectionPrefix + QString::number(index);
    }

    // The keys run from "FontStyle0" to "FontStyle3". As the number is stored, the order of the
    // flags must not change.
    QString StyleKey(int flag)
    {
        return QStringLiteral("FontStyle") + QString::number(flag);
    }

    // The style flags in their stored order: bold, italic, underline, strike-out.
    bool StyleFlag(const QFont& font, int flag)
    {
        switch (flag) {
        case 0:
            return font.bold();
        case 1:
            return font.italic();
        case 2:
            return font.underline();
        default:
            return font.strikeOut();
        }
    }

    // The cases must match those of StyleFlag, or a style would be read back as a different one.
    void SetStyleFlag(QFont& font, int flag, bool value)
    {
        switch (flag) {
        case 0:
            font.setBold(value);
            break;
        case 1:
            font.setItalic(value);
            break;
        case 2:
            font.setUnderline(value);
            break;
        default:
            font.setStrikeOut(value);
            break;
        }
    }

    // Limits the loops over the flags; with a higher count the default cases would treat the extra
    // flags as strike-out.
    constexpr int StyleFlagCount = 4;
} // namespace

// ReadSet casts whatever integer the file holds, so the value may lie outside the enumeration. As
// an unsigned index a negative value becomes very large, and one comparison catches both ends;
// such values give default dimensions.
TPaperDimensions PaperDimensions(TPaperSize paper)
{
    const auto index = static_cast<std::size_t>(paper);
    return index < PaperTable.size() ? PaperTable[index] : TPaperDimensions();
}

TOverprintSheet::TOverprintSheet()
{
    // The font used until ReadSet finds other values; keys missing from a section leave these in
    // place.
    fTextFont.Font = QFont(QStringLiteral("Arial"));
    fTextFont.Font.setPointSize(11);
}

void TOverprintSheet::Assign(const TOverprintSheet& other)
{
    if (&other == this) {
        return;
    }
    fSheetIniFile = other.fSheetIniFile;
    fSheetName = other.fSheetName;
    FPaperSize = other.FPaperSize;
    fSheetWidth = other.fSheetWidth;
    fSheetLength = other.fSheetLength;
    fMarkStyle = other.fMarkStyle;
    fCTrackRight = other.fCTrackRight;
    fUseTracks = other.fUseTracks;
    fUseLPitch = other.fUseLPitch;
    fTracksPI = other.fTracksPI;
    fLPitchPI = other.fLPitchPI;
    fOMRMarkWidth = other.fOMRMarkWidth;
    fOMRMarkHeight = other.fOMRMarkHeight;
    fPrimaryTop = other.fPrimaryTop;
    fPrimaryLeft = other.fPrimaryLeft;
    fPrimaryTrack = other.fPrimaryTrack;
    // Copies the track in effect, not the raw field: if the source holds 0 and its primary track
    // is 5, the copy holds 5 and no longer follows later changes of its own primary track.
    FPrimaryAlignTrack = other.PrimaryAlignTrack();
    fPrimaryLine = other.fPrimaryLine;
    fSecondaryAcross = other.fSecondaryAcross;
    fSecondaryPos = other.fSecondaryPos;
    fTertiaryAcross = other.fTertiaryAcross;
    fTertiaryDown = other.fTertiaryDown;
    fTextFont = other.fTextFont;
    fTextAcross = other.fTextAcross;
    fTextDown = other.fTextDown;
    fOverpText = other.fOverpText;
    fPrimaryText = other.fPrimaryText;
    fSecondaryText = other.fSecondaryText;
    fTertiaryText = other.fTertiaryText;
}

TPaperSize TOverprintSheet::PaperSize() const
{
    return FPaperSize;
}

// Replaces both dimensions, also those set by hand, so a sheet's own width and length must be
// assigned after the paper size.
void TOverprintSheet::SetPaperSize(TPaperSize paper)
{
    FPaperSize = paper;
    const TPaperDimensions size = PaperDimensions(paper);
    fSheetWidth = size.Width;
    fSheetLength = size.Length;
}

// An align track of 0 means none of its own, and the primary track is used.
int TOverprintSheet::PrimaryAlignTrack() const
{
    return FPrimaryAlignTrack != 0 ? FPrimaryAlignTrack : fPrimaryTrack;
}

void TOverprintSheet::SetPrimaryAlignTrack(int track)
{
    FPrimaryAlignTrack = track;
}

// For example, "sheets" becomes sheets.ini in the common application data folder, while
// "C:\Forms\sheets.dat" is used as "C:/Forms/sheets.dat".
QString TOverprintSheet::IniFileName() const
{
    QString name = fSheetIniFile;
    // Backslashes are turned first, because QFileInfo and the test for a folder below look for
    // forward slashes.
    name.replace(u'\\', u'/');
    const QFileInfo info(name);
    // True for an empty name and also for a path ending in a slash; both lead to the file named
    // after the product.
    if (info.fileName().isEmpty()) {
        return JoinPath(GetCommonAppDataDir(true), GetProductName() + QStringLiteral(".ini"));
    }
    if (info.suffix().isEmpty()) {
        name += QStringLiteral(".ini");
    }
    // A name with any folder part is used as it stands; only a bare file name is placed in the
    // common folder.
    return name.contains(u'/') ? name : JoinPath(GetCommonAppDataDir(true), name);
}

void TOverprintSheet::GetOvpSheetNames(QStringList& names) const
{
    names.clear();
    const TMemIniFile ini(IniFileName());
    for (int i = 0;; ++i) {
        const QString description = ini.ReadString(SetSection(i), DescriptionKey, QString());
        if (description.isEmpty()) {
            return;
        }
        names.append(description);
    }
}

// False means either that no set has this name, with the object unchanged, or that the set did not
// pass Validate, in which case its values have already been read in. The name must match exactly,
// including case. fSheetName is not changed, and it is the name PutOvpSheet saves under.
bool TOverprintSheet::GetOvpSheet(const QString& sheetName)
{
    const TMemIniFile ini(IniFileName());
    for (int i = 0;; ++i) {
        const QString description = ini.ReadString(SetSection(i), DescriptionKey, QString());
        if (description.isEmpty()) {
            return false;
        }
        if (description == sheetName) {
            ReadSet(ini, SetSection(i));
            return Validate();
        }
    }
}

void TOverprintSheet::PutOvpSheet()
{
    TMemIniFile ini(IniFileName());
    int i = 0;
    for (;; ++i) {
        const QString description = ini.ReadString(SetSection(i), DescriptionKey, QString());
        // Stops at the set of the same name, which is then overwritten, or at the first free
        // number. With "A" in 0 and "B" in 1, saving "B" rewrites 1 and saving "C" creates 2.
        if (description.isEmpty() || description == fSheetName) {
            break;
        }
    }
    WriteSet(ini, SetSection(i));
    // Comes last, once the whole set has been written to the ini object.
    ini.UpdateFile();
}

// Each read passes the field's present value as the default, so a section may hold just some of
// the keys. The description is left to the caller, which has already matched it.
void TOverprintSheet::ReadSet(const TMemIniFile& ini, const QString& section)
{
    const auto readInt = [&](const char* key, int value) {
        return ini.ReadInteger(section, QString::fromLatin1(key), value);
    };
    const auto readBool = [&](const char* key, bool value) {
        return ini.ReadBool(section, QString::fromLatin1(key), value);
    };
    const auto readText = [&](const char* key, const QString& value) {
        return ini.ReadString(section, QString::fromLatin1(key), value);
    };
    FPaperSize = static_cast<TPaperSize>(readInt("Paper Size", FPaperSize));
    fSheetWidth = readInt("Sheet Width", fSheetWidth);
    fSheetLength = readInt("Sheet Length", fSheetLength);
    // A dimension still at zero is taken from the paper size; one that is not zero takes
    // precedence over the table.
    if (fSheetWidth == 0) {
        fSheetWidth = PaperDimensions(FPaperSize).Width;
    }
    if (fSheetLength == 0) {
        fSheetLength = PaperDimensions(FPaperSize).Length;
    }
    fMarkStyle = static_cast<TMarkStyle>(readInt("Mark Style", fMarkStyle));
    fCTrackRight = readBool("Clock Track Right", fCTrackRight);
    fUseTracks = readBool("Use Tracks", fUseTracks);
    fUseLPitch = readBool("Use Line Pitch", fUseLPitch);
    fTracksPI = readInt("Tracks Per Inch", fTracksPI);
    fLPitchPI = readInt("Line Pitch Per Inch", fLPitchPI);
    fOMRMarkWidth = readInt("OMR Mark Width", fOMRMarkWidth);
    fOMRMarkHeight = readInt("OMR Mark Height", fOMRMarkHeight);
    fPrimaryTop = readInt("Primary Top", fPrimaryTop);
    fPrimaryLeft = readInt("Primary Left", fPrimaryLeft);
    fPrimaryTrack = readInt("Primary Track", fPrimaryTrack);
    // Must come after the primary track has been read, since that is the default: with a primary
    // track of 4 and no align key the align track becomes 4.
    FPrimaryAlignTrack = ini.ReadInteger(section, AlignTrackKey, fPrimaryTrack);
    fPrimaryLine = readInt("Primary Line", fPrimaryLine);
    fSecondaryAcross = readBool("Secondary Across", fSecondaryAcross);
    fSecondaryPos = readInt("Secondary Distance", fSecondaryPos);
    fTertiaryAcross = readInt("Tertiary Across", fTertiaryAcross);
    fTertiaryDown = readInt("Tertiary Down", fTertiaryDown);
    fTextFont.Charset = readInt("FontCharset", fTextFont.Charset);
    fTextFont.Colour = readInt("FontColor", fTextFont.Colour);
    fTextFont.Font.setFamily(readText("FontName", fTextFont.Font.family()));
    fTextFont.Pitch = readInt("FontPitch", fTextFont.Pitch);
    fTextFont.Font.setPointSize(readInt("FontSize", fTextFont.Font.pointSize()));
    for (int flag = 0; flag < StyleFlagCount; ++flag) {
        // A missing key passes the font's present style back in, leaving it unchanged.
        SetStyleFlag(fTextFont.Font, flag, ini.ReadBool(section, StyleKey(flag), StyleFlag(fTextFont.Font, flag)));
    }
    fTextAcross = readInt("Text Across", fTextAcross);
    fTextDown = readInt("Text Down", fTextDown);
    fOverpText = readText("Overprint Text", fOverpText);
    fPrimaryText = readText("Primary Text", fPrimaryText);
    fSecondaryText = readText("Secondary Text", fSecondaryText);
    fTertiaryText = readText("Tertiary Text", fTertiaryText);
}

void TOverprintSheet::WriteSet(TMemIniFile& ini, const QString& section) const
{
    const auto writeInt = [&](const char* key, int value) {
        ini.WriteInteger(section, QString::fromLatin1(key), value);
    };
    const auto writeBool = [&](const char* key, bool value) {
        ini.WriteBool(section, QString::fromLatin1(key), value);
    };
    const auto writeText = [&](const char* key, const QString& value) {
        ini.WriteString(section, QString::fromLatin1(key), value);
    };
    // The description is what makes the section count as used; without it the scans would end here
    // and miss every later set.
    ini.WriteString(section, DescriptionKey, fSheetName);
    writeInt("Paper Size", FPaperSize);
    writeInt("Sheet Width", fSheetWidth);
    writeInt("Sheet Length", fSheetLength);
    writeInt("Mark Style", fMarkStyle);
    writeBool("Clock Track Right", fCTrackRight);
    writeBool("Use Tracks", fUseTracks);
    writeBool("Use Line Pitch", fUseLPitch);
    writeInt("Tracks Per Inch", fTracksPI);
    writeInt("Line Pitch Per Inch", fLPitchPI);
    writeInt("OMR Mark Width", fOMRMarkWidth);
    writeInt("OMR Mark Height", fOMRMarkHeight);
    writeInt("Primary Top", fPrimaryTop);
    writeInt("Primary Left", fPrimaryLeft);
    writeInt("Primary Track", fPrimaryTrack);
    // An own align track equal to the primary track is not stored: it reads back as the primary track.
    if (FPrimaryAlignTrack != 0 && FPrimaryAlignTrack == fPrimaryTrack) {
        // Deleting also removes a value left from an earlier save, which would otherwise be read
        // back in place of the primary track.
        ini.DeleteKey(section, AlignTrackKey);
    } else {
        // An align track of 0 is written as the number of the primary track, never as 0.
        ini.WriteInteger(section, AlignTrackKey, PrimaryAlignTrack());
    }
    writeInt("Primary Line", fPrimaryLine);
    writeBool("Secondary Across", fSecondaryAcross);
    writeInt("Secondary Distance", fSecondaryPos);
    writeInt("Tertiary Across", fTertiaryAcross);
    writeInt("Tertiary Down", fTertiaryDown);
    writeInt("FontCharset", fTextFont.Charset);
    writeInt("FontColor", fTextFont.Colour);
    writeText("FontName", fTextFont.Font.family());
    writeInt("FontPitch", fTextFont.Pitch);
    writeInt("FontSize", fTextFont.Font.pointSize());
    for (int flag = 0; flag < StyleFlagCount; ++flag) {
        ini.WriteBool(section, StyleKey(flag), StyleFlag(fTextFont.Font, flag));
    }
    writeInt("Text Across", fTextAcross);
    writeInt("Text Down", fTextDown);
    writeText("Overprint Text", fOverpText);
    writeText("Primary Text", fPrimaryText);
    writeText("Secondary Text", fSecondaryText);
    writeText("Tertiary Text", fTertiaryText);
}

// Collects all faults and shows them in a single message, so the user can correct them in one go.
// Zero counts as not set throughout, and no value is changed.
bool TOverprintSheet::Validate() const
{
    QStringList faults;
    if (FPaperSize == psNone) {
        faults << QStringLiteral("Paper size is null");
    }
    // Only a custom sheet has to bring its own dimensions.
    if (FPaperSize == psCustom) {
        if (fSheetWidth == 0) {
            faults << QStringLiteral("Sheet width is zero");
        }
        if (fSheetLength == 0) {
            faults << QStringLiteral("Sheet length is zero");
        }
    }
    if (fMarkStyle == msNone) {
        faults << QStringLiteral("Align mark style is null");
    }
    // The track density matters only when positions are given in tracks.
    if (fUseTracks && fTracksPI == 0) {
        faults << QStringLiteral("Tracks per inch is zero");
    }
    if (fOMRMarkWidth == 0) {
        faults << QStringLiteral("OMR mark width is zero");
    }
    if (fOMRMarkHeight == 0) {
        faults << QStringLiteral("OMR mark height is zero");
    }
    // The primary position needs a track when tracks are in use and a line when line pitch is;
    // both cases share one message.
    if ((fUseTracks && fPrimaryTrack == 0) || (fUseLPitch && fPrimaryLine == 0)) {
        faults << QStringLiteral("Primary track is zero");
    }
    // Required whether or not tracks or line pitch are in use.
    if (fPrimaryTop == 0 || fPrimaryLeft == 0) {
        faults << QStringLiteral("Primary position is invalid");
    }
    if (fSecondaryPos == 0) {
        faults << QStringLiteral("Secondary position is invalid");
    }
    if (fTertiaryAcross == 0 || fTertiaryDown == 0) {
        faults << QStringLiteral("Tertiary position is invalid");
    }
    if (faults.isEmpty()) {
        return true;
    }
    PromptError(QStringLiteral("Invalid overprint settings\n\n") + faults.join(u'\n'));
    return false;
}
