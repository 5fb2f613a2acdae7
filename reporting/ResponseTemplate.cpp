#include "reporting/ResponseTemplate.h"

#include <limits>

#include "foundation/Exceptions.h"

namespace
{
    // A response's texts are found by comparing each up to this many; beyond, through the hash.
    constexpr std::size_t ScannedTexts = 16;
} // namespace

TResponseTemplate::TResponseTemplate()
    : TResponseTemplate(TScoreResponseDef())
{}

TResponseTemplate::TResponseTemplate(TScoreResponseDef definition)
    : fIsGrade(definition.IsGrade)
    , FOwnDef(std::make_unique<const TScoreResponseDef>(std::move(definition)))
    , FDef(FOwnDef.get())
    , FTexts(1)
{}

TResponseTemplate::TResponseTemplate(TResponseTemplate&&) noexcept = default;
TResponseTemplate& TResponseTemplate::operator=(TResponseTemplate&&) noexcept = default;
TResponseTemplate::~TResponseTemplate() = default;

std::uint16_t TResponseTemplate::Intern(const QString& text)
{
    if (text.isEmpty()) {
        return 0;
    }
    if (FTexts.size() <= ScannedTexts) {
        for (std::size_t i = 1; i < FTexts.size(); ++i) {
            if (FTexts[i] == text) {
                return static_cast<std::uint16_t>(i);
            }
        }
    } else if (const auto found = FPositions.constFind(text); found != FPositions.cend()) {
        return found.value();
    }
    if (FTexts.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw ETwError(QStringLiteral("The score calculation read more than %1 different marks for one response.")
                           .arg(std::numeric_limits<std::uint16_t>::max()));
    }
    const auto position = static_cast<std::uint16_t>(FTexts.size());
    FTexts.push_back(text);
    if (FTexts.size() > ScannedTexts) {
        if (FPositions.isEmpty()) {
            for (std::size_t i = 1; i < FTexts.size(); ++i) {
                FPositions.insert(FTexts[i], static_cast<std::uint16_t>(i));
            }
        } else {
            FPositions.insert(text, position);
        }
    }
    return position;
}
