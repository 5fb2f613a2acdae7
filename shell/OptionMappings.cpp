/*
 * Converts between the values the options are stored as and what the dialog's controls show: list
 * entries, megabytes, track bar positions, colours and caption texts. Where a value is also stored
 * back, two functions form a pair, and a change to one half needs the matching change in the
 * other. Nothing is kept between calls.
 */
#include "shell/OptionMappings.h"

#include <algorithm>

#include "foundation/PictureSizePolicy.h"
#include "foundation/Plurals.h"
#include "foundation/Rounding.h"
#include "model/ExamSettings.h"

namespace
{
    constexpr int KilobytesPerMegabyte = 1024;
    constexpr int GreyStep = 0x010101;
    constexpr int MaximumAction = 3;
} // namespace

TCompressionControls CompressionControls(const TPictureSizePolicy& policy)
{
    TCompressionControls controls;
    controls.Enabled = policy.Action != 0;
    // Action 0 (off) becomes entry -1, no choice; action 3 becomes entry 2.
    controls.ActionIndex = policy.Action - 1;
    controls.SizeMB = static_cast<double>(policy.SizeLimit) / KilobytesPerMegabyte;
    return controls;
}

TPictureSizePolicy CompressionPolicy(const TCompressionControls& controls)
{
    TPictureSizePolicy policy;
    // A ticked box without a chosen entry would otherwise store the check as off: it takes the default action.
    int action = 0;
    if (controls.Enabled) {
        // Entry 0 gives action 1 and entry 2 gives 3; a higher entry is held at 3, the largest
        // action stored.
        action =
            controls.ActionIndex < 0 ? PictureSizeActionDefault : std::min(controls.ActionIndex + 1, MaximumAction);
    }
    policy.Action = static_cast<std::uint8_t>(action);
    // 1.5 MB is stored as 1536. 0.3 MB is 307.2 KB and is stored as 307, so it reads back as
    // slightly less than 0.3.
    policy.SizeLimit = static_cast<std::int32_t>(RoundHalfEvenToInt(controls.SizeMB * KilobytesPerMegabyte));
    return policy;
}

int ShadingColour(int position)
{
    // The clamp keeps each byte within 255; without it one colour would carry into the next.
    // Position 128 gives 0x808080, and 300 gives 0xFFFFFF.
    return std::clamp(position, 0, ShadingMaximum) * GreyStep;
}

int ShadingPosition(int colour)
{
    // 255 serves as the mask of the lowest byte: 0x808080 gives 128 again. For a colour that is
    // not grey this is its red part alone.
    return colour & ShadingMaximum;
}

