/*
 * Checks that an examination exported to an archive file arrives unchanged in another database,
 * and that an import which is refused or fails leaves the target as it was. Each database test
 * gets a source and a target with the same schema, both filled by AddExam, and one archive path
 * through which ExportExamArchive and ImportExamArchive pass the data. Rows turns an examination
 * into text that compares equal across SQL dialects, and Everything takes the whole contents for a
 * before-and-after comparison. The examination's status steers the import: an exported one is
 * replaced in place, an active one leads to a question. Some tests rewrite or damage the archive
 * between the two steps, or cut the export's own read short.
 */
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "platform/sql/SqlExec.h"
#include "platform/zip/ZipArchive.h"
#include "foundation/AnsiCodec.h"
#include "foundation/PictureSizePolicy.h"
#include "foundation/RichTextValue.h"
#include "data/DatasetRoutines.h"
#include "data/SchemaDefinition.h"
#include "data/SqlUtilities.h"
#include "model/ModelDefs.h"
#include "model/ScriptedPrompt.h"
#include "reporting/ArchiveCells.h"
#include "reporting/ExamArchive.h"
#include "reporting/ExchangeFile.h"
#include "tests/model/ModelDatabaseFixture.h"
#include "tests/reporting/RecordingReportWindows.h"
#include "tests/support/EventWait.h"
#include "tests/support/ReadCut.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

using namespace Qt::StringLiterals;
using TestSupport::TTestDatabase;

namespace
{
    // The number is also written out as 12 in SQL texts, messages, file names and passwords below,
    // so those have to change along with it.
    constexpr int ExamNo = 12;
    // The tables that make up an examination. A full archive holds one CSV entry for each, and
    // Rows lists them in this order.
    const QStringList
        Tables {u"exams"_s, u"osce"_s, u"osceit"_s, u"osceresp"_s, u"cands"_s, u"candresps"_s, u"examiners"_s};

    // A value as the test compares it: NULL, numbers by value, dates by their moment, rich text expanded.
    QString Normal(const QString& table, const QString& column, const QVariant& value, const ISqlDialect& dialect)
    {
        // NULL gets a text of its own, so an import that turned it into an empty string or a zero
        // would show up as a difference.
        if (value.isNull()) {
            return u"<null>"_s;
        }
        const Schema::TColumnDef* def = Schema::FindColumn(table, column);
        // A column the schema does not define is compared as plain text.
        switch (def != nullptr ? def->Type : Schema::TColumnType::ctLongText) {
        case Schema::TColumnType::ctFloat:
            // Seventeen significant digits tell any two doubles apart, so 0.1 and 1.0 / 3 have to
            // come back as exactly the same numbers.
            return QString::number(value.toDouble(), 'g', 17);
        case Schema::TColumnType::ctDateTime:
            // The dialect turns its own stored form into a QDateTime first, which makes dates from
            // different databases comparable down to the millisecond.
            return dialect.ToDateTime(value).toString(Qt::ISODateWithMs);
        case Schema::TColumnType::ctRichText:
        case Schema::TColumnType::ctBlob:
            // Expanding first makes compressed and plain storage of the same text equal; the hex
            // digits keep the bytes readable in a failure message.
            return QString::fromLatin1(TRichTextValue::Expand(TRichTextValue::FieldBytes(value)).toHex());
        case Schema::TColumnType::ctInteger:
        case Schema::TColumnType::ctSmallInt:
        case Schema::TColumnType::ctBit:
            return QString::number(value.toLongLong());
        default:
            return value.toString();
        }
    }

    // One database with the program's schema, the definitions the examination names, and rows.
    class TArchiveDatabase
    {
    public:
        explicit TArchiveDatabase(TSqlDialectKind kind)
            : FDatabase(kind)
        {
            ExecuteSQLResource(Db(), u"CREATETABLES"_s);
            // AddExam's examinations name the definitions OSCE1 and CLIENT1. The import looks for
            // the sheet definition in the target, so both databases need these rows.
            Exec(u"INSERT INTO sheets (id, filetype, filename) VALUES (1, 1, 'OSCE1'), (2, 2, 'CLIENT1')"_s);
        }

        QSqlDatabase& Db()
        {
            return FDatabase.Db();
        }

        const ISqlDialect& Dialect() const
        {
            return FDatabase.Dialect();
        }

        TSqlDialectKind Kind() const
        {
            return FDatabase.Kind();
        }

        const TSqlConnectionParams& Params() const
        {
            return FDatabase.Params();
        }

        QString TempPath() const
        {
            return FDatabase.TempPath();
        }

        void Exec(const QString& sql, const QVariantList& values = {})
        {
            ExecSql(Db(), sql, values);
        }

        QVariant Scalar(const QString& sql, const QVariantList& values = {})
        {
            return SqlScalar(Db(), sql, values);
        }

