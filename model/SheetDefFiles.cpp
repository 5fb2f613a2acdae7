// The sheet definition read from its legacy files: the definition ini, the decode file, the page pictures and the
// legacy area table, all in the definition's folder.
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include "platform/paradox/ParadoxTable.h"
#include "foundation/AnsiCodec.h"
#include "foundation/MemIniFile.h"
#include "data/twTable.h"
#include "model/SheetDef.h"
#include "model/SqlTextCipher.h"

namespace
{
    const QString Definition = QStringLiteral("Definition");

    // The name with its extension replaced (or added).
    QString WithExtension(const QString& name, const QString& extension)
    {
        // The text after the last dot counts as the extension and goes together with that dot, so
        // "form.db" becomes "form.dec"; "plain paper" has none and becomes "plain paper.dec".
        const QString suffix = QFileInfo(name).suffix();
        return (suffix.isEmpty() ? name : name.chopped(suffix.size() + 1)) + extension;
    }

    // The match is exact and case-sensitive; other text, "a5" or an empty value included, falls
    // through to A4.
    TTwPaperSize PaperSizeOf(const QString& text)
    {
        if (text == QLatin1String("A5")) {
            return twsA5;
        }
        if (text == QLatin1String("Letter")) {
            return twsLetter;
        }
        if (text == QLatin1String("Legal")) {
            return twsLegal;
        }
        return twsA4;
    }

    // One response column's name each: digits counting down for up to ten columns, else letters from A.
    QString DefaultDecodeList(int columns)
    {
        QString list;
        // Up to ten columns each fit a single digit: 4 columns give "3210" and 1 gives "0", while
        // 12 give "ABCDEFGHIJKL". A count of 0 gives an empty list.
        if (columns < 11) {
            for (int column = columns - 1; column >= 0; --column) {
                list += QChar(u'0' + column);
            }
        } else {
            for (int column = 0; column < columns; ++column) {
                list += QChar(u'A' + column);
            }
        }
        return list;
    }

    // The values of a "Count" section after its first key, the names to one list and the values to the other. The
    // first key is taken for the count, wherever it stands, as the files have always been read.
    void ReadCountedList(const TMemIniFile& ini, const QString& section, QStringList& names, QStringList& values)
    {
        names.clear();
        values.clear();
        // The count only decides whether the section is read at all; it does not limit the
        // entries. With Count=2 and five further keys, all five are taken.
        if (ini.ReadInteger(section, QStringLiteral("Count"), 0) <= 0) {
            return;
        }
        const QStringList keys = ini.ReadSection(section);
        // Names and values are appended in step, so an index into one list finds its partner in
        // the other.
        for (qsizetype i = 1; i < keys.size(); ++i) {
            names.append(keys.at(i));
            values.append(ini.ReadString(section, keys.at(i), QString()));
        }
    }

    TCustomType CustomTypeOf(const QString& text)
    {
        if (text == QLatin1String("Export")) {
            return ctExport;
        }
        if (text == QLatin1String("Report")) {
            return ctReport;
        }
        if (text == QLatin1String("Import")) {
            return ctImport;
        }
        return ctNone;
    }

    // The raw lines of the [SQL] section: the Base64 text of the enciphered SQL. The section's "Loaded" key is no
    // part of it.
    QByteArray SqlSectionText(const TMemIniFile& ini)
    {
        static const QRegularExpression header(QStringLiteral("^\\s*\\[(.*)\\]\\s*$"));
        // The value may hold no further "=", which keeps a padded Base64 line apart from the key:
        // "Loaded=1" is left out, but "Loaded==" does not match and stays in the text.
        static const QRegularExpression loaded(QStringLiteral("^\\s*Loaded\\s*=\\s*[^=\\s]*\\s*$"),
                                               QRegularExpression::CaseInsensitiveOption);
        QString text;
        bool inSection = false;
        for (const QString& line : ini.GetStrings()) {
            const QRegularExpressionMatch match = header.match(line);
            if (match.hasMatch()) {
                // Every header line decides anew, so the text ends at the next section and a
                // second [SQL] section would be appended to the first.
                inSection = match.captured(1).trimmed().compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0;
            } else if (inSection && !loaded.match(line).hasMatch()) {
                text += line + QLatin1String("\r\n");
            }
        }
        // Trimming makes a section of blank lines come out empty, which LoadHeader takes as no SQL
        // at all.
        return StringToAnsi(text.trimmed());
    }

