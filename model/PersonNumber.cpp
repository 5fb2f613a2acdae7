#include "model/PersonNumber.h"

#include <algorithm>

namespace
{
    bool Invisible(char32_t code)
    {
        const QChar::Category category = QChar::category(code);
        return category == QChar::Other_Format || category == QChar::Other_Control;
    }

    QString WithoutInvisible(const QString& text)
    {
        QString kept;
        kept.reserve(text.size());
        for (const uint code : text.toUcs4()) {
            if (!Invisible(code)) {
                kept += QChar::fromUcs4(code);
            }
        }
        return kept;
    }
} // namespace

QString PersonNumberText(const QString& number)
{
    return number.trimmed().normalized(QString::NormalizationForm_C);
}

QString PersonNumberKey(const QString& number)
{
    // Folding may leave a text that is no longer normalised (and normalising one that is no longer folded).
    const QString folded = WithoutInvisible(number).normalized(QString::NormalizationForm_KC).toCaseFolded();
    return folded.normalized(QString::NormalizationForm_KC).trimmed();
}

bool SamePersonNumber(const QString& left, const QString& right)
{
    return PersonNumberKey(left) == PersonNumberKey(right);
}

std::optional<char32_t> PersonNumberInvisible(const QString& number)
{
    const QList<uint> codes = PersonNumberText(number).toUcs4();
    const auto found = std::find_if(codes.cbegin(), codes.cend(), [](uint code) { return Invisible(code); });
    return found != codes.cend() ? std::optional<char32_t>(*found) : std::nullopt;
}

QString PersonNumberInvisibleText(char32_t code)
{
    return QStringLiteral("holds an invisible character (U+%1)")
        .arg(QString::number(uint(code), 16).toUpper().rightJustified(4, u'0'));
}

QString PersonNumberZerosKey(const QString& number)
{
    const QString key = PersonNumberKey(number);
    const auto first = std::find_if(key.cbegin(), key.cend(), [](QChar c) { return c != u'0'; });
    return key.mid(first - key.cbegin());
}

bool PersonNumbersZerosApart(const QString& left, const QString& right)
{
    return !SamePersonNumber(left, right) && PersonNumberZerosKey(left) == PersonNumberZerosKey(right);
}

QString PersonNumberSearchText(const QString& number)
{
    const QString key = PersonNumberKey(number);
    if (key.isEmpty() || !std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return {};
    }
    // In printable ASCII only blanks around a number and the case of letters fold: a row whose number is one with
    // this one, or zeros apart, holds the digits after the leading zeros (a zero, when all are zeros).
    const QString digits = PersonNumberZerosKey(number);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}