QColor ColourOfValue(int value)
{
    // This byte order is the reverse of Qt's QRgb, so the value cannot be handed to QColor as it
    // is. 0xFF8000 gives red 0, green 128 and blue 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ValueOfColour(const QColor& colour)
{
    // Alpha is not stored: a translucent colour comes back opaque.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

int MultipleActionIndex(TMultipleAction action)
{
    return static_cast<int>(action) - 1;
}

TMultipleAction MultipleActionOfIndex(int index)
{
    // The cast does not check the upper end, so the index must come from a list whose entries
    // match TMultipleAction.
    return index < 0 ? maNone : static_cast<TMultipleAction>(index + 1);
}

QStringList MultipleActionEntries()
{
    // MultipleActionOfIndex stores the position + 1, so moving or inserting an entry would change
    // the meaning of values already stored.
    return {QStringLiteral("Add scores together (take mean grade)"),
            QStringLiteral("Take the mean score and grade"),
            QStringLiteral("Take the highest score and grade only"),
            QStringLiteral("Take the lowest score and grade only")};
}

QStringList CombinedActionEntries(const TExamSettings& labels)
{
    const QString examiners = Pluralise(labels.ExaminerLabel);
    const QString rolePlayers = Pluralise(labels.RolePlayerLabel);
    // The first four entries stand for the same kinds of action, in the same places, as in
    // MultipleActionEntries; the last two, at 4 and 5, stand for actions 5 and 6.
    return {QStringLiteral("Add scores from ") + examiners + QStringLiteral(" and ") + rolePlayers
                + QStringLiteral(" together (take mean grade)"),
            QStringLiteral("Take the mean score and grade of ") + examiners + QStringLiteral(" and ") + rolePlayers,
            QStringLiteral("Take the highest score and grade only"),
            QStringLiteral("Take the lowest score and grade only"),
            QStringLiteral("Take ") + examiners + QStringLiteral(" scores only"),
            QStringLiteral("Take ") + rolePlayers + QStringLiteral(" scores only")};
}

QString FontBoxText(const QFont& font)
{
    QString text = QString::number(font.pointSize()) + QStringLiteral(" pt. ") + font.family();
    if (font.bold()) {
        text += QStringLiteral(" Bold");
    }
    if (font.italic()) {
        text += QStringLiteral(" Italic");
    }
    return text;
}

QFont FontBoxFont(const QFont& font)
{
    QFont shown = font;
    // A 36 pt. font is drawn at 24, while FontBoxText, given the original font, still says 36. A
    // font sized in pixels has point size -1 and passes unchanged.
    if (shown.pointSize() > FontBoxMaximumSize) {
        shown.setPointSize(FontBoxMaximumSize);
    }
    return shown;
}

bool LogonEditable(bool logon, bool canEditUser)
{
    return !logon || canEditUser;
}

TExaminerControls ExaminerControls(bool readExaminerNo, bool multipleExaminers, bool multipleRolePlayers)
{
    // The values fill TExaminerControls in its field order; all three are bools, so a swap would
    // compile unnoticed.
    return {readExaminerNo, readExaminerNo && multipleExaminers, readExaminerNo && multipleRolePlayers};
}

TOptionCaptions OptionCaptions(const TExamSettings& labels, const QString& companyName)
{
    const QString exam = labels.ExamLabel;
    const QString examiner = labels.ExaminerLabel;
    const QString rolePlayer = labels.RolePlayerLabel;
    TOptionCaptions captions;
    captions.ExamsGroup = Pluralise(exam);
    captions.ShowStyles = QStringLiteral("List ") + exam + QStringLiteral("s by style");
    captions.ShowDeleted = QStringLiteral("Show deleted ") + exam + QStringLiteral("s");
    captions.AutoExamMaxScore =
        QStringLiteral("Enable automatic maximum score calculation for ") + exam + QStringLiteral("s");
    captions.QuestionsGroup = Pluralise(labels.QuestionLabel);
    // With the terms "Station" and "Item" this reads "Keep Station Items together on the same
    // page".
    captions.KeepTogether = QStringLiteral("Keep ") + labels.QuestionLabel + QLatin1Char(' ') + labels.ItemLabel
                            + QStringLiteral("s together on the same page");
    captions.EnhancedScoring = QStringLiteral("Enable ") + Pluralise(labels.QuestionLabel)
                               + QStringLiteral(" Passed Scoring, Essential Positive and Negative");
    captions.ReadExaminerNo = QStringLiteral("Read ") + examiner + QStringLiteral(" numbers from sheet");
    captions.ScoringGroup = QStringLiteral("When reading Sheets and scoring ") + Pluralise(labels.CandLabel);
    captions.ExaminerGroup = examiner + QStringLiteral(" Scoring");
    captions.SingleExaminer = QStringLiteral("Keep only one ") + examiner + QStringLiteral("'s score");
    captions.MultipleExaminers = QStringLiteral("Keep all ") + Pluralise(examiner) + QStringLiteral("' scores, and");
    captions.RolePlayerGroup = rolePlayer + QStringLiteral(" Scoring");
    captions.SingleRolePlayer = QStringLiteral("Keep only one ") + rolePlayer + QStringLiteral("'s score");
    captions.MultipleRolePlayers =
        QStringLiteral("Keep all ") + Pluralise(rolePlayer) + QStringLiteral("' scores, and");
    captions.ExaminerRolePlayerGroup = examiner + QStringLiteral(" and ") + rolePlayer + QStringLiteral(" Scoring");
    captions.LegacyDesigner =
        QStringLiteral("Use Sheet Editor in ") + companyName + QStringLiteral(" OSCE compatibility mode");
    return captions;
}
