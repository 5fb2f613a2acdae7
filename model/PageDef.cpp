/*
 * Fills a page definition from one of two sources, a row of pages or a legacy ini file, and writes
 * it back as a row. On the ini path LoadHeader reads the texts and lists of station fNumber and
 * builds the picture's path, and LoadFromFile then loads the picture from that path. Score and
 * grade entries share one text form, a response number before a mark, which LoadHeader writes and
 * GetScores takes apart. The database path keeps each list as one comma text and the picture as
 * JPEG bytes, and a picture that cannot be decoded or encoded raises EConvertError.
 */
#include "model/PageDef.h"

#include <QBuffer>
#include <QFileInfo>

#include "foundation/CommaText.h"
#include "foundation/Exceptions.h"
#include "foundation/MemIniFile.h"
#include "data/SchemaDefinition.h"
#include "data/twDataset.h"
#include "model/DefinitionRows.h"

namespace
{
    const QString ResponseMark = QStringLiteral("___");

    QStringList ReadList(TtwDataset& dataset, const QString& column)
    {
        return SplitCommaText(dataset.FieldByName(column).AsString());
    }

    QByteArray JpegBytes(const QImage& image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPEG")) {
            throw EConvertError(QStringLiteral("The page picture cannot be stored as a JPEG image."));
        }
        return bytes;
    }

    // Adds the "name=value" entries of an ini section to names and values, each prefixed (a response's number and
    // "___"); "Count" is no entry. A section without entries adds one empty entry, the prefix alone.
    void AddSectionEntries(const TMemIniFile& ini,
                           const QString& section,
                           const QString& prefix,
                           QStringList& names,
                           QStringList& values)
    {
        bool added = false;
        for (const QString& line : ini.ReadSectionValues(section)) {
            const qsizetype equals = line.indexOf(u'=');
            const QString name = line.left(equals);
            // A line without "=" gives -1 here and is skipped. The name is trimmed only for the
            // comparison with Count; the entry keeps it as read.
            if (equals < 0 || name.trimmed().compare(QLatin1String("Count"), Qt::CaseInsensitive) == 0) {
                continue;
            }
            // Both lists grow together, so a name and its value stand at the same index.
            names.append(prefix + name);
            values.append(prefix + line.mid(equals + 1));
            added = true;
        }
        // The lone prefix keeps an empty section visible: for response 2 it is "2___", which makes
        // HasScores true for 2 while GetScores adds no text for it.
        if (!added) {
            names.append(prefix);
            values.append(prefix);
        }
    }
} // namespace

TPageDef::TPageDef(int sheetId, int pageNo)
    : fSheetID(sheetId)
    , fNumber(pageNo)
{}

void TPageDef::Assign(const TPageDef& source)
{
    if (&source == this) {
        return;
    }
    fSheetID = source.fSheetID;
    fPageID = source.fPageID;
    fNumber = source.fNumber;
    fTitle = source.fTitle;
    fStyle = source.fStyle;
    fImageFileName = source.fImageFileName;
    fImage = source.fImage;
    fScoreList = source.fScoreList;
    fScoreText = source.fScoreText;
    fGradeList = source.fGradeList;
    fGradeText = source.fGradeText;
}

bool TPageDef::Compare(const TPageDef& other) const
{
    // QImage compares the pictures' contents, and JPEG loses detail, so a page read back after
    // saving can differ from the one saved. fImageFileName and fFolderName do not count.
    return fSheetID == other.fSheetID && fPageID == other.fPageID && fNumber == other.fNumber && fTitle == other.fTitle
           && fStyle == other.fStyle && fImage == other.fImage && fScoreList == other.fScoreList
           && fScoreText == other.fScoreText && fGradeList == other.fGradeList && fGradeText == other.fGradeText;
}

void TPageDef::Clear()
{
    fScoreList.clear();
    fScoreText.clear();
    fGradeList.clear();
    fGradeText.clear();
    fImage = QImage();
}

bool TPageDef::GetScores(const QStringList& source, QStringList* target, int responseNo)
{
    // Emptied before the source is read, so target must not be the source list itself.
    if (target != nullptr) {
        target->clear();
    }
    bool found = false;
    const QString number = QString::number(responseNo);
    for (const QString& entry : source) {
        const qsizetype mark = entry.indexOf(ResponseMark);
        QString text;
        if (mark >= 0) {
            // The part before the mark has to be the number as QString::number spells it:
            // "2___Good" counts for response 2, "02___Good" for none.
            if (QStringView(entry).left(mark).compare(number, Qt::CaseInsensitive) != 0) {
                continue;
            }
            text = entry.mid(mark + ResponseMark.size());
        } else if (responseNo == 0) {
            text = entry;
        } else {
            continue;
        }
        // Set before the text is looked at, so an entry with an empty text still counts as found.
        found = true;
        if (target != nullptr && !text.isEmpty()) {
            target->append(text);
        }
    }
    return found;
}

bool TPageDef::HasScores(const QStringList& source, int responseNo)
{
    return GetScores(source, nullptr, responseNo);
}