        // Both databases give the same prefix and suffix, from which the archive's password is
        // built, so what one exports the other can open. The settings are returned by value, and a
        // test can alter its copy without touching later calls.
        TArchiveSettings Settings()
        {
            TArchiveSettings settings;
            settings.Connection = FDatabase.Db().connectionName();
            settings.PasswordPrefix = u"Prefix01"_s;
            settings.PasswordSuffix = u"Suffix0123"_s;
            return settings;
        }

        // Writes two stations with two items each and two responses to an item, so 2, 4 and 8
        // rows; with people also three candidates, twelve candidate responses and one examiner.
        // The values are chosen to be awkward in a text file.
        void AddExam(int examNo, int status, bool people = true)
        {
            const QVariant date = Dialect().DateTimeValue(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 15, 250)));
            // The name holds a comma, quotes, a letter outside ASCII and U+0013, the character
            // that parts the fields in the exchange file; the description holds CR LF, which ends
            // a row there. The pass mark is a typed NULL, so an empty number travels as well.
            Exec(u"INSERT INTO exams (examno, version, examname, examdate, description, status, sheetdef, clientdef, "
                 "maxscore, passmark, frozen) VALUES (?, 0, ?, ?, ?, ?, 'OSCE1', 'CLIENT1', 12.5, ?, 'Y')"_s,
                 {examNo,
                  u"Cardiology, \"finals\" \u0013 café"_s,
                  date,
                  u"first line\r\nsecond line"_s,
                  status,
                  QVariant(QMetaType(QMetaType::Double))});
            TPictureSizePolicy compress;
            compress.Action = 1;
            compress.SizeLimit = 0;
            const QByteArray long1 = TestRtf(u"Station one "_s.repeated(50));
            const QByteArray stored1 = TRichTextValue::Compress(long1, compress);
            // Makes sure the stored text really is compressed; otherwise the tests would go on
            // passing without covering compressed rich text.
            EXPECT_TRUE(TRichTextValue::IsCompressed(stored1));
            for (int station = 1; station <= 2; ++station) {
                // Station 1 stores its text compressed and station 2 plain, so both forms are
                // exported.
                Exec(u"INSERT INTO osce (examno, qnnumber, version, text, maxscore, passmark, shorttitle, changed) "
                     "VALUES (?, ?, 0, ?, ?, ?, ?, ?)"_s,
                     {examNo,
                      station,
                      station == 1 ? stored1 : TestRtf(u"Station two"_s),
                      10.25 * station,
                      0.1,
                      u"S%1"_s.arg(station),
                      date});
                for (int item = 1; item <= 2; ++item) {
                    Exec(u"INSERT INTO osceit (examno, qnnumber, version, language, itemnumber, text, score) "
                         "VALUES (?, ?, 0, 0, ?, ?, ?)"_s,
                         {examNo, station, item, TestRtf(u"Item %1"_s.arg(item)), 1.0 / 3});
                    for (int response = 1; response <= 2; ++response) {
                        // The text is NULL and the score list contains commas.
                        Exec(u"INSERT INTO osceresp (examno, qnnumber, version, language, itemnumber, responseno, "
                             "text, scorelist, predefined) VALUES (?, ?, 0, 0, ?, ?, NULL, '0,1,2', 1)"_s,
                             {examNo, station, item, response});
                    }
                }
            }
            // Stops before the candidates, their responses and the examiners, for the tests that
            // need a target without people.
            if (!people) {
                return;
            }
            for (int cand = 1; cand <= 3; ++cand) {
                Exec(u"INSERT INTO cands (examno, version, candref, candno, candname, startstn, printed, extrafields) "
                     "VALUES (?, 0, ?, ?, ?, ?, 0, ?)"_s,
                     {examNo, cand, u"C%1"_s.arg(cand), u"Smith, \"Jo\" %1"_s.arg(cand), cand, u"a=1\r\nb=2"_s});
                // The four responses of each of the three candidates, all at station 1, give the
                // 12 rows that a test counts later.
                for (int response = 1; response <= 4; ++response) {
                    Exec(u"INSERT INTO candresps (examno, version, candref, qnnumber, sheettype, examinerno, "
                         "itemnumber, responseno, scanned, responses, score, grade) VALUES (?, 0, ?, 1, 1, 1, 1, ?, 1, "
                         "'AB', ?, 'P')"_s,
                         {examNo, cand, response, 0.1 * response});
                }
            }
            Exec(u"INSERT INTO examiners (examno, version, candref, candno, candname) VALUES (?, 0, 1, 'E1', 'Dr "
                 "Who')"_s,
                 {examNo});
        }

        int Status(int examNo)
        {
            return Scalar(u"SELECT status FROM exams WHERE examno = ?"_s, {examNo}).toInt();
        }

        // The table's name is put into the text because SQL cannot bind a name as a parameter; the
        // examination number is bound.
        int Count(const QString& table, int examNo)
        {
            return Scalar(u"SELECT COUNT(*) FROM %1 WHERE examno = ?"_s.arg(table), {examNo}).toInt();
        }

        // Every table's rows of the examination in stored order, without ids, examination numbers and (for the
        // examination) its status.
        QStringList Rows(int examNo)
        {
            QStringList rows;
            for (const QString& table : Tables) {
                // Ids differ between databases, but sorting by them gives the order in which the
                // rows were numbered, so two lists can be compared position by position and a
                // change of order is noticed.
                QSqlQuery query = ExecSql(Db(),
                                          u"SELECT * FROM %1 WHERE examno = ? ORDER BY %2"_s.arg(
                                              table, table == u"exams"_s ? u"examno"_s : u"id"_s),
                                          {examNo});
                while (query.next()) {
                    QStringList values;
                    const QSqlRecord record = query.record();
                    for (int i = 0; i < record.count(); ++i) {
                        // The names are brought to lower case before they are compared with the
                        // lower-case names of the skipped columns.
                        const QString column = record.fieldName(i).toLower();
                        // These columns may rightly differ after a transfer: the target gives new
                        // ids, the examination may take another number, and export and import
                        // change the status.
                        if (column != u"id"_s && column != u"examno"_s && column != u"status"_s) {
                            values << column + u'=' + Normal(table, column, query.value(i), Dialect());
                        }
                    }
                    rows << table + u": "_s + values.join(u"; "_s);
                }
            }
            return rows;
        }

        // What the database holds of every examination: the rows of all examinations with their numbers.
        QStringList Everything()
        {
            QStringList all;
            QSqlQuery query = ExecSql(Db(), u"SELECT examno, status FROM exams ORDER BY examno"_s);
            while (query.next()) {
                // The status is listed here because Rows leaves it out.
                all << u"exam %1 status %2"_s.arg(query.value(0).toInt()).arg(query.value(1).toInt());
                all << Rows(query.value(0).toInt());
            }
            for (const QString& table : Tables) {
                // The counts cover rows that belong to no examination in exams, such as those a
                // half-undone import could leave; the loop above would not list them.
                all << u"%1 rows %2"_s.arg(table).arg(Scalar(u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt());
            }
            return all;
        }

    private:
        TTestDatabase FDatabase;
    };

    // The dialects of one test run: the examination is first exported from a database of the one
    // and imported into a database of the other.
    struct TRoute
    {
        TSqlDialectKind From;
        TSqlDialectKind To;
    };

    // GoogleTest needs a distinct name for each parameter, made of letters, digits and
    // underscores; the two provider names joined by "To" serve as that.
    std::string RouteName(const ::testing::TestParamInfo<TRoute>& info)
    {
        return (SqlDialect(info.param.From).ProviderName() + u"To"_s + SqlDialect(info.param.To).ProviderName())
            .toStdString();
    }

    class TExamArchiveTest : public ::testing::TestWithParam<TRoute>
    {
    protected:
        void SetUp() override
        {
            // The check comes before the databases are made, so a route with PostgreSQL is skipped
            // without trying to connect. TearDown still runs after a skip and therefore must not
            // use FSource or FTarget.
            for (const TSqlDialectKind kind : {GetParam().From, GetParam().To}) {
                if (kind == TSqlDialectKind::skPostgreSQL && !TestSupport::PostgresServer()) {
                    GTEST_SKIP() << "No PostgreSQL test server (VT_TEST_PGHOST is not set)";
                }
            }
            FSource = std::make_unique<TArchiveDatabase>(GetParam().From);
            FTarget = std::make_unique<TArchiveDatabase>(GetParam().To);
            // The status starts as inactive, so the change to exported can be seen.
            FSource->AddExam(ExamNo, esInactive);
            // The target numbers rows of its own first, so imported rows get other ids.
            FTarget->AddExam(3, esActive);
            // The file name has blanks and a dot, and it matters to the content: the password is
            // built from it, so an archive moved to another name no longer opens with the same
            // settings.
            FArchive = QDir(FDir.path()).filePath(u"Main Exam %1.vte"_s.arg(ExamNo));
            SetMainWindowPort(&FMainWindow);
            FScope = std::make_unique<TPromptScope>(FPrompt);
        }

        void TearDown() override
        {
            // The port points at a member of this object and has to be taken back before the
            // member is destroyed.
            SetMainWindowPort(nullptr);
        }

        // The archive's entries as an independent unzip lists them.
        QStringList Entries(const QString& archive)
        {
            QProcess unzip;
            // The option -Z1 lists bare names, one to a line. Names in a zip file are readable
            // without the password, so none is given. The unzip program has to be on the path.
            unzip.start(u"unzip"_s, {u"-Z1"_s, archive});
            EXPECT_TRUE(unzip.waitForFinished(TestSupport::EventWaitMs));
            QStringList names = QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            names.sort();
            return names;
        }

        // Unpacks, changes one entry's text and packs again under the same password.
        void RewriteEntry(const QString& entry, const std::function<QString(QString)>& change)
        {
            QTemporaryDir work;
            // The target's settings give the same password as the source's, since both use the
            // same prefix, suffix and file name.
            const QByteArray password = ArchivePassword(FTarget->Settings(), FArchive);
            ExtractZipArchive(FArchive, work.path(), password);
            QFile file(QDir(work.path()).filePath(entry));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QByteArray bytes = file.readAll();
            // Skips the two bytes of the byte order mark and reads the rest in the machine's own
            // byte order, which has to be little-endian to match the mark. The text is copied, so
            // it does not depend on the buffer afterwards.
            QString text =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
            text = change(text);
            // Emptying the file removes the tail that a shorter text would leave behind. The
            // position still stands at the old end after readAll, and writing there would put zero
            // bytes before the new text.
            file.resize(0);
            file.seek(0);
            file.write(QByteArray("\xFF\xFE", 2));
            file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            // Closing writes the buffered text out before the file is packed.
            file.close();
            // The other entries are packed again as well, so the archive differs from the exported
            // one in the rewritten entry alone.
            const QStringList files = QDir(work.path()).entryList(QDir::Files);
            QStringList paths;
            for (const QString& name : files) {
                paths << QDir(work.path()).filePath(name);
            }
            CreateZipArchive(FArchive, paths, password);
        }

        // Gives the message of the raised error, or an empty text when the import raised nothing;
        // a check for a part of the message then fails, as it should. Exceptions other than
        // ETwError pass through and fail the test.
        QString ImportError(const TArchiveSettings& settings)
        {
            try {
                ImportExamArchive(settings, FArchive);
            } catch (const ETwError& e) {
                return e.Message();
            }
            return {};
        }

        QTemporaryDir FDir;
        std::unique_ptr<TArchiveDatabase> FSource;
        std::unique_ptr<TArchiveDatabase> FTarget;
        QString FArchive;
        TRecordingMainWindow FMainWindow;
        TScriptedPrompt FPrompt;
        // Declared after FPrompt, so it is destroyed first and does not outlive the prompt it
        // refers to.
        std::unique_ptr<TPromptScope> FScope;
    };

    TEST_P(TExamArchiveTest, AnExaminationTravelsToAnotherDatabaseAndBackUnchanged)
    {
        // Taken before the export, whose change of status does not matter here because Rows leaves
        // the status out.
        const QStringList original = FSource->Rows(ExamNo);
        TArchiveSettings exporting = FSource->Settings();
        QList<int> moves;
        // The callback records the percentages of this export alone, as the settings are a copy of
        // their own.
        exporting.Progress = [&moves](const QString& text, int percent) {
            EXPECT_TRUE(text.startsWith(u"Exporting "_s)) << text.toStdString();
            moves << percent;
        };
        ASSERT_TRUE(ExportExamArchive(exporting, FArchive, ExamNo));
        ASSERT_FALSE(moves.isEmpty());
        EXPECT_TRUE(std::is_sorted(moves.cbegin(), moves.cend())) << "the bar follows the tables in their order";
        EXPECT_LE(moves.last(), 100);
        EXPECT_EQ(FSource->Status(ExamNo), esExported);
        EXPECT_EQ(FMainWindow.Statuses.last(), u"Export complete"_s);
        // The comparison is exact, so a missing table and a stray extra file both fail.
        EXPECT_EQ(Entries(FArchive),
                  (QStringList {u"candresps.csv"_s,
                                u"cands.csv"_s,
                                u"examiners.csv"_s,
                                u"exams.csv"_s,
                                u"osce.csv"_s,
                                u"osceit.csv"_s,
                                u"osceresp.csv"_s}));

        {
            // Numbers and dates read back under a locale with a decimal comma.
            const QLocale saved;
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            // The guard puts the locale back even when the assertion below leaves the function
            // early; otherwise the tests after it would run under the German one.
            const auto restore = qScopeGuard([&saved] { QLocale::setDefault(saved); });
            ASSERT_EQ(ImportExamArchive(FTarget->Settings(), FArchive), ExamNo);
        }
        EXPECT_EQ(FMainWindow.Statuses.last(), u"Import complete: Exam 12"_s);
        EXPECT_EQ(FTarget->Rows(ExamNo), original);
        EXPECT_EQ(FTarget->Status(ExamNo), esImported);
        EXPECT_NE(FTarget->Scalar(u"SELECT MIN(id) FROM cands WHERE examno = 12"_s),
                  FSource->Scalar(u"SELECT MIN(id) FROM cands WHERE examno = 12"_s))
            << "the target numbers the rows itself";
        EXPECT_EQ(FTarget->Count(u"cands"_s, 3), 3) << "other examinations stay";

        // Sent back after a change: the exported examination is replaced in place and becomes complete.
        FTarget->Exec(u"UPDATE cands SET candname = 'Changed' WHERE examno = 12 AND candref = 2"_s);
        // Deleted rows show whether the import really replaces: if it only added or updated rows,
        // candidate 3's four responses would still be in the source afterwards.
        FTarget->Exec(u"DELETE FROM candresps WHERE examno = 12 AND candref = 3"_s);
        const QStringList changed = FTarget->Rows(ExamNo);
        const QString back = QDir(FDir.path()).filePath(u"back.vte"_s);
        ASSERT_TRUE(ExportExamArchive(FTarget->Settings(), back, ExamNo));
        EXPECT_EQ(FTarget->Status(ExamNo), esComplete) << "an imported examination exported again";
        ASSERT_EQ(ImportExamArchive(FSource->Settings(), back), ExamNo);
        EXPECT_EQ(FSource->Rows(ExamNo), changed);
        EXPECT_EQ(FSource->Status(ExamNo), esComplete);
        EXPECT_EQ(FSource->Scalar(u"SELECT COUNT(*) FROM exams"_s).toInt(), 1);
        // No question was asked in either direction: the target had no examination 12, and the
        // source's was marked exported and could be replaced straight away.
        EXPECT_TRUE(FPrompt.Messages().isEmpty());
    }

    TEST_P(TExamArchiveTest, AnExaminationWithAnEmptyVersionImportsAndComesBackInPlace)
    {
        // The examination's key (examno, version) then holds NULL, which no comparison finds.
        FSource->Exec(u"UPDATE exams SET version = NULL"_s);
        const QStringList original = FSource->Rows(ExamNo);
        ASSERT_TRUE(ExportExamArchive(FSource->Settings(), FArchive, ExamNo));

        ASSERT_EQ(ImportExamArchive(FTarget->Settings(), FArchive), ExamNo);
        EXPECT_EQ(FTarget->Rows(ExamNo), original);
        EXPECT_TRUE(FTarget->Scalar(u"SELECT version FROM exams WHERE examno = 12"_s).isNull());

        // Changed after the export, then read back from its own archive: the row is replaced, not added.
        FSource->Exec(u"UPDATE exams SET examname = 'Changed since'"_s);
        FSource->Exec(u"UPDATE cands SET candname = 'Changed since'"_s);
        // The export above left the source's examination marked exported, which is what lets the
        // import replace it without a question.
        ASSERT_EQ(ImportExamArchive(FSource->Settings(), FArchive), ExamNo);
        // Both later changes are gone again, and the count below shows that the row with the NULL
        // version was found and not doubled.
        EXPECT_EQ(FSource->Rows(ExamNo), original);
        EXPECT_EQ(FSource->Status(ExamNo), esComplete);
        EXPECT_EQ(FSource->Scalar(u"SELECT COUNT(*) FROM exams"_s).toInt(), 1);
        EXPECT_TRUE(FPrompt.Messages().isEmpty());
    }

    TEST_P(TExamArchiveTest, ATakenNumberIsOfferedANewOneAndNoChangesNothing)
    {
        // The active status is the one the question calls Locked. Unlike an exported examination,
        // this one may not be replaced.
        FTarget->AddExam(ExamNo, esActive, false);
        const QStringList before = FTarget->Everything();
        ASSERT_TRUE(ExportExamArchive(FSource->Settings(), FArchive, ExamNo));

        // The answer has to be queued before the import runs, because the import asks in the
        // middle of its work.
        FPrompt.AddAnswers({pbNo});
        // A declined import returns 0 instead of an examination number and does not raise.
        EXPECT_EQ(ImportExamArchive(FTarget->Settings(), FArchive), 0);
        EXPECT_EQ(FPrompt.LastText(),
                  u"Exam 12 is already present in the database and has Locked status.\r\n"
                  "Would you like to import selected file with a new number?"_s);
        EXPECT_EQ(FMainWindow.Statuses.last(), u"Import failed"_s);
        EXPECT_EQ(FTarget->Everything(), before);

        FPrompt.AddAnswers({pbYes});
        // The return value is the number the examination was given, here 13, as 12 is taken in the
        // target.
        ASSERT_EQ(ImportExamArchive(FTarget->Settings(), FArchive), 13);
        // Rows leaves the number out, so the copy under 13 can be compared directly with the
        // source's 12.
        EXPECT_EQ(FTarget->Rows(13), FSource->Rows(ExamNo));
        EXPECT_EQ(FTarget->Status(13), esImported);
        EXPECT_EQ(FTarget->Status(ExamNo), esActive);
        EXPECT_EQ(FTarget->Count(u"osce"_s, ExamNo), 2) << "the examination of that number keeps its rows";
    }

    TEST_P(TExamArchiveTest, AnExaminationWithoutPeopleLeavesTheTargetsPeopleAlone)
    {
        // With these tables empty the export writes no entry for the candidates, and the import
        // must take the absence to mean "leave alone", not "delete".
        FSource->Exec(u"DELETE FROM cands"_s);
        FSource->Exec(u"DELETE FROM candresps"_s);
        FSource->Exec(u"DELETE FROM examiners"_s);
        ASSERT_TRUE(ExportExamArchive(FSource->Settings(), FArchive, ExamNo));
        EXPECT_FALSE(Entries(FArchive).contains(u"cands.csv"_s));
        // Marked exported, so that the import replaces the examination without asking while the
        // target still has people of its own.
        FTarget->AddExam(ExamNo, esExported);
        ASSERT_EQ(ImportExamArchive(FTarget->Settings(), FArchive), ExamNo);
        EXPECT_EQ(FTarget->Count(u"cands"_s, ExamNo), 3);
        // Three candidates with four responses each, as AddExam wrote them.
        EXPECT_EQ(FTarget->Count(u"candresps"_s, ExamNo), 12);
        EXPECT_EQ(FTarget->Status(ExamNo), esComplete);
    }

    TEST_P(TExamArchiveTest, AFailureAnywhereLeavesTheTargetAsItWas)
    {
        ASSERT_TRUE(ExportExamArchive(FSource->Settings(), FArchive, ExamNo));
        // The exported status lets the import pass the question and begin replacing rows, so the
        // failures below strike while there is something to undo.
        FTarget->AddExam(ExamNo, esExported, false);
        const QStringList before = FTarget->Everything();
        // The snapshot is taken once and serves all the cases, which works because each failure
        // has to leave the target exactly as the one before did.
        const auto expectFailure = [&](const QString& what, const QString& message) {
            const QString error = ImportError(FTarget->Settings());
            EXPECT_TRUE(error.contains(message)) << what.toStdString() << ": " << error.toStdString();
            EXPECT_EQ(FTarget->Everything(), before) << what.toStdString();
        };

        // A refused row halfway through the candidate responses.
        RefuseInserts(FTarget->Db(), FTarget->Kind(), u"candresps"_s, u"NEW.candref = 3"_s);
        expectFailure(u"refused insert"_s, u"Table candresps: Error importing"_s);
        EXPECT_EQ(FMainWindow.Statuses.last(), u"Import failed"_s);
        // The trigger has to go, or the next cases would stop at it and not at their own fault.
        // PostgreSQL wants the table named when a trigger is dropped, while SQLite takes the
        // trigger's name alone.
        FTarget->Exec(u"DROP TRIGGER vt_refuse_candresps%1"_s.arg(
            FTarget->Kind() == TSqlDialectKind::skPostgreSQL ? u" ON candresps"_s : QString()));

        // A value that is not a number.
        RewriteEntry(u"cands.csv"_s,
                     [](QString text) { return text.replace(u"\u00131\u0013C1"_s, u"\u0013x\u0013C1"_s); });
        // The replaced text is a separator, the reference 1, a separator and the number C1, so the
        // x lands in the candref of the first candidate. The message counts rows and columns from
        // 1, and candref is the third column.
        expectFailure(u"bad number"_s, u"Table cands: Error importing \"x\" (row 1, column 3 - candref)"_s);

        // A new export overwrites the archive that the last case spoiled.
        ASSERT_TRUE(ExportExamArchive(FSource->Settings(), FArchive, ExamNo));
        // The file's second line is the examination's row; adding it once more at the end gives an
        // archive with two examinations.
        RewriteEntry(u"exams.csv"_s, [](QString text) { return text + text.section(u"\r\n"_s, 1, 1) + u"\r\n"_s; });
        expectFailure(u"two exams"_s, u"Multiple exams export not supported"_s);

        // The target has no sheet definition of this name, so the archive itself is sound and the
        // refusal comes from the check against the target.
        FSource->Exec(u"UPDATE exams SET sheetdef = 'GONE'"_s);
        ASSERT_TRUE(ExportExamArchive(FSource->Settings(), FArchive, ExamNo));
        expectFailure(u"missing definition"_s, u"Table exams: Sheet definition \"GONE\" not found, cannot import."_s);
    }

    TEST_P(TExamArchiveTest, DamagedArchivesAreRefusedNamingThemselves)
    {
        const QStringList before = FTarget->Everything();
        const auto expectRefused = [&](const QString& what, const QString& message) {
            const QString error = ImportError(FTarget->Settings());
            EXPECT_TRUE(error.contains(message)) << what.toStdString() << ": " << error.toStdString();
            EXPECT_EQ(FTarget->Everything(), before) << what.toStdString();
            // The import must not leave a folder with unpacked files beside the archive, even when
            // it is refused.
            EXPECT_TRUE(QDir(FDir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        };

        QFile plain(FArchive);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write("not a zip");
        plain.close();
        expectRefused(u"not a zip"_s, FArchive);

        ASSERT_TRUE(ExportExamArchive(FSource->Settings(), FArchive, ExamNo));
        TArchiveSettings other = FTarget->Settings();
        // One changed digit in the suffix gives another password, so the archive does not open.
        other.PasswordSuffix = u"Suffix0124"_s;
        EXPECT_TRUE(ImportError(other).contains(FArchive)) << "the setting changed on one side only";
        other = FTarget->Settings();
        other.NoPassword = true;
        EXPECT_TRUE(ImportError(other).contains(FArchive)) << "np on one side only";

        // Taking seven characters off the end breaks the last row, which the reader has to notice
        // instead of importing a shortened table.
        RewriteEntry(u"cands.csv"_s, [](QString text) { return text.left(text.size() - 7); });
        expectRefused(u"cut entry"_s, u"The exchange file \"cands.csv\" is cut short."_s);

        QTemporaryDir work;
        QFile stray(QDir(work.path()).filePath(u"osce.csv"_s));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.write("x");
        stray.close();
        // Packed under the right password, so the archive opens and is refused for having no exams
        // entry.
        CreateZipArchive(FArchive, {stray.fileName()}, ArchivePassword(FTarget->Settings(), FArchive));
        expectRefused(u"no exams entry"_s, FArchive);
    }

    TEST_P(TExamArchiveTest, OnlyTheExaminationsOwnFilesAreLeftInTheArchive)
    {
        // A folder beside the archive named as the archive, as a failed run would have left it.
        const QString leftover = QDir(FDir.path()).filePath(u"Main Exam 12"_s);
        QDir().mkpath(leftover);
        QFile stray(QDir(leftover).filePath(u"stray.csv"_s));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.write("x");
        stray.close();
        ASSERT_TRUE(ExportExamArchive(FSource->Settings(), FArchive, ExamNo));
        // The export must gather its files somewhere else than in a folder that happens to bear
        // the archive's name.
        EXPECT_FALSE(Entries(FArchive).contains(u"stray.csv"_s));
        // The folder was not made by the export, so it has to survive with its content.
        EXPECT_TRUE(QFile::exists(stray.fileName()));

        EXPECT_FALSE(ExportExamArchive(FSource->Settings(), FArchive, 99)) << "no such examination";
        EXPECT_FALSE(ExportExamArchive(FSource->Settings(), leftover, ExamNo)) << "a folder's name";
        // A name that is a folder is answered by a return value, false from the export and 0 from
        // the import, and not by an exception.
        EXPECT_EQ(ImportExamArchive(FTarget->Settings(), leftover), 0);
    }

    TEST_P(TExamArchiveTest, AnIndependentUnzipReadsTheEntriesWithTheBuiltPassword)
    {
        ASSERT_TRUE(ExportExamArchive(FSource->Settings(), FArchive, ExamNo));
        // The password is the prefix, the file name without its blank and its dot, and the suffix,
        // in this order.
        EXPECT_EQ(ArchivePassword(FSource->Settings(), FArchive), QByteArray("Prefix01MainExam12vteSuffix0123"));
        // Unpacks with the unzip program and returns its exit code with one text for each file,
        // the name and the first two bytes in hex. These are read here because the temporary
        // folder is deleted on return.
        const auto unzip = [&](const QString& archive, const QStringList& options) {
            QTemporaryDir out;
            QProcess process;
            process.start(u"unzip"_s, QStringList {u"-qq"_s} + options + QStringList {archive, u"-d"_s, out.path()});
            process.waitForFinished(TestSupport::EventWaitMs);
            QStringList heads;
            for (const QString& name : QDir(out.path()).entryList(QDir::Files)) {
                QFile file(QDir(out.path()).filePath(name));
                file.open(QIODevice::ReadOnly);
                heads << name + u':' + QString::fromLatin1(file.read(2).toHex());
            }
            return std::make_pair(process.exitCode(), heads);
        };
        // The wrong password has to give an exit code other than 0; the files found are of no
        // interest in this case.
        const auto [locked, none] = unzip(FArchive, {u"-P"_s, u"wrong"_s});
        EXPECT_NE(locked, 0);
        const auto [code, heads] = unzip(FArchive, {u"-P"_s, u"Prefix01MainExam12vteSuffix0123"_s});
        EXPECT_EQ(code, 0);
        EXPECT_EQ(heads.size(), 7);
        for (const QString& head : heads) {
            // FF FE is the mark of little-endian UTF-16, which each entry has to begin with.
            EXPECT_TRUE(head.endsWith(u":fffe"_s)) << head.toStdString();
        }

        TArchiveSettings open = FSource->Settings();
        open.NoPassword = true;
        const QString renamed = QDir(FDir.path()).filePath(u"renamed.vte"_s);
        ASSERT_TRUE(ExportExamArchive(open, renamed, ExamNo));
        EXPECT_EQ(unzip(renamed, {}).first, 0) << "an np archive needs no password";
        TArchiveSettings target = FTarget->Settings();
        // The importing side needs the same switch, as an archive and settings that disagree about
        // the password are refused.
        target.NoPassword = true;
        EXPECT_EQ(ImportExamArchive(target, renamed), ExamNo) << "np archives open under any name";
    }

    // The export's read of the marks cut short part-way: on PostgreSQL by the server (its session ended from another
    // session), on SQLite by a damaged page. The export raises, leaves no archive and marks nothing exported; the
    // connection can be made again, and the export then writes the whole archive. (A cancel does not cut this read:
    // the rows of a statement with values come from a store the server fills first, which it sends whole.)
    TEST_P(TExamArchiveTest, AnExportWhoseReadIsCutShortLeavesNoArchive)
    {
        // The source's dialect decides how the read is cut and how many rows are needed. In the
        // rows added below, candidate reference 1000 + n / 10 and item n % 10 + 1 differ for each
        // n: n = 25 gives candidate 1002 and item 6. Starting at 1000 keeps them clear of
        // candidates 1 to 3.
        const bool postgres = GetParam().From == TSqlDialectKind::skPostgreSQL;
        // More marks than the connection's buffers hold, so that the server is still sending when the read is cut.
        FSource->Exec(u"INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, "
                      "responseno, score, responses, scanned) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL "
                      "SELECT n + 1 FROM s WHERE n < ?) SELECT ?, 1000 + n / 10, 1, 1, 11, n % 10 + 1, 1, 1, 'A', 1 "
                      "FROM s"_s,
                      {postgres ? 100000 : 20000, ExamNo});
        const QString statusSql = u"SELECT status FROM exams WHERE examno = ?"_s;
        // Read before the damage or the cut, to be compared once the connection works again.
        const int status = FSource->Scalar(statusSql, {ExamNo}).toInt();
        if (!postgres) {
            // Done after the rows are written, since the page to damage has to exist and to hold
            // marks that the export will read.
            ASSERT_TRUE(TestSupport::DamageMiddleLeafPage(FSource->Db(), u"candresps"_s));
        }
        {
            // Exists for PostgreSQL alone. The block ends its life before the connection is opened
            // again, so it cannot cut the reads that follow.
            std::optional<TestSupport::TLongReadCutter> cutter;
            if (postgres) {
                cutter.emplace(FSource->Params(), TestSupport::scTerminate);
            }
            bool raised = false;
            try {
                ExportExamArchive(FSource->Settings(), FArchive, ExamNo);
            } catch (const ETwError& error) {
                raised = true;
                EXPECT_FALSE(error.Message().isEmpty());
            }
            if (cutter) {
                // Shows that a read really was cut; without this an error with some other cause
                // could pass for the one under test.
                EXPECT_TRUE(cutter->Finish()) << "no read was long enough to be cut";
            }
            EXPECT_TRUE(raised);
            EXPECT_FALSE(QFile::exists(FArchive));
        }
        // The SQLite file keeps its damaged page, so there is no complete export left to try.
        if (!postgres) {
            return;
        }
        // The server has ended this session, so the connection has to be closed and opened anew
        // before it can run a statement.
        FSource->Db().close();
        ASSERT_TRUE(FSource->Db().open());
        EXPECT_EQ(FSource->Scalar(statusSql, {ExamNo}).toInt(), status) << "marked exported";
        ASSERT_TRUE(ExportExamArchive(FSource->Settings(), FArchive, ExamNo));
        // The entry for the marks, whose read was cut before, is present this time.
        EXPECT_TRUE(Entries(FArchive).contains(u"candresps.csv"_s));
    }

    // The three routes cover export and import on both dialects; the two with PostgreSQL are
    // skipped without a test server.
    INSTANTIATE_TEST_SUITE_P(Routes,
                             TExamArchiveTest,
                             ::testing::Values(TRoute {TSqlDialectKind::skSQLite, TSqlDialectKind::skSQLite},
                                               TRoute {TSqlDialectKind::skSQLite, TSqlDialectKind::skPostgreSQL},
                                               TRoute {TSqlDialectKind::skPostgreSQL, TSqlDialectKind::skSQLite}),
                             RouteName);

    TEST(ExamArchiveSwitch, NpIsFoundAfterTheProgramsNameAsSwitchOrAssignment)
    {
        // The first argument is the program's own name and does not count, even when it is np
        // itself. After it the word is found in any position and in either case, bare or behind
        // one slash or hyphen, and with a value after an equals sign; longer words such as npx and
        // a double hyphen do not match.
        const struct
        {
            QStringList Arguments;
            bool Expected;
        } cases[] {{{u"vantrel"_s}, false},
                   {{u"np"_s}, false},
                   {{u"vantrel"_s, u"np"_s}, true},
                   {{u"vantrel"_s, u"/NP"_s}, true},
                   {{u"vantrel"_s, u"-np=1"_s}, true},
                   {{u"vantrel"_s, u"/d"_s, u"log.txt"_s, u"Np"_s}, true},
                   {{u"vantrel"_s, u"npx"_s}, false},
                   {{u"vantrel"_s, u"--np"_s}, false}};

        for (const auto& c : cases) {
            EXPECT_EQ(HasNoPasswordSwitch(c.Arguments), c.Expected) << c.Arguments.join(u' ').toStdString();
        }
        // The folder is dropped, and of the file name only ASCII letters and digits remain: the
        // accented letter is left out, not replaced by a plain e, and the brackets, apostrophe,
        // tab and dots go too.
        EXPECT_EQ(CleanArchiveName(u"/x/Dépt. 1 (final)'s exam\t12.vte"_s), QByteArray("Dpt1finalsexam12vte"));
    }
} // namespace
