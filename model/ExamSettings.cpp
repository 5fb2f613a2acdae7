/*
 * Moves an examination's settings between the members of TExamSettings and an ini-style store, and
 * formats numbers with the decimals kept among them. The ExamKeys table drives both the reading
 * and the writing of the plain settings, while fonts and decimals have loops of their own. During
 * a read, the group of each setting decides whether a settings-table store must answer from its
 * template. Printing goes from purpose to number of decimals, then from the float to its decimal
 * value, and ends in FormatFloatText.
 */
#include "model/ExamSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include <QScopeGuard>

#include "foundation/DatabaseIniFile.h"
#include "foundation/NumberFormat.h"
#include "foundation/SettingKeys.h"

namespace
{
    // Indexed by TNumberPrintPurpose, so the order must follow that enumeration: ppUnknown and
    // ppRaw start with 0 decimals, ppPercent with 2 and ppAnalysis with 4.
    constexpr std::array<int, NumberPrintPurposeCount> DefaultDecimals {0, 0, 2, 2, 2, 0, 4, 2};
    // In the same order, the steps added to the ppUnknown decimals under poDelta: ppStatsRaw,
    // ppStatsPercent and ppAnalysis get one decimal more than the base, the others none.
    constexpr std::array<int, NumberPrintPurposeCount> DecimalsDelta {0, 0, 0, 1, 1, 0, 1, 0};

    const QString Reports = QStringLiteral("Reports");

    QString DecimalsKey(int purpose)
    {
        // Purpose 3 is stored as "Decimals3", so renumbering TNumberPrintPurpose would attach the
        // stored values to other purposes.
        return QStringLiteral("Decimals") + QString::number(purpose);
    }

    using TExamKey = TSettingKey<TExamSettings>;
    using enum TSettingRule;

    // A stored setting with the group of the template options it belongs to (etoNone: always the examination's).
    struct TExamSetting
    {
        // Matters for reading alone; WriteKeys passes over the group and hands each setting to its
        // key.
        TExamTemplateOption Group;
        TExamKey Key;
    };

