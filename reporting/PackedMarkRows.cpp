/*
 * Stores mark rows back to back in one growing byte buffer and reads them out again in the same
 * order. Append writes a fixed head with the numbers and three text sizes, then the text bytes;
 * TCursor walks the same layout, finding each next row from those sizes. Writer and reader must
 * therefore agree on the order text, responses, extra text.
 */
#include "reporting/PackedMarkRows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/base/Utf8Text.h"
#include "reporting/ScoreInput.h"

namespace
{
    // What precedes a row's texts.
    struct TPackedMarkHead
    {
        TPackedMarkRows::TFields Fields;
        std::uint32_t TextSize;
        std::uint32_t ResponsesSize;
        std::uint32_t ExtraSize;
    };
} // namespace

void TPackedMarkRows::TFields::Into(TScoreMark& mark) const
{
    mark.CandRef = CandRef;
    mark.StationNo = StationNo;
    mark.PersonType = PersonType;
    mark.ExaminerNo = ExaminerNo;
    mark.ItemNumber = ItemNumber;
    mark.ResponseNo = ResponseNo;
    mark.Score = Score;
    mark.Grade = Grade;
}

void TPackedMarkRows::Clear()
{
    // The bytes stay allocated, and the next Append overwrites them from the start.
    FUsed = 0;
    FCount = 0;
}

std::size_t TPackedMarkRows::Count() const
{
    return FCount;
}

void TPackedMarkRows::Append(const TFields& fields,
                             QByteArrayView text,
                             QByteArrayView responses,
                             QByteArrayView extraText)
{
    const TPackedMarkHead head {fields,
                                static_cast<std::uint32_t>(text.size()),
                                static_cast<std::uint32_t>(responses.size()),
                                static_cast<std::uint32_t>(extraText.size())};
    const std::size_t size = sizeof head + head.TextSize + head.ResponsesSize + head.ExtraSize;
    if (FUsed + size > FBytes.size()) {
        // At least doubles, so repeated appends rarely copy: with 100 bytes held, 90 used and 30
        // needed, it grows to 200. Growing may move the buffer, which invalidates any open cursor.
        FBytes.resize(std::max(FBytes.size() * 2, FUsed + size));
    }
    char* at = FBytes.data() + FUsed;
    std::memcpy(at, &head, sizeof head);
    at += sizeof head;
    for (const QByteArrayView bytes : {text, responses, extraText}) {
        // An empty view may have a null pointer, which memcpy must not be given.
        if (!bytes.isEmpty()) {
            std::memcpy(at, bytes.data(), static_cast<std::size_t>(bytes.size()));
            at += bytes.size();
        }
    }
    FUsed += size;
    ++FCount;
}

TPackedMarkRows::TCursor::TCursor(const TPackedMarkRows& rows)
    : FAt(rows.FBytes.data())
    , FEnd(rows.FBytes.data() + rows.FUsed)
{}

bool TPackedMarkRows::TCursor::Next(TScoreMark& mark, QString& extraText)
{
    if (FAt == FEnd) {
        return false;
    }
    TPackedMarkHead head;
    // Copied out because texts of any length precede it, so the head may lie unaligned.
    std::memcpy(&head, FAt, sizeof head);
    FAt += sizeof head;
    head.Fields.Into(mark);
    Utf8Into(FAt, head.TextSize, mark.Text);
    FAt += head.TextSize;
    Utf8Into(FAt, head.ResponsesSize, mark.Responses);
    FAt += head.ResponsesSize;
    Utf8Into(FAt, head.ExtraSize, extraText);
    FAt += head.ExtraSize;
    return true;
}
