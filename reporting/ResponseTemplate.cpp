/*
 * Stores the texts and reads of one response option once each and hands out small positions for
 * them. A read goes through Read, or through CombinedRead, which answers plain pairs of small box
 * counts from a table and falls back on Read for the rest. The lookup tables start zeroed and hold
 * a position plus 1, so that 0 can mean not yet known. Read also copies the counts of the first
 * positions to where ReadCounts finds them.
 */
#include "reporting/ResponseTemplate.h"

#include <limits>

#include "foundation/Exceptions.h"

namespace
{
    // The figures keep a read's position in 30 bits.
    constexpr std::size_t MaxReads = std::size_t(1) << 30;
} // namespace

std::size_t qHash(const TResponseRead& read, std::size_t seed) noexcept
{
    return qHashMulti(seed, read.Marks, read.Text, read.CorrectCount, read.IncorrectCount);
}

TResponseTemplate::TResponseTemplate()
    : TResponseTemplate(TScoreResponseDef())
{}

// Members are initialised in the order the class declares them: the flag and the rule are copied
// before the definition is moved away, and FDef is set after the FOwnDef it points into. Keep that
// order in the class.
TResponseTemplate::TResponseTemplate(TScoreResponseDef definition)
    : fIsGrade(definition.IsGrade)
    , FRule {definition.Threshold, definition.EssPos, definition.EssNeg, definition.Scoring != orsDisabled}
    , FOwnDef(std::make_unique<const TScoreResponseDef>(std::move(definition)))
    , FDef(FOwnDef.get())
{}

TResponseTemplate::TResponseTemplate(TResponseTemplate&&) noexcept = default;
TResponseTemplate& TResponseTemplate::operator=(TResponseTemplate&&) noexcept = default;
TResponseTemplate::~TResponseTemplate() = default;

std::uint16_t TResponseTemplate::InternText(const QString& text)
{
    // 65535 + 1 = 65536 is the number of positions 16 bits can tell apart, counting 0.
    return FTexts.Add(text, std::size_t(std::numeric_limits<std::uint16_t>::max()) + 1, [] {
        throw ETwError(QStringLiteral("The score calculation read more than %1 different marks for one response.")
                           .arg(std::numeric_limits<std::uint16_t>::max()));
    });
}

std::uint32_t TResponseTemplate::CombinedRead(const TResponseRead& read)
{
    const bool counts = read.Marks == 0 && read.Text == 0 && read.CorrectCount >= 0
                        && read.CorrectCount < CountsTableSide && read.IncorrectCount >= 0
                        && read.IncorrectCount < CountsTableSide;
    if (!counts) {
        return Read(read);
    }
    // With a side of 8, 3 correct and 2 incorrect use slot 3 x 8 + 2 = 26. The reference stays
    // valid through Read, which leaves this table alone.
    std::uint32_t& known =
        CountsReads()[static_cast<std::size_t>(read.CorrectCount * CountsTableSide + read.IncorrectCount)];
    if (known == 0) {
        known = Read(read) + 1;
    }
    return known - 1;
}

void TResponseTemplate::StartPairReads(TMultipleAction action)
{
    // The new table is zeroed, so results of the former action are forgotten; pointers PairRead
    // gave before are no longer valid.
    FPairReads = std::make_unique<std::array<std::uint32_t, PairTableSide * PairTableSide>>();
    FPairAction = action;
}

std::uint32_t TResponseTemplate::Read(const TResponseRead& read)
{
    const std::uint32_t position = FReads.Add(read, MaxReads, [] {
        throw ETwError(QStringLiteral("The score calculation read more than %1 different marks for one response.")
                           .arg(MaxReads - 1));
    });
    const auto fits = [](int count) { return count >= 0 && count <= std::numeric_limits<std::uint8_t>::max(); };
    // Position 3 fills bytes 6 and 7 and sets bit 3. A count outside 0 to 255 leaves the bit
    // clear, and ReadCounts then goes to the read itself.
    if (position < KeptCounts && fits(read.CorrectCount) && fits(read.IncorrectCount)) {
        FCounts[2 * position] = static_cast<std::uint8_t>(read.CorrectCount);
        FCounts[2 * position + 1] = static_cast<std::uint8_t>(read.IncorrectCount);
        FCountsKept = static_cast<std::uint8_t>(FCountsKept | (1u << position));
    }
    return position;
}

void TResponseTemplate::PrepareReads()
{
    // A response reads a few marks, a text now and then, and the combined counts of its examiners.
    constexpr std::size_t UsualReads = 8;
    constexpr std::size_t UsualTexts = 4;
    FReads.Reserve(UsualReads);
    FTexts.Reserve(UsualTexts);
    CountsReads();
}

std::array<std::uint32_t, TResponseTemplate::CountsTableSide * TResponseTemplate::CountsTableSide>&
TResponseTemplate::CountsReads()
{
    if (!FCountsReads) {
        FCountsReads = std::make_unique<std::array<std::uint32_t, CountsTableSide * CountsTableSide>>();
    }
    return *FCountsReads;
}
