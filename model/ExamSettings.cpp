#include "model/ExamSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include <QScopeGuard>

#include "foundation/DatabaseIniFile.h"
#include "foundation/NumberFormat.h"

namespace
{
    constexpr std::array<int, NumberPrintPurposeCount> DefaultDecimals {0, 0, 2, 2, 2, 0, 4, 2};
    constexpr std::array<int, NumberPrintPurposeCount> DecimalsDelta {0, 0, 0, 1, 1, 0, 1, 0};

    const QString Config = QStringLiteral("Config");
    const QString Labels = QStringLiteral("Labels");
    const QString Examiners = QStringLiteral("Examiners");
    const QString RolePlayers = QStringLiteral("RolePlayers");
    const QString ExaminersRolePlayers = QStringLiteral("ExaminersRolePlayers");
    const QString Reports = QStringLiteral("Reports");
    const QString Candidates = QStringLiteral("Candidates");
    const QString Multiple = QStringLiteral("Multiple");
    const QString Action = QStringLiteral("Action");
    const QString MultipleSaved = QStringLiteral("Multiple Saved");

    QString DecimalsKey(int purpose)
    {
        return QStringLiteral("Decimals") + QString::number(purpose);
    }

    // A label with its key and default.
    struct TLabelKey
    {
        const char* Key;
        QString TExamSettings::*Label;
        const char* Default;
    };

    // The names group in the order the settings read and write it.
    const std::array<TLabelKey, 14> NameLabels {{
        {"Bank", &TExamSettings::BankLabel, "Bank"},
        {"Exam", &TExamSettings::ExamLabel, "Exam"},
        {"Station", &TExamSettings::StationLabel, "Station"},
        {"Question", &TExamSettings::QuestionLabel, "Question"},
        {"Response", &TExamSettings::ItemLabel, "Response"},
        {"Candidate", &TExamSettings::CandLabel, "Candidate"},
        {"Session", &TExamSettings::SessionLabel, "Session"},
        {"Circuit", &TExamSettings::CircuitLabel, "Circuit"},
        {"Marker", &TExamSettings::MarkerLabel, "Marker"},
        {"Examiner", &TExamSettings::ExaminerLabel, "Examiner"},
        {"RolePlayer", &TExamSettings::RolePlayerLabel, "Role Player"},
        {"Topic", &TExamSettings::TopicsLabel, "Learning Objective"},
        {"Pass Mark", &TExamSettings::PassMarkLabel, "Pass Mark"},
        {"Predicted", &TExamSettings::PredictedLabel, "Predicted Mark"},
    }};

    // The station header group: a stored empty text keeps the label.
    const std::array<TLabelKey, 7> HeaderLabels {{
        {"Title", &TExamSettings::TitleLabel, "Title"},
        {"Synopsis", &TExamSettings::SynopsisLabel, "Synopsis"},
        {"Skill", &TExamSettings::SkillLabel, "Skill"},
        {"Subject", &TExamSettings::SubjectLabel, "Subject"},
        {"Time", &TExamSettings::TimeLabel, "Time for completion"},
        {"Personnel", &TExamSettings::PersonnelLabel, "Personnel"},
        {"Equipment", &TExamSettings::EquipmentLabel, "Equipment"},
    }};

    struct TFontSection
    {
        const char* Section;
        TStoredFont TExamSettings::*Font;
    };

    const std::array<TFontSection, 4> FontSections {{
        {"Default Font", &TExamSettings::Font},
        {"Read Area Font", &TExamSettings::ReadAreaFont},
        {"Header Sheet Font", &TExamSettings::HeaderFont},
        {"Cover Sheet Font", &TExamSettings::CoverFont},
    }};

    void ReadFont(const TMemIniFile& ini, const QString& section, TStoredFont& font)
    {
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
        if (!std::isfinite(number)) {
            return number;
        }
        std::array<char, 32> text {};
        const auto end = std::to_chars(text.data(), text.data() + text.size() - 1, number).ptr;
        return std::strtod(std::string(text.data(), end).c_str(), nullptr);
    }

    TMultipleAction ReadAction(const TMemIniFile& ini, const QString& section)
    {
        return static_cast<TMultipleAction>(ini.ReadInteger(section, Action, maAdd));
    }
} // namespace

