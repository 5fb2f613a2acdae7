#include "model/StationFields.h"

#include "foundation/PictureSizePolicy.h"
#include "foundation/RichTextValue.h"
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
    return field.AsString() == QLatin1String("Y");
}

void WriteBankName(TtwField& field, const QString& bankName)
{
    const QString bank = bankName.trimmed();
    if (bank.isEmpty()) {
        field.Clear();
    } else {
        field.SetAsString(bank);
    }
}
