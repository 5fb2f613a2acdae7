/*
 * Tests tables that combine a base filter, such as an examination number or a bank, with a custom
 * filter, against a real database. Each test inserts rows, opens a table and compares the filter
 * text, the command text and the number of rows. An open table is expected to query again as soon
 * as its composite filter changes, so the counts are checked right after each setter. The suite is
 * parameterised by SQL dialect.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "foundation/Exceptions.h"
#include "data/twBankTable.h"
#include "data/twExamCandTable.h"
#include "data/twExamTable.h"
#include "tests/data/DatasetFixture.h"

namespace
{
    class TFilteredTable : public TDatasetTest
    {
    protected:
        // Gives examination 3 two stations and examination 12 three, so a count of 2, 3 or 5 tells
        // which filter was in force.
        void AddStations()
        {
            for (const auto& [examNo, qn] : {std::pair {3, 1}, {3, 2}, {12, 1}, {12, 2}, {12, 3}}) {
                Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber) VALUES (?, ?)"), {examNo, qn});
            }
        }
    };

    TEST_P(TFilteredTable, ExamCandTableIsUnrestrictedUntilItsNumbersAreSet)
    {
        AddCand(5, 7, QStringLiteral("Adams"));
        AddCand(5, 8, QStringLiteral("Baker"));
        AddCand(6, 7, QStringLiteral("Carter"));
        // The numbers given here do not filter yet: the composite stays empty and all three rows
        // come back. They are remembered, though, since SetCandRef(7) below brings examno='5' into
        // the composite as well.
        TtwExamCandTable table(5, 7);
        table.SetTableName(QStringLiteral("cands"));
        table.Open();
        EXPECT_EQ(table.RecordCount(), 3);
        EXPECT_EQ(table.CompositeFilter(), QString());
        table.SetCandRef(7);
        EXPECT_EQ(table.CompositeFilter(), QStringLiteral("((examno='5') AND (candref='7'))"));
        EXPECT_EQ(table.RecordCount(), 1) << "an open table applies the change at once";
        // A candidate number of -1 drops that part of the composite, which leaves the two
        // candidates of examination 5.
        table.SetCandRef(-1);
        EXPECT_EQ(table.CompositeFilter(), QStringLiteral("((examno='5'))"));
        EXPECT_EQ(table.RecordCount(), 2);
    }

    TEST_P(TFilteredTable, ExamTableCommandTextsFollowTheFilters)
    {
        AddCand(3, 9, QStringLiteral("Adams"));
        AddCand(3, 10, QStringLiteral("Baker"));
        AddCand(4, 9, QStringLiteral("Carter"));
        // Candidate 9 exists in examinations 3 and 4, so the single row found below shows that the
        // base filter and the custom filter apply together, joined with AND.
        TtwExamTable table(dtADO, 3);
        table.SetTableName(QStringLiteral("cands"));
        table.SetFilter(QStringLiteral("candref='9'"));
        table.Open();
        EXPECT_EQ(table.CommandText(), QStringLiteral("select * from \"cands\" where examno='3' AND candref='9'"));
        EXPECT_EQ(table.CommandType(), TtwTable::cmdText);
        // The table name stays the plain one although the command is now a select statement.
        EXPECT_EQ(table.TableName(), QStringLiteral("cands"));
        EXPECT_TRUE(table.Filtered());
        EXPECT_EQ(table.RecordCount(), 1);
        EXPECT_EQ(table.FieldByName(QStringLiteral("candname")).AsString(), QStringLiteral("Adams"));

        // Emptying the text also turns Filtered() off. The base filter remains, so the command is
        // still a select and finds both candidates of examination 3.
        table.SetFilter(QString());
        EXPECT_EQ(table.CommandText(), QStringLiteral("select * from \"cands\" where examno='3'"));
        EXPECT_FALSE(table.Filtered());
        EXPECT_EQ(table.RecordCount(), 2);

        TtwTable plain;
        plain.SetTableName(QStringLiteral("cands"));
        plain.SetFilter(QStringLiteral("examno='4'"));
        plain.Open();
        EXPECT_EQ(plain.RecordCount(), 1);
        // A plain table has no base filter either, so without custom text it goes back to the
        // bracketed name and direct access, and all three rows return.
        plain.SetFilter(QString());
        EXPECT_EQ(plain.CommandText(), QStringLiteral("[cands]"));
        EXPECT_EQ(plain.CommandType(), TtwTable::cmdTableDirect);
        EXPECT_EQ(plain.RecordCount(), 3);
    }

    TEST_P(TFilteredTable, SwitchingFilteringOffLiftsOnlyTheCustomFilter)
    {
        AddCand(3, 9, QStringLiteral("Adams"));
        AddCand(3, 10, QStringLiteral("Baker"));
        AddCand(4, 9, QStringLiteral("Carter"));
        TtwExamTable table(3);
        table.SetTableName(QStringLiteral("cands"));
        table.SetFilter(QStringLiteral("candref='9'"));
        table.Open();
        // Examination 3 still limits the rows to two of the three, because the base filter does
        // not depend on this switch.
        table.SetFiltered(false);
        EXPECT_EQ(table.RecordCount(), 2);
        EXPECT_EQ(table.Filter(), QStringLiteral("candref='9'")) << "the text is kept for later";
        table.SetFiltered(true);
        EXPECT_EQ(table.RecordCount(), 1);
    }

    TEST_P(TFilteredTable, LegacyExamTableNamesMapOntoTheSharedTable)
    {
        AddStations();
        TtwTable table;
        // A plain table has no examination number to put the 12 into, so it must refuse the name.
        // FAIL() is reached when nothing was thrown, and an exception of an unrelated type would
        // fail the test as well.
        try {
            table.SetTableName(QStringLiteral("12osce"));
            FAIL() << "a legacy name reached a shared table";
        } catch (const ETwError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Exam table detected: 12osce"));
        }

        TtwExamTable exam(dtADO, 0);
        // The leading digits become the examination number and the rest the table name: "12osce"
        // gives 12 and osce, and the 12 replaces the 0 passed to the constructor.
        exam.SetTableName(QStringLiteral("12osce"));
        EXPECT_EQ(exam.TableName(), QStringLiteral("osce"));
        EXPECT_EQ(exam.ExamNo(), 12);
        EXPECT_EQ(exam.BaseFilter(), QStringLiteral("examno='12'"));
        exam.Open();
        EXPECT_EQ(exam.RecordCount(), 3);

        // With dtBDE the number is read in the same way, but the name is kept whole.
        TtwExamTable legacy(dtBDE, 0);
        legacy.SetTableName(QStringLiteral("12osce"));
        EXPECT_EQ(legacy.TableName(), QStringLiteral("12osce"));
        EXPECT_EQ(legacy.ExamNo(), 12);
    }

    TEST_P(TFilteredTable, TheSameCompositeInOtherLettersDoesNotReopen)
    {
        AddStations();
        TtwExamTable table(3);
        table.SetTableName(QStringLiteral("osce"));
        table.SetFilter(QStringLiteral("qnnumber=1"));
        table.Open();
        ASSERT_EQ(table.RecordCount(), 1);
        // Two signs tell whether the table was read again: the count of resets, and the row
        // inserted behind its back, which would raise RecordCount() from 1 to 2.
        QSignalSpy resets(&table, &TtwDataset::DataReset);
        Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber) VALUES (3, 1)"));
        table.SetFilter(QStringLiteral("QNNUMBER=1"));
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(table.RecordCount(), 1);
        // The added spaces leave the condition the same but change the text, and the text is what
        // is compared, so the table reopens and finds the new row.
        table.SetFilter(QStringLiteral("qnnumber = 1"));
        EXPECT_EQ(table.RecordCount(), 2) << "a different composite reopens";
    }

    TEST_P(TFilteredTable, BankFilterQuotesTheName)
    {
        TtwBankTable cardio(QStringLiteral("CARDIO"));
        EXPECT_EQ(cardio.BaseFilter(), QStringLiteral("bank='CARDIO'"));
        EXPECT_EQ(cardio.DatasetType(), dtADO);
        // The quote is doubled in the filter text, yet the value compared must be O'HARA again, or
        // the row inserted below would not be found.
        TtwBankTable quoted(dtADO, QStringLiteral("O'HARA"));
        EXPECT_EQ(quoted.CompositeFilter(), QStringLiteral("bank='O''HARA'"));
        Exec(QStringLiteral("CREATE TABLE qn (bank %1, qnnumber INTEGER)").arg(Dialect().TextColumnType()));
        Exec(QStringLiteral("INSERT INTO qn VALUES ('O''HARA', 1), ('CARDIO', 2)"));
        quoted.SetTableName(QStringLiteral("qn"));
        quoted.Open();
        ASSERT_EQ(quoted.RecordCount(), 1);
        EXPECT_EQ(quoted.FieldByName(QStringLiteral("qnnumber")).AsInteger(), 1);
    }

    TEST_P(TFilteredTable, AFilterFromAUsersTextCannotChangeTheStatement)
    {
        AddCand(3, 9, QStringLiteral("Adams"));
        TtwExamTable table(3);
        table.SetTableName(QStringLiteral("cands"));
        // The doubled quotes keep everything in one string, so the name looked for is x' OR
        // '1'='1, which no candidate has. Were the OR part of the statement, Adams would be found.
        table.SetFilter(QStringLiteral("candname = 'x'' OR ''1''=''1'"));
        table.Open();
        EXPECT_EQ(table.RecordCount(), 0);
        table.SetFilter(QStringLiteral("candname = 'ADAMS'"));
        EXPECT_EQ(table.RecordCount(), 1) << "text compares ignoring case";
        // The table is open, so the setter itself raises the error. The count taken afterwards
        // goes straight to the database, past the table's own rows.
        EXPECT_THROW(table.SetFilter(QStringLiteral("1=1; DELETE FROM cands")), EDatabaseError);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 1);
        EXPECT_THROW(table.SetFilter(QStringLiteral("nosuchcolumn = 1")), EDatabaseError);
    }

    TEST_P(TFilteredTable, EmptyTableDeletesOnlyTheFilteredRows)
    {
        AddStations();
        TtwExamTable table(12);
        table.SetTableName(QStringLiteral("osce"));
        table.Open();
        // The three stations of examination 12 go, and the two of examination 3 are outside the
        // filter.
        table.EmptyTable();
        EXPECT_EQ(table.RecordCount(), 0);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM osce")).toInt(), 2) << "examination 3 keeps its rows";
        TtwTable all;
        all.SetTableName(QStringLiteral("osce"));
        // Works on a table that was not opened. With no filter set, it removes every row.
        all.EmptyTable();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM osce")).toInt(), 0);
    }

    VT_INSTANTIATE_DIALECT_TESTS(TFilteredTable);
} // namespace