TExamSettings::TExamSettings()
    : FDecimals(DefaultDecimals)
{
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
    const auto group = [store, defaults](TExamTemplateOption option) {
        if (store != nullptr) {
            store->SetForceTemplate(defaults.Contains(option));
        }
    };
    const auto clearForcing = qScopeGuard([store] {
        if (store != nullptr) {
            store->SetForceTemplate(false);
        }
    });

    group(etoGeneral);
    LegacyDesigner = ini.ReadBool(Config, QStringLiteral("LegacyDesigner"), true);

    group(etoQuestions);
    KeepTogether = ini.ReadBool(Config, QStringLiteral("Keep Together"), false);
    StripSpaces = ini.ReadBool(Config, QStringLiteral("Strip Spaces"), false);
    QuestionIndent = static_cast<float>(ini.ReadFloat(Config, QStringLiteral("Question Indent"), 0));
    ResponseIndent = static_cast<float>(ini.ReadFloat(Config, QStringLiteral("Response Indent"), 0));

    group(etoFonts);
    for (const TFontSection& font : FontSections) {
        ReadFont(ini, QString::fromLatin1(font.Section), this->*font.Font);
    }

    group(etoNames);
    for (const TLabelKey& label : NameLabels) {
        this->*label.Label = ini.ReadString(Labels, QString::fromLatin1(label.Key), QString::fromLatin1(label.Default));
    }

    group(etoHeader);
    for (const TLabelKey& label : HeaderLabels) {
        const QString text = ini.ReadString(Labels, QString::fromLatin1(label.Key), QString::fromLatin1(label.Default));
        if (!text.isEmpty()) {
            this->*label.Label = text;
        }
    }

    group(etoCover);
    LogoFile = ini.ReadString(Config, QStringLiteral("Logo"), QString());
    AdditionalText = ini.ReadString(Config, QStringLiteral("Additional"), QStringLiteral("PTO"));

    group(etoExaminers);
    ReadExaminerNo = ini.ReadBool(Examiners, QStringLiteral("Read"), true);
    MultipleExaminers = ini.ReadBool(Examiners, Multiple, false);
    ExaminerAction = ReadAction(ini, Examiners);
    MultipleRolePlayers = ini.ReadBool(RolePlayers, Multiple, false);
    RolePlayerAction = ReadAction(ini, RolePlayers);
    ExaminerRolePlayerAction = ReadAction(ini, ExaminersRolePlayers);
    MultipleExaminerAsked = ini.ReadBool(Examiners, MultipleSaved, false);
    MultipleRolePlayerAsked = ini.ReadBool(RolePlayers, MultipleSaved, false);

    // Reports and candidates are always the examination's own.
    if (store != nullptr) {
        store->SetForceTemplate(false);
    }
    SeparateFiles = ini.ReadBool(Reports, QStringLiteral("Separate Files"), false);
    OutputDevice = static_cast<TTwOutputDevice>(ini.ReadInteger(Reports, QStringLiteral("Device"), sodPrinter));
    for (int purpose = 0; purpose < NumberPrintPurposeCount; ++purpose) {
        FDecimals[static_cast<std::size_t>(purpose)] =
            ini.ReadInteger(Reports, DecimalsKey(purpose), DefaultDecimals[static_cast<std::size_t>(purpose)]);
    }
    FirstSheet = ini.ReadBool(Reports, QStringLiteral("First Sheet"), true);
    FeedbackReport = ini.ReadInteger(Reports, QStringLiteral("Feedback Report"), 0);
    FeedbackSpecialCount = ini.ReadInteger(Reports, QStringLiteral("Feedback Special Count"), 3);
    ShowCandName = ini.ReadBool(Reports, QStringLiteral("Show Cand Name"), true);
    ReportDomainSplitByStation = ini.ReadBool(Reports, QStringLiteral("Domain By Station"), false);
    ReportDomainSplitNewPage = ini.ReadBool(Reports, QStringLiteral("Domain Split New Page"), false);
    ReportDomainShowMaxMark = ini.ReadBool(Reports, QStringLiteral("Domain Max Mark"), true);
    ReportDomainShowMeanMark = ini.ReadBool(Reports, QStringLiteral("Domain Mean Mark"), true);
    ReportDomainShowTotals = ini.ReadBool(Reports, QStringLiteral("Domain Totals"), true);
    ReportDomainShowPerformance = ini.ReadBool(Reports, QStringLiteral("Domain Performance"), false);
    LastCandRef = ini.ReadInteger(Candidates, QStringLiteral("Last Number"), 0);
}

void TExamSettings::SetExamGlobals(TMemIniFile& ini) const
{
    try {
        WriteKeys(ini);
    } catch (...) {
        // What was written before the failure is still stored.
        ini.UpdateFile();
        throw;
    }
    ini.UpdateFile();
}

