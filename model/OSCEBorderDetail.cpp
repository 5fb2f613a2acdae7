/*
 * Moves the header, question and response borders between a dataset row and memory, resolving
 * inheritance from a parent record on the way. Loading replaces a NULL or inheriting column with
 * the parent's current value, so the parent must be loaded first and later changes to it are not
 * seen until the next load. Saving does the reverse and writes NULL for a value equal to the
 * parent's, which lets it follow the parent from then on. A record without a parent is the root
 * and stores every value itself. Sets of sides go through BorderToStored and StoredToBorder, while
 * line styles, widths and the response border are stored as plain numbers.
 */
#include "model/OSCEBorderDetail.h"

#include "data/twDataset.h"

namespace
{
    // This bit lies just above the four side bits, so BorderToStored gives either 0 to 15 for a
    // set of sides or exactly 16 for the default.
    constexpr int DefaultBorderBit = 16;
    constexpr unsigned SideBits = 0x0F;

    // Reads an ordinal column: the parent's value when there is a parent and the column is NULL or holds the
    // inheriting member, else the column's value (NULL without a parent gives 0).
    template <typename E> void ReadOrdinal(TtwField& field, E inheriting, const E* parentValue, E& target)
    {
        // Without a parent there is nothing to take over, so the inheriting member itself is then
        // kept as the value.
        if (parentValue != nullptr && (field.IsNull() || field.AsInteger() == int(inheriting))) {
            target = *parentValue;
        } else {
            target = static_cast<E>(field.AsInteger());
        }
    }

    void ReadBorder(TtwField& field, const TBorder* parentValue, TBorder& target)
    {
        // The bit is tested rather than the whole number, so a stored 18 also takes the parent's
        // border and its side bit is ignored.
        if (parentValue != nullptr && (field.IsNull() || (field.AsInteger() & DefaultBorderBit) != 0)) {
            target = *parentValue;
        } else {
            target = StoredToBorder(field.AsInteger());
        }
    }

    // Writes NULL where the value equals the parent's, else its stored form.
    template <typename V> void WriteValue(TtwField& field, const V& value, const V* parentValue, int stored)
    {
        // A value chosen on purpose but equal to the parent's cannot be told from an inherited one
        // afterwards: both are NULL and change with the parent at the next load.
        if (parentValue != nullptr && value == *parentValue) {
            field.Clear();
        } else {
            field.SetAsInteger(stored);
        }
    }
} // namespace

int BorderToStored(TBorder border)
{
    const unsigned sides = border.Mask() & SideBits;
    // Real sides win over bsDefault: sides 5 together with bsDefault are stored as 5. An empty
    // border gives 0, meaning no sides, which differs from 16.
    if (sides != 0 || !border.Contains(bsDefault)) {
        return int(sides);
    }
    return DefaultBorderBit;
}

TBorder StoredToBorder(int stored)
{
    // The default bit wins here, so 18 gives bsDefault alone. Bits above it are dropped: 37 is 32
    // + 5 and gives the sides of 5.
    if ((stored & DefaultBorderBit) != 0) {
        return TBorder {bsDefault};
    }
    return TBorder::FromMask(unsigned(stored) & SideBits);
}

void TOSCEBorderDetail::Assign(const TOSCEBorderDetail* other)
{
    if (other != nullptr) {
        // The cast limits the copy to the TOSCEBorderValues part, so members that
        // TOSCEBorderDetail itself declares are left alone.
        static_cast<TOSCEBorderValues&>(*this) = *other;
    }
}

bool TOSCEBorderDetail::Compare(const TOSCEBorderDetail* other) const
{
    return other != nullptr && static_cast<const TOSCEBorderValues&>(*this) == *other;
}

void TOSCEBorderDetail::LoadFromFile(TtwDataset* table)
{
    // The level makes no difference, since PartialLoadFromFile ignores it and reads the same
    // columns for any number.
    PartialLoadFromFile(table, 999);
}

