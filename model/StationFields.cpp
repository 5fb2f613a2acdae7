/*
 * Converts station values to and from the form their columns hold. The row helpers are built on
 * the single-column ones and find their columns by name, so the dataset passed in must have them.
 * Nothing here saves a row; that stays with the caller.
 */
#include "model/StationFields.h"

#include "foundation/PictureSizePolicy.h"
#include "foundation/RichTextValue.h"
#include "data/twDataset.h"
#include "data/twField.h"

QByteArray ReadRichText(const TtwField& field)
{
    return TRichTextValue::Expand(TRichTextValue::FieldBytes(field.Value()));
}

void WriteRichText(TtwField& field, const QByteArray& text)
{
    field.SetAsBytes(TRichTextValue::Compress(text, PictureSizePolicy));
}

void WriteYesNo(TtwField& field, bool value)
{
    field.SetAsString(value ? QStringLiteral("Y") : QStringLiteral("N"));
}

bool IsExactlyYes(const TtwField& field)
{
    // The comparison is case-sensitive, so "y" reads as false.
    return field.AsString() == QLatin1String("Y");
}

void WriteBankName(TtwField& field, const QString& bankName)
{
    const QString bank = bankName.trimmed();
    if (bank.isEmpty()) {
        // A name of blanks alone ends here as well, so it cannot become a bank key of its own.
        field.Clear();
    } else {
        field.SetAsString(bank);
    }
}

void WriteRowKey(TtwDataset& row, int number, int version, int language, const QString& bankName)
{
    row.FieldByName(QStringLiteral("qnnumber")).SetAsInteger(number);
    row.FieldByName(QStringLiteral("version")).SetAsInteger(version);
    row.FieldByName(QStringLiteral("language")).SetAsInteger(language);
    // Using the shared helper keeps the bank part of the key in the same trimmed or NULL form
    // everywhere it is written here.
    WriteBankName(row.FieldByName(QStringLiteral("bank")), bankName);
}

void ReadRowTexts(TtwDataset& row, QByteArray& text, QByteArray& feedback, QByteArray& negFeedback)
{
    text = ReadRichText(row.FieldByName(QStringLiteral("text")));
    feedback = ReadRichText(row.FieldByName(QStringLiteral("feedback")));
    negFeedback = ReadRichText(row.FieldByName(QStringLiteral("negfeedback")));
}

void WriteRowTexts(TtwDataset& row, const QByteArray& text, const QByteArray& feedback, const QByteArray& negFeedback)
{
    // Each text is compressed on its own, so one row can hold both compressed and plain columns.
    WriteRichText(row.FieldByName(QStringLiteral("text")), text);
    WriteRichText(row.FieldByName(QStringLiteral("feedback")), feedback);
    WriteRichText(row.FieldByName(QStringLiteral("negfeedback")), negFeedback);
}