    // Every plain setting of an examination, in the order they are written. An empty label is not written, so it
    // falls back to the template or the default on the next read; a stored empty header label keeps the label.
    const TExamSetting ExamKeys[] {
        {etoNone, Setting<&TExamSettings::SeparateFiles>("Reports", "Separate Files", false)},
        {etoNone, Setting<&TExamSettings::OutputDevice>("Reports", "Device", sodPrinter)},
        {etoNone, Setting<&TExamSettings::FirstSheet>("Reports", "First Sheet", true)},
        {etoNone, Setting<&TExamSettings::FeedbackReport>("Reports", "Feedback Report", 0)},
        {etoNone, Setting<&TExamSettings::FeedbackSpecialCount>("Reports", "Feedback Special Count", 3)},
        {etoNone, Setting<&TExamSettings::ShowCandName>("Reports", "Show Cand Name", true)},
        {etoNone, Setting<&TExamSettings::ReportDomainSplitByStation>("Reports", "Domain By Station", false)},
        {etoNone, Setting<&TExamSettings::ReportDomainSplitNewPage>("Reports", "Domain Split New Page", false)},
        {etoNone, Setting<&TExamSettings::ReportDomainShowMaxMark>("Reports", "Domain Max Mark", true)},
        {etoNone, Setting<&TExamSettings::ReportDomainShowMeanMark>("Reports", "Domain Mean Mark", true)},
        {etoNone, Setting<&TExamSettings::ReportDomainShowTotals>("Reports", "Domain Totals", true)},
        {etoNone, Setting<&TExamSettings::ReportDomainShowPerformance>("Reports", "Domain Performance", false)},
        {etoNone, Setting<&TExamSettings::LastCandRef>("Candidates", "Last Number", 0, srOmitEmpty)},
        {etoNone, Setting<&TExamSettings::CandsImported>("Candidates", "Imported", false, srOmitEmpty)},
        {etoNone, Setting<&TExamSettings::ExaminersImported>("Examiners", "Imported", false, srOmitEmpty)},
        {etoGeneral, Setting<&TExamSettings::LegacyDesigner>("Config", "LegacyDesigner", true)},
        {etoQuestions, Setting<&TExamSettings::KeepTogether>("Config", "Keep Together", false)},
        {etoQuestions, Setting<&TExamSettings::StripSpaces>("Config", "Strip Spaces", false)},
        {etoQuestions, Setting<&TExamSettings::QuestionIndent>("Config", "Question Indent", 0.0)},
        {etoQuestions, Setting<&TExamSettings::ResponseIndent>("Config", "Response Indent", 0.0)},
        {etoNames, Setting<&TExamSettings::BankLabel>("Labels", "Bank", "Bank", srOmitEmpty)},
        {etoNames, Setting<&TExamSettings::ExamLabel>("Labels", "Exam", "Exam", srOmitEmpty)},
        {etoNames, Setting<&TExamSettings::StationLabel>("Labels", "Station", "Station", srOmitEmpty)},
        {etoNames, Setting<&TExamSettings::QuestionLabel>("Labels", "Question", "Question", srOmitEmpty)},
        {etoNames, Setting<&TExamSettings::ItemLabel>("Labels", "Response", "Response", srOmitEmpty)},
        {etoNames, Setting<&TExamSettings::CandLabel>("Labels", "Candidate", "Candidate", srOmitEmpty)},
        {etoNames, Setting<&TExamSettings::SessionLabel>("Labels", "Session", "Session", srOmitEmpty)},
        {etoNames, Setting<&TExamSettings::CircuitLabel>("Labels", "Circuit", "Circuit", srOmitEmpty)},
        {etoNames, Setting<&TExamSettings::MarkerLabel>("Labels", "Marker", "Marker", srOmitEmpty)},
        {etoNames, Setting<&TExamSettings::ExaminerLabel>("Labels", "Examiner", "Examiner", srOmitEmpty)},
        {etoNames, Setting<&TExamSettings::RolePlayerLabel>("Labels", "RolePlayer", "Role Player", srOmitEmpty)},
        {etoNames, Setting<&TExamSettings::TopicsLabel>("Labels", "Topic", "Learning Objective", srOmitEmpty)},
        {etoNames, Setting<&TExamSettings::PassMarkLabel>("Labels", "Pass Mark", "Pass Mark", srOmitEmpty)},
        {etoNames, Setting<&TExamSettings::PredictedLabel>("Labels", "Predicted", "Predicted Mark", srOmitEmpty)},
        {etoHeader, Setting<&TExamSettings::TitleLabel>("Labels", "Title", "Title", srNeverEmpty)},
        {etoHeader, Setting<&TExamSettings::SynopsisLabel>("Labels", "Synopsis", "Synopsis", srNeverEmpty)},
        {etoHeader, Setting<&TExamSettings::SkillLabel>("Labels", "Skill", "Skill", srNeverEmpty)},
        {etoHeader, Setting<&TExamSettings::SubjectLabel>("Labels", "Subject", "Subject", srNeverEmpty)},
        {etoHeader, Setting<&TExamSettings::TimeLabel>("Labels", "Time", "Time for completion", srNeverEmpty)},
        {etoHeader, Setting<&TExamSettings::PersonnelLabel>("Labels", "Personnel", "Personnel", srNeverEmpty)},
        {etoHeader, Setting<&TExamSettings::EquipmentLabel>("Labels", "Equipment", "Equipment", srNeverEmpty)},
        {etoCover, Setting<&TExamSettings::LogoFile>("Config", "Logo", "")},
        {etoCover, Setting<&TExamSettings::AdditionalText>("Config", "Additional", "PTO")},
        {etoExaminers, Setting<&TExamSettings::ReadExaminerNo>("Examiners", "Read", true)},
        {etoExaminers, Setting<&TExamSettings::MultipleExaminers>("Examiners", "Multiple", false)},
        {etoExaminers, Setting<&TExamSettings::ExaminerAction>("Examiners", "Action", maAdd)},
        {etoExaminers, Setting<&TExamSettings::MultipleExaminerAsked>("Examiners", "Multiple Saved", false)},
        {etoExaminers, Setting<&TExamSettings::MultipleRolePlayers>("RolePlayers", "Multiple", false)},
        {etoExaminers, Setting<&TExamSettings::RolePlayerAction>("RolePlayers", "Action", maAdd)},
        {etoExaminers, Setting<&TExamSettings::MultipleRolePlayerAsked>("RolePlayers", "Multiple Saved", false)},
        {etoExaminers, Setting<&TExamSettings::ExaminerRolePlayerAction>("ExaminersRolePlayers", "Action", maAdd)},
    };

    // Ties a store section to the font member it belongs to, so that reading and writing work from
    // the same list.
    struct TFontSection
    {
        const char* Section;
        TStoredFont TExamSettings::*Font;
    };