void TPageDef::LoadFromDatabase(TtwDataset& dataset)
{
    fPageID = dataset.FieldByName(QStringLiteral("id")).AsInteger();
    fSheetID = dataset.FieldByName(QStringLiteral("sheetid")).AsInteger();
    fNumber = dataset.FieldByName(QStringLiteral("pageno")).AsInteger();
    fTitle = dataset.FieldByName(QStringLiteral("title")).AsString();
    fStyle = static_cast<TOSCEStnStyle>(dataset.FieldByName(QStringLiteral("style")).AsInteger());
    const QByteArray image = dataset.FieldByName(QStringLiteral("image")).AsBytes();
    // Dropped first, so a row without a picture does not leave the previous row's picture in a
    // reused object.
    fImage = QImage();
    if (!image.isEmpty() && !fImage.loadFromData(image, "JPEG")) {
        throw EConvertError(QStringLiteral("The picture of page %1 is not a JPEG image.").arg(fNumber));
    }
    fScoreList = ReadList(dataset, QStringLiteral("scorelist"));
    fScoreText = ReadList(dataset, QStringLiteral("scoretext"));
    fGradeList = ReadList(dataset, QStringLiteral("gradelist"));
    fGradeText = ReadList(dataset, QStringLiteral("gradetext"));
}

void TPageDef::SaveToDatabase(const QString& connectionName)
{
    // Encoded before the row is touched, so a picture that cannot be stored leaves the row as it was.
    const QByteArray image = fImage.isNull() ? QByteArray() : JpegBytes(fImage);
    SaveDefinitionRow(connectionName, QStringLiteral("pages"), fPageID, [&](TtwDataset& row) {
        row.FieldByName(QStringLiteral("sheetid")).SetAsInteger(fSheetID);
        row.FieldByName(QStringLiteral("pageno")).SetAsInteger(fNumber);
        row.FieldByName(QStringLiteral("title"))
            .SetAsString(Schema::CutToWidth(QStringLiteral("pages"), QStringLiteral("title"), fTitle));
        row.FieldByName(QStringLiteral("style")).SetAsInteger(fStyle);
        if (!image.isEmpty()) {
            row.FieldByName(QStringLiteral("image")).SetAsBytes(image);
        }
        row.FieldByName(QStringLiteral("scorelist")).SetAsString(JoinCommaText(fScoreList));
        row.FieldByName(QStringLiteral("scoretext")).SetAsString(JoinCommaText(fScoreText));
        row.FieldByName(QStringLiteral("gradelist")).SetAsString(JoinCommaText(fGradeList));
        row.FieldByName(QStringLiteral("gradetext")).SetAsString(JoinCommaText(fGradeText));
    });
}

// fNumber and fFolderName have to be set before the call, as the section names and the picture's
// path are built from them.
void TPageDef::LoadHeader(const TMemIniFile& ini)
{
    const QString number = QString::number(fNumber);
    const QString station = QStringLiteral("Station") + number;
    fTitle = ini.ReadString(station, QStringLiteral("Title"), QStringLiteral("Station ") + number);
    fStyle = static_cast<TOSCEStnStyle>(ini.ReadInteger(station, QStringLiteral("Style"), ossInteractive));
    // The folder is joined as it stands, so it has to end with its separator. Without an Image key
    // the path is the folder alone, which LoadFromFile takes as no picture.
    fImageFileName = fFolderName + ini.ReadString(station, QStringLiteral("Image"), QString());
    fScoreList.clear();
    fScoreText.clear();
    fGradeList.clear();
    fGradeText.clear();
    const QString prefix = QStringLiteral("STATION") + number;
    // Section names are compared trimmed and in capitals, but read under their own spelling. For
    // station 1 the prefix also fits "STATION12SCORES"; the rest is then "2SCORES", which matches
    // no branch below.
    for (const QString& section : ini.ReadSections()) {
        const QString name = section.trimmed().toUpper();
        if (!name.startsWith(prefix)) {
            continue;
        }
        const QString rest = name.mid(prefix.size());
        if (rest == QLatin1String("SCORES")) {
            AddSectionEntries(ini, section, QString(), fScoreList, fScoreText);
        } else if (rest == QLatin1String("GRADES")) {
            AddSectionEntries(ini, section, QString(), fGradeList, fGradeText);
        } else if (rest.startsWith(QLatin1String("RESPONSE"))) {
            const bool scores = rest.contains(QLatin1String("SCORES"));
            if (!scores && !rest.contains(QLatin1String("GRADES"))) {
                continue;
            }
            const qsizetype start = QStringLiteral("RESPONSE").size();
            // In "RESPONSE3GRADES" start is 8 and end is 9, so the number is "3"; with nothing
            // between the words the conversion fails and the section is skipped.
            const qsizetype end = rest.indexOf(scores ? QLatin1String("SCORES") : QLatin1String("GRADES"));
            bool ok = false;
            const int response = rest.mid(start, end - start).toInt(&ok);
            if (!ok) {
                continue;
            }
            // Spelled anew from the number, so a section for response 03 gives "3___", the form
            // GetScores looks for.
            const QString responsePrefix = QString::number(response) + ResponseMark;
            if (scores) {
                AddSectionEntries(ini, section, responsePrefix, fScoreList, fScoreText);
            } else {
                AddSectionEntries(ini, section, responsePrefix, fGradeList, fGradeText);
            }
        }
    }
}

void TPageDef::LoadFromFile()
{
    fImage = QImage();
    if (!QFileInfo(fImageFileName).isFile()) {
        return;
    }
    if (!fImage.load(fImageFileName)) {
        throw EConvertError(QStringLiteral("The picture \"%1\" cannot be read.").arg(fImageFileName));
    }
}
