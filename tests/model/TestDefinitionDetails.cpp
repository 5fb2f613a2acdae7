/*
 * Tests the smaller parts of a sheet definition: score lists of pages, extra fields, pages with
 * pictures, and custom reports. The first tests work in memory on string lists and SQL records.
 * The fixture-based ones save an object, read the row into a fresh one and compare. Extra values
 * have two storage forms, lines in one column or a column per field, and both are covered for
 * reading and writing.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QSqlField>
#include <QSqlRecord>

#include "foundation/Exceptions.h"
#include "data/twQuery.h"
#include "model/CustomReports.h"
#include "model/ExtraFields.h"
#include "model/PageDefs.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    struct TScoresCase
    {
        const char* Name;
        QStringList Source;
        int ResponseNo;
        bool Result;
        // Expected list after the call, also when Result is false: the target is replaced, not
        // added to.
        QStringList Target;
    };

    // Names the case in test listings.
    void PrintTo(const TScoresCase& c, std::ostream* os)
    {
        *os << c.Name;
    }

    class GetScoresCases : public ::testing::TestWithParam<TScoresCase>
    {
    };

    TEST_P(GetScoresCases, PicksTheResponsesEntries)
    {
        const TScoresCase& c = GetParam();
        // The leftover entry shows that the target is emptied even when no entry matches, as in
        // the case of response 3.
        QStringList target {QStringLiteral("old")};
        EXPECT_EQ(TPageDef::GetScores(c.Source, &target, c.ResponseNo), c.Result);
        EXPECT_EQ(target, c.Target);
        EXPECT_EQ(TPageDef::HasScores(c.Source, c.ResponseNo), c.Result);
    }

    // An entry is a response number, three underscores and the text. One without the mark, such as
    // "Maybe", belongs to response 0.
    const QStringList ThreeLines {QStringLiteral("1___Yes"), QStringLiteral("2___No"), QStringLiteral("Maybe")};

    // Result tells whether an entry exists, not whether it has text: "1___" and an empty plain
    // entry give true with an empty target. The number may be negative, and the text begins after
    // the first mark, so "2___a___b" yields "a___b" for response 2.
    INSTANTIATE_TEST_SUITE_P(
        Lists,
        GetScoresCases,
        ::testing::Values(
            TScoresCase {"ResponseOne", ThreeLines, 1, true, {QStringLiteral("Yes")}},
            TScoresCase {"ResponseZeroTakesPlainEntries", ThreeLines, 0, true, {QStringLiteral("Maybe")}},
            TScoresCase {"UnknownResponse", ThreeLines, 3, false, {}},
            TScoresCase {"NumberWithoutText", {QStringLiteral("1___")}, 1, true, {}},
            TScoresCase {"EmptyPlainEntry", {QString()}, 0, true, {}},
            TScoresCase {"NegativeResponse", {QStringLiteral("-1___Low")}, -1, true, {QStringLiteral("Low")}},
            TScoresCase {"OnlyTheFirstMarkSeparates",
                         {QStringLiteral("2___a___b")},
                         2,
                         true,
                         {QStringLiteral("a___b")}}),
        [](const auto& info) { return std::string(info.param.Name); });

    TEST(ExtraField, StringsByName)
    {
        TExtraField field;
        field.fName = QStringLiteral("Gender");
        // The line's name differs in case from the field's and its value is padded, so the load
        // must ignore case and trim: "gender=  F  " gives "F".
        QStringList lines {QStringLiteral("Year=3"), QStringLiteral("gender=  F  ")};
        EXPECT_TRUE(field.LoadFromStrings(lines));
        EXPECT_EQ(field.fValue, QStringLiteral("F"));

        field.fValue = QStringLiteral(" M ");
        // Saving replaces the matching line at its position, with the field's own spelling of the
        // name and the trimmed value, instead of adding a second line.
        field.SaveToStrings(lines);
        EXPECT_EQ(lines, (QStringList {QStringLiteral("Year=3"), QStringLiteral("Gender=M")}));
        // A value of blanks counts as empty, and an empty value removes the line. The next load
        // then finds none, returns false and clears the value.
        field.fValue = QStringLiteral("  ");
        field.SaveToStrings(lines);
        EXPECT_EQ(lines, QStringList {QStringLiteral("Year=3")});
        EXPECT_FALSE(field.LoadFromStrings(lines));
        EXPECT_EQ(field.fValue, QString());
    }

    TEST(ExtraField, CompareCoversWhatAssignCopies)
    {
        TExtraField a;
        a.fName = QStringLiteral("Year");
        a.fValue = QStringLiteral("3");
        TExtraField b;
        b.Assign(a);
        EXPECT_TRUE(a.Compare(b));
        // Comparing names is case-sensitive, although finding a field's line by name is not.
        b.fName = QStringLiteral("year");
        EXPECT_FALSE(a.Compare(b));
        b.Assign(a);
        b.fValidation = fvMulti;
        EXPECT_FALSE(a.Compare(b));
        b.Assign(a);
        // Not copied, not compared.
        b.fColumnWidth = 12;
        EXPECT_TRUE(a.Compare(b));
    }

    TEST(ExtraFields, RowReadWithoutADatasetFillsTheFieldsAsADatasetRowDoes)
    {
        // The column takes its type from the value, so 12.5 makes a numeric column and a string a
        // text column.
        const auto column = [](const char* name, const QVariant& value) {
            QSqlField field(QString::fromLatin1(name), value.metaType());
            field.setValue(value);
            return field;
        };
        TExtraFields fields;
        fields.AddField(QStringLiteral("Desk"));
        fields.AddField(QStringLiteral("Room"));
        fields.Items(1)->fValue = QStringLiteral("old");

        // The extra-fields column holds them all: a field without a line is emptied.
        QSqlRecord withColumn;
        // This column matches the field Desk too, but must lose: with an extra-fields column
        // present, the line "Desk=14" wins over the 9.
        withColumn.append(column("desk", QStringLiteral("9")));
        withColumn.append(column("ExtraFields", QStringLiteral("Desk=14\r\n")));
        fields.LoadFromRecord(withColumn);
        EXPECT_EQ(fields.Items(0)->fValue, QStringLiteral("14"));
        EXPECT_EQ(fields.Items(1)->fValue, QString());

        // Without it, each field reads the column of its name, trimmed (numbers as text); one without a column keeps
        // its value.
        fields.Items(1)->fValue = QStringLiteral("old");
        QSqlRecord byName;
        // The upper-case name checks that columns are matched to fields regardless of case.
        byName.append(column("DESK", 12.5));
        fields.LoadFromRecord(byName);
        EXPECT_EQ(fields.Items(0)->fValue, QStringLiteral("12.5"));
        EXPECT_EQ(fields.Items(1)->fValue, QStringLiteral("old"));
        byName.setValue(0, QStringLiteral("  7 "));
        fields.LoadFromRecord(byName);
        EXPECT_EQ(fields.Items(0)->fValue, QStringLiteral("7"));
    }

    class DefinitionDetailRows : public TModelDatabaseTest
    {
    protected:
        static QImage Picture()
        {
            // One flat colour, so that any pixel away from the edges can be predicted after the
            // picture is compressed.
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(QColor(200, 40, 40));
            return image;
        }

        static void AddFields(TExtraFields& fields)
        {
            // The tests use this order by index, 0 to 2, and saved lines follow it as well.
            fields.AddField(QStringLiteral("Gender"));
            fields.AddField(QStringLiteral("Centre"));
            fields.AddField(QStringLiteral("Year")).fFieldType = TExtraField::IntegerFieldType;
        }
    };

    TEST_P(DefinitionDetailRows, APageRoundTripsAndKeepsItsPictureWhenRemoved)
    {
        // The arguments are the sheet, 3, and the page number, 0, as the loaded page shows below.
        TPageDef page(3, 0);
        page.fTitle = QStringLiteral("General");
        page.fStyle = ossWritten;
        page.fImage = Picture();
        page.fScoreList = {QStringLiteral("1___2.5"), QStringLiteral("0")};
        page.fScoreText = {QStringLiteral("1___Well done"), QStringLiteral("None")};
        page.fGradeList = {QStringLiteral("1"), QStringLiteral("2")};
        page.fGradeText = {QStringLiteral("Fail"), QStringLiteral("Pass, good")};
        page.SaveToDatabase(Db().connectionName());
        // Saving gives the new page its id; the first row in an empty table gets 1.
        EXPECT_EQ(page.fPageID, 1);

        // Each call opens the table anew and fills a new page, so nothing can be left over from an
        // earlier read.
        const auto load = [this] {
            auto table = OpenTable(QStringLiteral("pages"));
            auto read = std::make_unique<TPageDef>();
            read->LoadFromDatabase(*table);
            return read;
        };
        auto read = load();
        EXPECT_EQ(read->fPageID, 1);
        EXPECT_EQ(read->fSheetID, 3);
        EXPECT_EQ(read->fNumber, 0);
        EXPECT_EQ(read->fTitle, QStringLiteral("General"));
        EXPECT_EQ(read->fStyle, ossWritten);
        EXPECT_EQ(read->fScoreText, page.fScoreText);
        EXPECT_EQ(read->fGradeText, page.fGradeText);
        ASSERT_EQ(read->fImage.size(), QSize(40, 30));
        const QColor centre = read->fImage.pixelColor(20, 15);
        // The picture is stored as JPEG, which is lossy, so a channel may be off by up to 8: red
        // may lie between 192 and 208.
        EXPECT_NEAR(centre.red(), 200, 8);
        EXPECT_NEAR(centre.green(), 40, 8);

        // A page without a picture does not erase the stored one. The new title shows that the row
        // was updated all the same, and the old size that the image column was left alone.
        page.fImage = QImage();
        page.fTitle = QStringLiteral("Renamed");
        page.SaveToDatabase(Db().connectionName());
        read = load();
        EXPECT_EQ(read->fTitle, QStringLiteral("Renamed"));
        EXPECT_EQ(read->fImage.size(), QSize(40, 30));
    }

    TEST_P(DefinitionDetailRows, APictureThatIsNotJpegRaises)
    {
        // A valid picture in the wrong format, so the exception is due to the format and not to
        // damaged data.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(Picture().save(&buffer, "PNG"));
        // Inserted by SQL, because saving through the page would store the picture as JPEG.
        Exec(QStringLiteral("INSERT INTO pages (id, sheetid, pageno, image) VALUES (1, 1, 0, ?)"), {png});
        auto table = OpenTable(QStringLiteral("pages"));
        TPageDef page;
        EXPECT_THROW(page.LoadFromDatabase(*table), EConvertError);
    }

    TEST_P(DefinitionDetailRows, AnExtraFieldRowRoundTrips)
    {
        TExtraField field;
        field.fSheetID = 2;
        // The accented letter checks that names outside ASCII survive in the dialect under test.
        field.fName = QStringLiteral("Année");
        field.fDescription = QStringLiteral("Year of study");
        field.fFieldType = TExtraField::IntegerFieldType;
        field.fSize = 4;
        field.fImport = true;
        field.fImportField = QStringLiteral("YEAR");
        field.fExport = true;
        // False between true neighbours, so that a flag written to or read from the wrong column
        // makes Compare fail.
        field.fReport = false;
        field.fAnalysis = true;
        field.fBufferPos = 17;
        field.fBufferLength = 2;
        field.fMinLength = 1;
        field.fValidation = fvMissing;
        field.SaveToDatabase(Db().connectionName());
        // Saved twice on purpose: the second call must find the existing row and update it,
        // leaving a count of 1.
        field.SaveToDatabase(Db().connectionName());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM extrafields")).toInt(), 1);

        auto table = OpenTable(QStringLiteral("extrafields"));
        TExtraField read;
        read.LoadFromDatabase(*table);
        EXPECT_TRUE(read.Compare(field));
    }

    TEST_P(DefinitionDetailRows, ACustomReportRowRoundTrips)
    {
        TCustomReport report;
        report.fSheetID = 2;
        report.fCustomType = ctExport;
        report.fName = QStringLiteral("Results for the registry");
        report.fDescription = QStringLiteral("Exports the results");
        report.SaveToDatabase(Db().connectionName());
        // The id is assigned while saving, so the comparison at the end can include it.
        EXPECT_EQ(report.fCustomID, 1);
        auto table = OpenTable(QStringLiteral("customreports"));
        TCustomReport read;
        read.LoadFromFile(*table);
        EXPECT_TRUE(read.Compare(report));
    }

    TEST_P(DefinitionDetailRows, ExtraValuesInTheExtraFieldsColumn)
    {
        // The lines stand in another order than the fields and there is none for Year, so values
        // must be matched by name, not by position.
        Exec(QStringLiteral("INSERT INTO cands (examno, candref, extrafields) VALUES (1, 1, ?)"),
             {QStringLiteral("Centre=North\r\nGender=F\r\n")});
        auto cands = OpenTable(QStringLiteral("cands"));
        TExtraFields fields;
        AddFields(fields);
        // Must disappear on loading: in this form, a field without a line is empty.
        fields.Items(2)->fValue = QStringLiteral("stale");
        fields.LoadFromFile(*cands);
        EXPECT_EQ(fields.Items(0)->fValue, QStringLiteral("F"));
        EXPECT_EQ(fields.Items(1)->fValue, QStringLiteral("North"));
        EXPECT_EQ(fields.Items(2)->fValue, QString());

        // The emptied Centre loses its line and Year gains one. The text is rebuilt in field
        // order, with a line break after each line, the last included.
        fields.Items(1)->fValue.clear();
        fields.Items(2)->fValue = QStringLiteral("3");
        // The caller puts the row into edit state and posts it; SaveToFile just fills in the
        // values in between.
        cands->Edit();
        fields.SaveToFile(*cands);
        cands->Post();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT extrafields FROM cands")).toString(),
                  QStringLiteral("Gender=F\r\nYear=3\r\n"));
    }

    TEST_P(DefinitionDetailRows, ExtraValuesInColumnsOfTheirNames)
    {
        Exec(QStringLiteral("INSERT INTO cands (examno, candref, centre) VALUES (1, 1, '  North  ')"));
        TtwQuery query;
        query.SetDatabaseName(Db().connectionName());
        // The rows come from a hand-written SELECT, so the query is told which table its posted
        // changes go to.
        query.SetUpdateTable(QStringLiteral("cands"));
        // The extrafields column is left out on purpose, which makes the fields fall back to
        // columns bearing their names.
        query.SQL() << QStringLiteral("SELECT id, examno, candref, centre FROM cands");
        query.Open();
        TExtraFields fields;
        AddFields(fields);
        // No column is called Gender here, so the value must survive the load, unlike in the other
        // form, where it would be emptied.
        fields.Items(0)->fValue = QStringLiteral("kept");
        fields.LoadFromFile(query);
        EXPECT_EQ(fields.Items(0)->fValue, QStringLiteral("kept"));
        EXPECT_EQ(fields.Items(1)->fValue, QStringLiteral("North"));

        fields.Items(1)->fValue = QStringLiteral(" South ");
        query.Edit();
        // Gender and Year have no column to go to and are passed over, while Centre is trimmed
        // before it is written.
        fields.SaveToFile(query);
        query.Post();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT centre FROM cands")).toString(), QStringLiteral("South"));
    }

    VT_INSTANTIATE_DIALECT_TESTS(DefinitionDetailRows);
} // namespace