    // The section names are part of the stored form: fonts saved under a name that is changed here
    // would no longer be found.
    const std::array<TFontSection, 4> FontSections {{
        {"Default Font", &TExamSettings::Font},
        {"Read Area Font", &TExamSettings::ReadAreaFont},
        {"Header Sheet Font", &TExamSettings::HeaderFont},
        {"Cover Sheet Font", &TExamSettings::CoverFont},
    }};

    void ReadFont(const TMemIniFile& ini, const QString& section, TStoredFont& font)
    {
        // The font's present values are the defaults for charset, colour, name and size, so
        // whatever the store lacks stays as the constructor or an earlier read left it.
        font.Charset = ini.ReadInteger(section, QStringLiteral("Charset"), font.Charset);
        font.Colour = ini.ReadInteger(section, QStringLiteral("Colour"), font.Colour);
        font.Font.setFamily(ini.ReadString(section, QStringLiteral("Name"), font.Font.family()));
        font.Font.setPointSize(ini.ReadInteger(section, QStringLiteral("Size"), font.Font.pointSize()));
        // The style starts empty, so a flag that is not stored counts as off.
        font.Font.setBold(ini.ReadBool(section, QStringLiteral("Bold"), false));
        font.Font.setItalic(ini.ReadBool(section, QStringLiteral("Italic"), false));
        font.Font.setUnderline(ini.ReadBool(section, QStringLiteral("Underline"), false));
        font.Font.setStrikeOut(ini.ReadBool(section, QStringLiteral("StrikeOut"), false));
    }

    void WriteFont(TMemIniFile& ini, const QString& section, const TStoredFont& font)
    {
        // The names must match those in ReadFont. The four style flags are written even when they
        // are off.
        ini.WriteInteger(section, QStringLiteral("Charset"), font.Charset);
        ini.WriteInteger(section, QStringLiteral("Colour"), font.Colour);
        ini.WriteString(section, QStringLiteral("Name"), font.Font.family());
        ini.WriteInteger(section, QStringLiteral("Size"), font.Font.pointSize());
        ini.WriteBool(section, QStringLiteral("Bold"), font.Font.bold());
        ini.WriteBool(section, QStringLiteral("Italic"), font.Font.italic());
        ini.WriteBool(section, QStringLiteral("Underline"), font.Font.underline());
        ini.WriteBool(section, QStringLiteral("StrikeOut"), font.Font.strikeOut());
    }

    // The value of a single-precision number as its shortest decimal text says, so that a score of 2.675 rounds as
    // 2.675 and not as the slightly smaller double the float widens to.
    double DecimalValue(float number)
    {
        // NaN and the infinities skip the trip through text and reach the caller unchanged.
        if (!std::isfinite(number)) {
            return number;
        }
        // The shortest text of a finite float, such as -1.1754944e-38, fits easily into 32
        // characters, which is why the error code of to_chars is not looked at.
        std::array<char, 32> text {};
        const auto end = std::to_chars(text.data(), text.data() + text.size() - 1, number).ptr;
        // to_chars writes no terminating zero, so the text is copied up to its end into a
        // std::string, which supplies the one strtod needs. A float of 0.1 comes back as the
        // double nearest to 0.1 and not as about 0.1000000015.
        return std::strtod(std::string(text.data(), end).c_str(), nullptr);
    }

} // namespace

TExamSettings::TExamSettings()
    : FDecimals(DefaultDecimals)
{
    // Each font starts as a copy of an earlier one, so the order of these lines counts: the read
    // area font is Arial 10 made bold, and the header and cover fonts take over that bold Arial
    // and change the size to 14 and 26.
    Font.Font = QFont(QStringLiteral("Arial"));
    Font.Font.setPointSize(10);
    ReadAreaFont = Font;
    ReadAreaFont.Font.setBold(true);
    HeaderFont = ReadAreaFont;
    HeaderFont.Font.setPointSize(14);
    CoverFont = ReadAreaFont;
    CoverFont.Font.setPointSize(26);
}