    // A file that cannot be opened gives an empty list, the same as an empty file.
    QStringList ReadTextLines(const QString& fileName)
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        // The "\r\n" alternative stands first so that a Windows line end counts as one break, not
        // two. Text ending in a break splits into one extra empty entry, which is removed below;
        // earlier blank lines are kept.
        QStringList lines = AnsiToString(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        if (!lines.isEmpty() && lines.constLast().isEmpty()) {
            lines.removeLast();
        }
        return lines;
    }
} // namespace

// Fills the row's values and the details from the ini, with a default for each absent key, so a
// missing file still yields a usable definition. The caller sets fFolderName first, since the
// decode, page and picture names are built on it. Areas and fDecode are not touched here;
// LoadFromFile adds them.
void TSheetDef::LoadHeader(const QString& fileName)
{
    // The members are used directly because the accessors would first load missing details from
    // the database. Emptying them keeps a repeated load from adding the same pages, fields and
    // reports twice.
    FPageDefs.Clear();
    FExtraFields.Clear();
    FCustomReports.Clear();
    // The pages, fields and reports of the ini are the definition's details: they are not replaced by the
    // database's details of its id (none, for a definition being imported).
    const auto recordOptions = qScopeGuard([this] {
        // Runs on every way out of LoadHeader, an exception included.
        FLoadOptions.Include(sloFields);
        FLoadOptions.Include(sloDetails);
    });
    const TMemIniFile ini(fileName);
    // The name does double duty: with its extension replaced it gives the decode file, and as it
    // stands it names the area table that LoadFromFile opens.
    fFileName = ini.ReadString(Definition, QStringLiteral("File"), QStringLiteral("plain paper"));
    fDescription = ini.ReadString(Definition, QStringLiteral("Description"), QStringLiteral("Plain A4 Paper"));
    fTitle = ini.ReadString(Definition, QStringLiteral("Title"), QString());
    fName = ini.ReadString(Definition, QStringLiteral("Name"), QString());
    fDecodeFileName = fFolderName + WithExtension(fFileName, QStringLiteral(".dec"));

    const int stations = ini.ReadInteger(Definition, QStringLiteral("Stations"), 0);
    // Page 0 exists in every definition. It takes the definition's own picture only when there are
    // no station pages; otherwise only the pages numbered from 1 read further picture settings, in
    // their own LoadHeader.
    auto general = std::make_unique<TPageDef>(fSheetID, 0);
    general->fFolderName = fFolderName;
    if (stations == 0) {
        general->fImageFileName = fFolderName + ini.ReadString(Definition, QStringLiteral("Image"), QString());
    }
    FPageDefs.Add(std::move(general));

    fSize = PaperSizeOf(ini.ReadString(Definition, QStringLiteral("Size"), QStringLiteral("A4")));
    // The status is not read from the ini: a definition loaded from files starts out active, even
    // if this object was hidden before.
    fStatus = ssActive;
    const QString margins = QStringLiteral("Margins");
    fPageRect.Top = ini.ReadInteger(margins, QStringLiteral("Top"), 50);
    fPageRect.Left = ini.ReadInteger(margins, QStringLiteral("Left"), 50);
    fPageRect.Bottom = ini.ReadInteger(margins, QStringLiteral("Bottom"), 50);
    fPageRect.Right = ini.ReadInteger(margins, QStringLiteral("Right"), 50);
    const QString overprint = QStringLiteral("Overprint");
    fOMRPos = ini.ReadInteger(overprint, QStringLiteral("OMRPos"), 0);
    fLoaded = ini.ReadBool(QStringLiteral("SQL"), QStringLiteral("Loaded"), false);
    fPrePrinted = ini.ReadBool(Definition, QStringLiteral("Preprinted"), false);
    // These defaults differ from the zeros of a new TOverprintRec, so an ini without an
    // [Overprint] section still gets a full mark geometry; TertiaryDown, for example, becomes
    // 1125, which is 11.25 inches.
    fOverprint.PrimaryLeft = ini.ReadInteger(overprint, QStringLiteral("PrimaryLeft"), 52);
    fOverprint.PrimaryTop = ini.ReadInteger(overprint, QStringLiteral("PrimaryTop"), 45);
    fOverprint.PrimaryTrack = ini.ReadInteger(overprint, QStringLiteral("PrimaryTrack"), 37);
    fOverprint.PrimaryAlignTrack = ini.ReadInteger(overprint, QStringLiteral("PrimaryAlignTrack"), 0);
    fOverprint.SecondaryPos = ini.ReadInteger(overprint, QStringLiteral("SecondaryPos"), 1);
    fOverprint.TertiaryAcross = ini.ReadInteger(overprint, QStringLiteral("TertiaryAcross"), 2);
    fOverprint.TertiaryDown = ini.ReadInteger(overprint, QStringLiteral("TertiaryDown"), 1125);
    fOverprint.TracksPI = ini.ReadInteger(overprint, QStringLiteral("TracksPI"), 5);
    fOverprint.MarkWidth = ini.ReadInteger(overprint, QStringLiteral("MarkWidth"), 16);
    fOverprint.MarkHeight = ini.ReadInteger(overprint, QStringLiteral("MarkHeight"), 10);
    // The file holds the ordinal, so the default of 1 means msAcrossBox.
    fOverprint.MarkStyle = static_cast<TMarkStyle>(ini.ReadInteger(overprint, QStringLiteral("MarkStyle"), 1));
    fOverprint.TrackRight = ini.ReadBool(overprint, QStringLiteral("TrackRight"), true);
    fOverprint.RespOffsetX = ini.ReadInteger(overprint, QStringLiteral("RespOffsetX"), 0);
    fOverprint.RespOffsetY = ini.ReadInteger(overprint, QStringLiteral("RespOffsetY"), 0);

    const QString decode = QStringLiteral("Decode");
    fDocCode = ini.ReadInteger(decode, QStringLiteral("DocCode"), 0);
    fSheetIDLength = ini.ReadInteger(decode, QStringLiteral("SheetIDLength"), 32);
    fCandNoLength = ini.ReadInteger(decode, QStringLiteral("CandNoLength"), 0);
    fExaminerNoLength = ini.ReadInteger(decode, QStringLiteral("ExaminerNoLength"), 0);
    fStationNoLength = ini.ReadInteger(decode, QStringLiteral("StationNoLength"), 0);
    fNoOfColumns = ini.ReadInteger(decode, QStringLiteral("NoOfColumns"), 1);
    fColumnWidth = ini.ReadInteger(decode, QStringLiteral("ColumnWidth"), 40);
    fNoOfQuestions = ini.ReadInteger(decode, QStringLiteral("NoOfQuestions"), 32);
    fNoOfSpecials = ini.ReadInteger(decode, QStringLiteral("NoOfSpecials"), 0);

    const QString specials = QStringLiteral("Specials");
    fSpecialTitle = ini.ReadString(specials, QStringLiteral("Title"), QStringLiteral("Special Areas"));
    fSpecialList.clear();
    // Blank or missing entries are skipped without leaving a gap: with NoOfSpecials=3 and key 2
    // empty, the list holds entries 1 and 3 at indexes 0 and 1. fNoOfSpecials stays 3, so it must
    // not be used as the length of the list.
    for (int i = 1; i <= fNoOfSpecials; ++i) {
        const QString special = ini.ReadString(specials, QString::number(i), QString());
        if (!special.isEmpty()) {
            fSpecialList.append(special);
        }
    }
    const QString sheet = QStringLiteral("Sheet");
    fResponsesOnly = ini.ReadBool(sheet, QStringLiteral("ResponsesOnly"), false);
    fDecodeList = ini.ReadString(sheet, QStringLiteral("DecodeList"), QString());
    // Needs fNoOfColumns, which has to be read before this point.
    if (fDecodeList.isEmpty()) {
        fDecodeList = DefaultDecodeList(fNoOfColumns);
    }

    const int fieldCount = ini.ReadInteger(QStringLiteral("Fields"), QStringLiteral("Count"), 0);
    for (int i = 1; i <= fieldCount; ++i) {
        auto field = std::make_unique<TExtraField>();
        // A field whose definition does not load is dropped, so there can be fewer fields than the
        // count says.
        if (field->LoadDef(ini, i)) {
            FExtraFields.Add(std::move(field));
        }
    }
    ReadCountedList(ini, QStringLiteral("Scores"), fScoreList, fScoreText);
    ReadCountedList(ini, QStringLiteral("Grades"), fGradeList, fGradeText);
    const int customCount = ini.ReadInteger(QStringLiteral("Customs"), QStringLiteral("Count"), 0);
    for (int i = 1; i <= customCount; ++i) {
        // Sections are named Custom1, Custom2 and so on. Unlike the extra fields, a missing
        // section still adds a report, of type ctNone and with the name "None".
        const QString section = QStringLiteral("Custom") + QString::number(i);
        auto report = std::make_unique<TCustomReport>();
        report->fSheetID = fSheetID;
        report->fCustomType = CustomTypeOf(ini.ReadString(section, QStringLiteral("Type"), QStringLiteral("None")));
        report->fName = ini.ReadString(section, QStringLiteral("Name"), QStringLiteral("None"));
        report->fDescription = ini.ReadString(section, QStringLiteral("Description"), QStringLiteral("None"));
        FCustomReports.Add(std::move(report));
    }

    // Stations=2 gives pages 1 and 2 besides page 0.
    for (int n = 1; n <= stations; ++n) {
        auto page = std::make_unique<TPageDef>(fSheetID, n);
        page->fFolderName = fFolderName;
        page->LoadHeader(ini);
        FPageDefs.Add(std::move(page));
    }

    fSQL.clear();
    const QByteArray sql = SqlSectionText(ini);
    if (!sql.isEmpty()) {
        // The line breaks still in the text do no harm, as fromBase64 skips characters outside the
        // Base64 alphabet by default.
        fSQL = DecipherSqlText(QByteArray::fromBase64(sql));
    }
}

// Clearing comes first because it also forgets what was loaded, which LoadHeader then records
// again. The header must precede the rest, as it supplies the decode file name, the pages and the
// table name.
void TSheetDef::LoadFromFile(const QString& fileName)
{
    Clear({sloFields, sloDetails});
    LoadHeader(fileName);
    // The decode file is optional; without it fDecode stays as the clearing left it.
    if (!fDecodeFileName.isEmpty() && QFileInfo(fDecodeFileName).isFile()) {
        fDecode = ReadTextLines(fDecodeFileName);
    }
    for (const auto& page : FPageDefs) {
        page->LoadFromFile();
    }
    // A definition without an area table, such as plain paper, is complete at this point and has
    // no areas.
    if (!TParadoxTable::Exists(fFolderName, fFileName)) {
        return;
    }
    TtwTable table(dtBDE);
    table.SetDatabaseName(fFolderName);
    table.SetTableName(fFileName);
    table.Open();
    // The order of the rows matters, since AddArea numbers and names each area as it arrives.
    for (table.First(); !table.Eof(); table.Next()) {
        auto area = std::make_unique<TSheetArea>();
        area->LoadData(table);
        AddArea(std::move(area), true);
    }
}