void TExamSettings::WriteKeys(TMemIniFile& ini) const
{
    ini.WriteBool(Reports, QStringLiteral("Separate Files"), SeparateFiles);
    ini.WriteInteger(Reports, QStringLiteral("Device"), OutputDevice);
    for (int purpose = 0; purpose < NumberPrintPurposeCount; ++purpose) {
        ini.WriteInteger(Reports, DecimalsKey(purpose), FDecimals[static_cast<std::size_t>(purpose)]);
    }
    ini.WriteBool(Reports, QStringLiteral("First Sheet"), FirstSheet);
    ini.WriteInteger(Reports, QStringLiteral("Feedback Report"), FeedbackReport);
    ini.WriteInteger(Reports, QStringLiteral("Feedback Special Count"), FeedbackSpecialCount);
    ini.WriteBool(Reports, QStringLiteral("Show Cand Name"), ShowCandName);
    ini.WriteBool(Reports, QStringLiteral("Domain By Station"), ReportDomainSplitByStation);
    ini.WriteBool(Reports, QStringLiteral("Domain Split New Page"), ReportDomainSplitNewPage);
    ini.WriteBool(Reports, QStringLiteral("Domain Max Mark"), ReportDomainShowMaxMark);
    ini.WriteBool(Reports, QStringLiteral("Domain Mean Mark"), ReportDomainShowMeanMark);
    ini.WriteBool(Reports, QStringLiteral("Domain Totals"), ReportDomainShowTotals);
    ini.WriteBool(Reports, QStringLiteral("Domain Performance"), ReportDomainShowPerformance);
    if (LastCandRef != 0) {
        ini.WriteInteger(Candidates, QStringLiteral("Last Number"), LastCandRef);
    }
    ini.WriteBool(Config, QStringLiteral("LegacyDesigner"), LegacyDesigner);
    ini.WriteBool(Config, QStringLiteral("Keep Together"), KeepTogether);
    ini.WriteBool(Config, QStringLiteral("Strip Spaces"), StripSpaces);
    ini.WriteFloat(Config, QStringLiteral("Question Indent"), QuestionIndent);
    ini.WriteFloat(Config, QStringLiteral("Response Indent"), ResponseIndent);
    for (const TFontSection& font : FontSections) {
        WriteFont(ini, QString::fromLatin1(font.Section), this->*font.Font);
    }
    // An empty label is not written, so it falls back to the template or the default on the next read.
    const auto writeLabel = [this, &ini](const TLabelKey& label) {
        if (!(this->*label.Label).isEmpty()) {
            ini.WriteString(Labels, QString::fromLatin1(label.Key), this->*label.Label);
        }
    };
    std::for_each(NameLabels.begin(), NameLabels.end(), writeLabel);
    std::for_each(HeaderLabels.begin(), HeaderLabels.end(), writeLabel);
    ini.WriteString(Config, QStringLiteral("Logo"), LogoFile);
    ini.WriteString(Config, QStringLiteral("Additional"), AdditionalText);
    ini.WriteBool(Examiners, QStringLiteral("Read"), ReadExaminerNo);
    ini.WriteBool(Examiners, Multiple, MultipleExaminers);
    ini.WriteInteger(Examiners, Action, ExaminerAction);
    ini.WriteBool(Examiners, MultipleSaved, MultipleExaminerAsked);
    ini.WriteBool(RolePlayers, Multiple, MultipleRolePlayers);
    ini.WriteInteger(RolePlayers, Action, RolePlayerAction);
    ini.WriteBool(RolePlayers, MultipleSaved, MultipleRolePlayerAsked);
    ini.WriteInteger(ExaminersRolePlayers, Action, ExaminerRolePlayerAction);
}

int TExamSettings::Decimals(TNumberPrintPurpose purpose) const
{
    return FDecimals[static_cast<std::size_t>(purpose)];
}

void TExamSettings::SetDecimals(TNumberPrintPurpose purpose, int decimals)
{
    FDecimals[static_cast<std::size_t>(purpose)] = decimals;
}

int TExamSettings::PrintDecimals(TNumberPrintPurpose purpose, TNumberPrintOptions options) const
{
    if (options.Contains(poDelta)) {
        return DecimalsDelta[static_cast<std::size_t>(purpose)] + Decimals(ppUnknown);
    }
    return Decimals(purpose);
}

QString TExamSettings::Print(float number, TNumberPrintPurpose purpose, TNumberPrintOptions options) const
{
    return Print(number, PrintDecimals(purpose, options), options);
}

QString TExamSettings::Print(float number, int digits, TNumberPrintOptions options)
{
    QString nanText = QStringLiteral("--");
    if (options.Contains(poBlankNaN)) {
        nanText.clear();
    } else if (options.Contains(poNaN)) {
        nanText = QStringLiteral("n/a");
    }
    return FormatFloatText(
        DecimalValue(number), digits, nanText, options.Contains(poTrailingZeroes), options.Contains(poInternal));
}