void TOSCEBorderDetail::PartialLoadFromFile(TtwDataset* table, int /*level*/)
{
    if (table == nullptr) {
        return;
    }
    const TOSCEBorderDetail* p = fParent;
    ReadBorder(table->FieldByName(QStringLiteral("hborder")), p ? &p->fHeaderBorder : nullptr, fHeaderBorder);
    // The presence of hline decides for hwidth too, so a table must have both or neither. Without
    // them the line and width keep the values they had. The rline and rwidth pair below works the
    // same way.
    if (table->HasField(QStringLiteral("hline"))) {
        ReadOrdinal(table->FieldByName(QStringLiteral("hline")),
                    blDefault,
                    p ? &p->fHeaderBorderLine : nullptr,
                    fHeaderBorderLine);
        ReadOrdinal(table->FieldByName(QStringLiteral("hwidth")),
                    blwDefault,
                    p ? &p->fHeaderBorderWidth : nullptr,
                    fHeaderBorderWidth);
    }
    ReadBorder(table->FieldByName(QStringLiteral("qborder")), p ? &p->fQuestionBorder : nullptr, fQuestionBorder);
    ReadOrdinal(
        table->FieldByName(QStringLiteral("rborder")), rbsDefault, p ? &p->fResponseBorder : nullptr, fResponseBorder);
    if (table->HasField(QStringLiteral("rline"))) {
        ReadOrdinal(
            table->FieldByName(QStringLiteral("rline")), blDefault, p ? &p->fRespBorderLine : nullptr, fRespBorderLine);
        ReadOrdinal(table->FieldByName(QStringLiteral("rwidth")),
                    blwDefault,
                    p ? &p->fRespBorderWidth : nullptr,
                    fRespBorderWidth);
    }
}

// Sets fixed starting values without looking at the parent. The bsDefault borders become inherited
// ones once saved and loaded under a parent, whereas the continuous, thin header line is a value
// of its own.
void TOSCEBorderDetail::CreateQuestion()
{
    fHeaderBorder = TBorder {bsDefault};
    fQuestionBorder = TBorder {bsDefault};
    fHeaderBorderLine = blContinuous;
    fQuestionBorderLine = blContinuous;
    fHeaderBorderWidth = blwThin;
    fQuestionBorderWidth = blwThin;
    fResponseBorder = rbsDefault;
    fRespBorderLine = blDefault;
    fRespBorderWidth = blwDefault;
}

void TOSCEBorderDetail::SaveToFile(TtwDataset* table) const
{
    if (table == nullptr) {
        return;
    }
    const TOSCEBorderDetail* p = fParent;
    // The comparison uses the border in memory and the stored form is only what gets written if it
    // differs. The caller opens the row for changes and posts it.
    WriteValue(table->FieldByName(QStringLiteral("hborder")),
               fHeaderBorder,
               p ? &p->fHeaderBorder : nullptr,
               BorderToStored(fHeaderBorder));
    if (table->HasField(QStringLiteral("hline"))) {
        WriteValue(table->FieldByName(QStringLiteral("hline")),
                   fHeaderBorderLine,
                   p ? &p->fHeaderBorderLine : nullptr,
                   int(fHeaderBorderLine));
        WriteValue(table->FieldByName(QStringLiteral("hwidth")),
                   fHeaderBorderWidth,
                   p ? &p->fHeaderBorderWidth : nullptr,
                   int(fHeaderBorderWidth));
    }
    WriteValue(table->FieldByName(QStringLiteral("qborder")),
               fQuestionBorder,
               p ? &p->fQuestionBorder : nullptr,
               BorderToStored(fQuestionBorder));
    // Like hborder and qborder, this column is used without a HasField check, so every table
    // passed in must have it.
    WriteValue(table->FieldByName(QStringLiteral("rborder")),
               fResponseBorder,
               p ? &p->fResponseBorder : nullptr,
               int(fResponseBorder));
    if (table->HasField(QStringLiteral("rline"))) {
        WriteValue(table->FieldByName(QStringLiteral("rline")),
                   fRespBorderLine,
                   p ? &p->fRespBorderLine : nullptr,
                   int(fRespBorderLine));
        WriteValue(table->FieldByName(QStringLiteral("rwidth")),
                   fRespBorderWidth,
                   p ? &p->fRespBorderWidth : nullptr,
                   int(fRespBorderWidth));
    }
}
