/*
 * Checks how examination settings print numbers, which defaults they start with, and how they are
 * stored in and read from an ini store. SetExamGlobals writes the settings, and GetExamGlobals
 * reads them back with a set of groups that are to come from the template. The first tests use an
 * ini held in memory; the last one uses two database stores, an examination backed by a template.
 * The printing cases change the default locale of the process, so their fixture puts it back after
 * each case.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <QLocale>

#include "foundation/DatabaseIniFile.h"
#include "foundation/MemIniFile.h"
#include "model/ExamSettings.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    // One call of Print with the text it must give. Name becomes part of the test name, so it has
    // to be unique and consist of letters and digits. Expected is read as UTF-8.
    struct TPrintCase
    {
        const char* Name;
        float Number;
        int Digits;
        TNumberPrintOptions Options;
        const char* Locale;
        const char* Expected;
    };

    // Names the case in test listings.
    void PrintTo(const TPrintCase& c, std::ostream* os)
    {
        *os << c.Name;
    }

    class PrintCases : public ::testing::TestWithParam<TPrintCase>
    {
    protected:
        // The default locale belongs to the whole process; without this the German cases would
        // change the separators that later tests see.
        void TearDown() override
        {
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        }
    };

    TEST_P(PrintCases, PrintsTheNumber)
    {
        const TPrintCase& c = GetParam();
        // Print takes no locale argument and follows the default, so it has to be set before the
        // call.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.Locale)));
        EXPECT_EQ(TExamSettings::Print(c.Number, c.Digits, c.Options), QString::fromUtf8(c.Expected));
    }

    const float NaN = std::nanf("");

    // Ties go to the even digit: 0.125 is 12.5 hundredths and gives 0.12, and 7.5 gives 8. As a
    // float 2.675 is really about 2.67499995, so rounding its exact value would give 2.67; the
    // expected 2.68 treats it as the tie it was written as, 267.5 to 268. When both NaN options
    // are set, blank wins, and poInternal keeps the point even under a German locale.
    INSTANTIATE_TEST_SUITE_P(
        Numbers,
        PrintCases,
        ::testing::Values(TPrintCase {"NaNAsDashes", NaN, 2, {}, "en_GB", "--"},
                          TPrintCase {"NaNAsNA", NaN, 2, {poNaN}, "en_GB", "n/a"},
                          TPrintCase {"NaNBlank", NaN, 2, {poBlankNaN}, "en_GB", ""},
                          TPrintCase {"BlankWinsOverNA", NaN, 2, {poBlankNaN, poNaN}, "en_GB", ""},
                          TPrintCase {"TrailingZerosGo", 2.5F, 2, {}, "en_GB", "2.5"},
                          TPrintCase {"TrailingZerosKept", 2.5F, 2, {poTrailingZeroes}, "en_GB", "2.50"},
                          TPrintCase {"WholeNumber", 3.0F, 2, {}, "en_GB", "3"},
                          TPrintCase {"FloatHalfToEvenUp", 2.675F, 2, {}, "en_GB", "2.68"},
                          TPrintCase {"FloatHalfToEvenDown", 0.125F, 2, {}, "en_GB", "0.12"},
                          TPrintCase {"NoDigits", 7.5F, 0, {}, "en_GB", "8"},
                          TPrintCase {"UsersSeparator", 2.25F, 2, {}, "de_DE", "2,25"},
                          TPrintCase {"InternalFormat", 2.25F, 2, {poInternal}, "de_DE", "2.25"}),
        [](const auto& info) { return std::string(info.param.Name); });

    TEST(ExamSettings, DecimalsPerPurposeAndTheDeltaStep)
    {
        TExamSettings settings;
        EXPECT_EQ(settings.Decimals(ppPercent), 2);
        EXPECT_EQ(settings.Decimals(ppAnalysis), 4);
        // Giving the unknown purpose a value must not disturb the others: percent still starts
        // from 2 and analysis from 4 in the checks below.
        settings.SetDecimals(ppUnknown, 1);
        settings.SetDecimals(ppStatsRaw, 5);
        EXPECT_EQ(settings.PrintDecimals(ppStatsRaw, {}), 5);
        // With poDelta the decimals are halved and rounded down: 5 gives 2, 2 gives 1 and 4 gives
        // 2. So 1.23456 is printed as 1.23456 without it and as 1.23 with it.
        EXPECT_EQ(settings.PrintDecimals(ppStatsRaw, {poDelta}), 2);
        EXPECT_EQ(settings.PrintDecimals(ppPercent, {poDelta}), 1);
        EXPECT_EQ(settings.PrintDecimals(ppAnalysis, {poDelta}), 2);
        EXPECT_EQ(settings.Print(1.23456F, ppStatsRaw, {}), QStringLiteral("1.23456"));
        EXPECT_EQ(settings.Print(1.23456F, ppStatsRaw, {poDelta}), QStringLiteral("1.23"));
    }

    TEST(ExamSettings, DefaultFonts)
    {
        // These are the values before any load. The bold flags matter later, because loading from
        // a store without font sections switches them off.
        const TExamSettings settings;
        EXPECT_EQ(settings.Font.Font.family(), QStringLiteral("Arial"));
        EXPECT_EQ(settings.Font.Font.pointSize(), 10);
        EXPECT_FALSE(settings.Font.Font.bold());
        EXPECT_TRUE(settings.ReadAreaFont.Font.bold());
        EXPECT_EQ(settings.HeaderFont.Font.pointSize(), 14);
        EXPECT_TRUE(settings.HeaderFont.Font.bold());
        EXPECT_EQ(settings.CoverFont.Font.pointSize(), 26);
    }

    TEST(ExamSettings, EveryKeyWrittenReadsBack)
    {
        // The values should differ from the defaults; a key that is not written or not read then
        // shows up as a default in the second object.
        TExamSettings written;
        written.BankLabel = QStringLiteral("Collection");
        written.ItemLabel = QStringLiteral("Item");
        written.TimeLabel = QStringLiteral("Duration");
        written.EquipmentLabel = QStringLiteral("Kit");
        written.HeaderFont.Font.setFamily(QStringLiteral("Courier New"));
        written.HeaderFont.Font.setItalic(true);
        written.HeaderFont.Charset = 238;
        written.HeaderFont.Colour = 0xFF;
        written.KeepTogether = true;
        written.QuestionIndent = 1.25F;
        written.LogoFile = QStringLiteral("%AppDir%logo.png");
        written.AdditionalText = QStringLiteral("Turn over");
        written.MultipleExaminers = true;
        written.ExaminerAction = maMean;
        written.RolePlayerAction = maHighest;
        written.ExaminerRolePlayerAction = maModerated;
        written.MultipleRolePlayerAsked = true;
        written.OutputDevice = sodFile;
        written.SetDecimals(ppGrade, 3);
        written.FeedbackSpecialCount = 5;
        written.ReportDomainShowPerformance = true;
        written.LastCandRef = 41;
        TMemIniFile ini;
        written.SetExamGlobals(ini);

        TExamSettings read;
        // The empty set forces no group to the template, so everything comes from this ini.
        read.GetExamGlobals(ini, {});
        EXPECT_EQ(read.BankLabel, QStringLiteral("Collection"));
        EXPECT_EQ(read.ItemLabel, QStringLiteral("Item"));
        EXPECT_EQ(read.TimeLabel, QStringLiteral("Duration"));
        EXPECT_EQ(read.EquipmentLabel, QStringLiteral("Kit"));
        EXPECT_EQ(read.HeaderFont, written.HeaderFont);
        // This font was not changed, so the check covers a default going through writing and
        // reading as well.
        EXPECT_EQ(read.CoverFont, written.CoverFont);
        EXPECT_TRUE(read.KeepTogether);
        EXPECT_FLOAT_EQ(read.QuestionIndent, 1.25F);
        EXPECT_EQ(read.LogoFile, written.LogoFile);
        EXPECT_EQ(read.AdditionalText, QStringLiteral("Turn over"));
        EXPECT_TRUE(read.MultipleExaminers);
        EXPECT_EQ(read.ExaminerAction, maMean);
        EXPECT_EQ(read.RolePlayerAction, maHighest);
        EXPECT_EQ(read.ExaminerRolePlayerAction, maModerated);
        EXPECT_TRUE(read.MultipleRolePlayerAsked);
        EXPECT_EQ(read.OutputDevice, sodFile);
        EXPECT_EQ(read.Decimals(ppGrade), 3);
        EXPECT_EQ(read.FeedbackSpecialCount, 5);
        EXPECT_TRUE(read.ReportDomainShowPerformance);
        EXPECT_EQ(read.LastCandRef, 41);
        // The label was left at its default and is still written. This check and the next read the
        // ini directly, because a section or key renamed in both writer and reader would pass the
        // round trip and still lose settings already stored.
        EXPECT_EQ(ini.ReadString(QStringLiteral("Labels"), QStringLiteral("RolePlayer"), QString()),
                  QStringLiteral("Role Player"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Header Sheet Font"), QStringLiteral("Name"), QString()),
                  QStringLiteral("Courier New"));
    }

    TEST(ExamSettings, EmptyLabelsAndMissingKeys)
    {
        TExamSettings settings;
        // An empty label leaves its key out, and a last reference of 0 leaves out the whole
        // Candidates section. The Logo key, in contrast, is written without being set here.
        settings.BankLabel.clear();
        settings.LastCandRef = 0;
        TMemIniFile ini;
        settings.SetExamGlobals(ini);
        EXPECT_FALSE(ini.ValueExists(QStringLiteral("Labels"), QStringLiteral("Bank")));
        EXPECT_FALSE(ini.SectionExists(QStringLiteral("Candidates")));
        EXPECT_TRUE(ini.ValueExists(QStringLiteral("Config"), QStringLiteral("Logo")));

        // A stored empty header label keeps the label; a stored empty name label is taken as it is.
        TMemIniFile stored;
        stored.SetStrings({QStringLiteral("[Labels]"), QStringLiteral("Title="), QStringLiteral("Bank=")});
        TExamSettings read;
        // This text is neither stored nor a default, so finding it after the load proves that the
        // empty Title entry did not replace it. ExamLabel has no entry at all and keeps its
        // default.
        read.TitleLabel = QStringLiteral("Heading");
        read.GetExamGlobals(stored, {});
        EXPECT_EQ(read.TitleLabel, QStringLiteral("Heading"));
        EXPECT_EQ(read.BankLabel, QString());
        EXPECT_EQ(read.ExamLabel, QStringLiteral("Exam"));
        // Fonts without sections keep name, size, charset and colour but lose their style.
        EXPECT_EQ(read.HeaderFont.Font.pointSize(), 14);
        EXPECT_FALSE(read.HeaderFont.Font.bold());
        EXPECT_FALSE(read.ReadAreaFont.Font.bold());
        EXPECT_EQ(read.CoverFont.Font.family(), QStringLiteral("Arial"));
    }

    // Provides two stores in the same database, exam0 as template and exam5 as the examination,
    // linked so that a read through FExam can fall back to FTemplate.
    class ExamSettingsStores : public TModelDatabaseTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelDatabaseTest::SetUpDatabase();
            // The template has to exist before FExam is given its pointer.
            FTemplate = std::make_unique<TDatabaseIniFile>(Db());
            FTemplate->ChangeRoot(QStringLiteral("exam0"), true);
            FExam = std::make_unique<TDatabaseIniFile>(Db());
            FExam->ChangeRoot(QStringLiteral("exam5"), true);
            FExam->SetTemplate(FTemplate.get());
            FExam->SetTemplateReadOnly(true);
        }

        // Writes one value and flushes it at once, so the tests do not depend on changes still
        // held back in the ini object.
        void Store(TDatabaseIniFile& ini, const char* section, const char* key, const char* value)
        {
            ini.WriteString(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(value));
            ini.UpdateFile();
        }

        // Declared before FExam because members are destroyed in reverse order: FExam holds a
        // plain pointer to the template and has to go first.
        std::unique_ptr<TDatabaseIniFile> FTemplate;
        std::unique_ptr<TDatabaseIniFile> FExam;
    };

    TEST_P(ExamSettingsStores, AGroupAskedForComesFromTheTemplate)
    {
        // Both stores get each key with different values, so the result shows which store it came
        // from: Post means the template and Booth the examination.
        Store(*FTemplate, "Labels", "Station", "Post");
        Store(*FTemplate, "Config", "Keep Together", "1");
        Store(*FTemplate, "Reports", "Device", "3");
        Store(*FExam, "Labels", "Station", "Booth");
        Store(*FExam, "Config", "Keep Together", "0");
        Store(*FExam, "Reports", "Device", "1");

        TExamSettings settings;
        settings.GetExamGlobals(*FExam, {});
        EXPECT_EQ(settings.StationLabel, QStringLiteral("Booth"));
        EXPECT_FALSE(settings.KeepTogether);

        // Only the names are forced. The label switches to Post, while Keep Together belongs to
        // another group and stays at the examination's 0.
        settings.GetExamGlobals(*FExam, {etoNames});
        EXPECT_EQ(settings.StationLabel, QStringLiteral("Post"));
        EXPECT_FALSE(settings.KeepTogether);

        // Every group forced; the reports stay the examination's own, and the forcing ends with the read.
        settings.GetExamGlobals(*FExam,
                                {etoGeneral, etoQuestions, etoFonts, etoNames, etoHeader, etoCover, etoExaminers});
        EXPECT_TRUE(settings.KeepTogether);
        EXPECT_EQ(settings.OutputDevice, sodPreview);
        EXPECT_FALSE(FExam->ForceTemplate());

        // What the examination lacks comes from the template anyway.
        Store(*FTemplate, "Labels", "Bank", "Library");
        // The key was added after the earlier loads through FExam, so the fallback must find what
        // the template holds now and not what it held then.
        settings.GetExamGlobals(*FExam, {});
        EXPECT_EQ(settings.BankLabel, QStringLiteral("Library"));
    }

    // Supplies the dialect parameters for the TEST_P above, inside the namespace because the
    // fixture is local to it.
    VT_INSTANTIATE_DIALECT_TESTS(ExamSettingsStores);
} // namespace