void TExamSettings::GetExamGlobals(TMemIniFile& ini, TExamTemplateOptions defaults)
{
    // A group asked for is answered by the template of a settings-table store, even where the examination has its
    // own values.
    auto* store = dynamic_cast<TDatabaseIniFile*>(&ini);
    // Sets the template switch afresh for the reads that follow. With defaults holding just
    // etoFonts, group(etoFonts) turns it on and group(etoNone) or group(etoNames) turns it off.
    // For any other kind of store the pointer is null and defaults has no effect.
    const auto group = [store, defaults](TExamTemplateOption option) {
        if (store != nullptr) {
            store->SetForceTemplate(option != etoNone && defaults.Contains(option));
        }
    };
    // The switch sits in the caller's store and outlasts this call, so it is turned off on every
    // way out, including an exception from a read. Left on, it would make later reads from the
    // same store answer from the template.
    const auto clearForcing = qScopeGuard([store] {
        if (store != nullptr) {
            store->SetForceTemplate(false);
        }
    });

    for (const TExamSetting& setting : ExamKeys) {
        // Must come before the read, as neighbouring entries of the table can belong to different
        // groups.
        group(setting.Group);
        setting.Key.Read(ini, *this);
    }
    // All four fonts share one group, so setting the switch once before the loop is enough.
    group(etoFonts);
    for (const TFontSection& font : FontSections) {
        ReadFont(ini, QString::fromLatin1(font.Section), this->*font.Font);
    }
    // The decimals are always the examination's own.
    group(etoNone);
    for (int purpose = 0; purpose < NumberPrintPurposeCount; ++purpose) {
        // The default comes from the constant table and not from the present value, so a missing
        // key puts the purpose back to its default, unlike a missing font name or size.
        FDecimals[static_cast<std::size_t>(purpose)] =
            ini.ReadInteger(Reports, DecimalsKey(purpose), DefaultDecimals[static_cast<std::size_t>(purpose)]);
    }
}

void TExamSettings::SetExamGlobals(TMemIniFile& ini) const
{
    try {
        WriteKeys(ini);
    } catch (...) {
        // What was written before the failure is still stored.
        ini.UpdateFile();
        // The caller still learns of the failed write, after the store was updated with the part
        // that succeeded.
        throw;
    }
    ini.UpdateFile();
}

void TExamSettings::WriteKeys(TMemIniFile& ini) const
{
    for (const TExamSetting& setting : ExamKeys) {
        setting.Key.Write(ini, *this);
    }
    for (int purpose = 0; purpose < NumberPrintPurposeCount; ++purpose) {
        // Uses the keys GetExamGlobals reads, Decimals0 to Decimals7.
        ini.WriteInteger(Reports, DecimalsKey(purpose), FDecimals[static_cast<std::size_t>(purpose)]);
    }
    for (const TFontSection& font : FontSections) {
        WriteFont(ini, QString::fromLatin1(font.Section), this->*font.Font);
    }
}

int TExamSettings::Decimals(TNumberPrintPurpose purpose) const
{
    // The purpose is used as an index without a check, so it must be one of the enumeration's
    // eight members.
    return FDecimals[static_cast<std::size_t>(purpose)];
}

void TExamSettings::SetDecimals(TNumberPrintPurpose purpose, int decimals)
{
    // Changes the value in memory; it reaches a store with the next SetExamGlobals.
    FDecimals[static_cast<std::size_t>(purpose)] = decimals;
}

int TExamSettings::PrintDecimals(TNumberPrintPurpose purpose, TNumberPrintOptions options) const
{
    if (options.Contains(poDelta)) {
        // The purpose's own decimals are ignored here. With ppUnknown set to 1, ppAnalysis prints
        // 1 + 1 = 2 decimals; with the default settings it prints 0 + 1 = 1, against 4 without
        // poDelta.
        return DecimalsDelta[static_cast<std::size_t>(purpose)] + Decimals(ppUnknown);
    }
    return Decimals(purpose);
}

QString TExamSettings::Print(float number, TNumberPrintPurpose purpose, TNumberPrintOptions options) const
{
    // poDelta has done its work once the digits are known; the options are passed on for the
    // missing-value text, the trailing zeroes and the number format.
    return Print(number, PrintDecimals(purpose, options), options);
}

QString TExamSettings::Print(float number, int digits, TNumberPrintOptions options)
{
    QString nanText = QStringLiteral("--");
    // Tested first, so poBlankNaN wins when poNaN is given as well.
    if (options.Contains(poBlankNaN)) {
        nanText.clear();
    } else if (options.Contains(poNaN)) {
        nanText = QStringLiteral("n/a");
    }
    // The missing-value text goes along with every number, since this method does not test for NaN
    // itself.
    return FormatFloatText(
        DecimalValue(number), digits, nanText, options.Contains(poTrailingZeroes), options.Contains(poInternal));
}
