#include "model/PageDef.h"

#include <QBuffer>

#include "foundation/CommaText.h"
#include "foundation/Exceptions.h"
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
    if (target != nullptr) {
        target->clear();
    }
    bool found = false;
    const QString number = QString::number(responseNo);
    for (const QString& entry : source) {
        const qsizetype mark = entry.indexOf(ResponseMark);
        QString text;
        if (mark >= 0) {
            if (QStringView(entry).left(mark).compare(number, Qt::CaseInsensitive) != 0) {
                continue;
            }
            text = entry.mid(mark + ResponseMark.size());
        } else if (responseNo == 0) {
            text = entry;
        } else {
            continue;
        }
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
