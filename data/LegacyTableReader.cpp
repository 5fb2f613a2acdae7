/*
 * Presents a Paradox table as rows with one fixed record of typed columns. The constructor opens
 * the table and builds that record once from its field list; after that Next moves the table's own
 * cursor and Value reads the row it stands on, so Next has to return true before the first Value.
 * Opening, moving and reading turn an EParadoxError into an EDatabaseError with the same message,
 * so callers handle one kind of failure.
 */
#include "data/LegacyTableReader.h"

#include <QSqlField>

#include "platform/paradox/ParadoxError.h"
#include "platform/paradox/ParadoxTable.h"
#include "foundation/AnsiCodec.h"
#include "foundation/Exceptions.h"

namespace
{
    QMetaType::Type ValueType(TParadoxFieldType type)
    {
        switch (type) {
        case TParadoxFieldType::pftDate:
            return QMetaType::QDate;
        case TParadoxFieldType::pftShort:
        case TParadoxFieldType::pftLong:
        case TParadoxFieldType::pftAutoInc:
            return QMetaType::Int;
        case TParadoxFieldType::pftCurrency:
        case TParadoxFieldType::pftNumber:
        case TParadoxFieldType::pftBcd:
            return QMetaType::Double;
        case TParadoxFieldType::pftLogical:
            return QMetaType::Bool;
        case TParadoxFieldType::pftTime:
            return QMetaType::QTime;
        case TParadoxFieldType::pftTimestamp:
            return QMetaType::QDateTime;
        case TParadoxFieldType::pftBlob:
        case TParadoxFieldType::pftBytes:
            return QMetaType::QByteArray;
        case TParadoxFieldType::pftAlpha:
        case TParadoxFieldType::pftMemo:
            // Text types share the QString result below, which is also what a field type without a
            // case would get.
            break;
        }
        return QMetaType::QString;
    }
} // namespace

TLegacyTableReader::TLegacyTableReader(const QString& folder, const QString& file)
{
    try {
        FTable =
            std::make_unique<TParadoxTable>(folder, file, [](QByteArrayView bytes) { return AnsiToString(bytes); });
    } catch (const EParadoxError& e) {
        throw EDatabaseError(e.Message());
    }
    for (const TParadoxField& field : FTable->Fields()) {
        FRecord.append(QSqlField(field.Name, QMetaType(ValueType(field.Type))));
    }
}

// Defined here, where TParadoxTable is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
TLegacyTableReader::~TLegacyTableReader() = default;

const QSqlRecord& TLegacyTableReader::Record() const
{
    return FRecord;
}

bool TLegacyTableReader::Next()
{
    try {
        return FTable->Next();
    } catch (const EParadoxError& e) {
        throw EDatabaseError(e.Message());
    }
}

QVariant TLegacyTableReader::Value(int column) const
{
    try {
        return FTable->Value(column);
    } catch (const EParadoxError& e) {
        throw EDatabaseError(e.Message());
    }
}
