/*
 * Moves one examination between the database and a zip archive holding one CSV file per table.
 * Export writes the tables to a temporary folder, packs them and updates the examination's status;
 * import unpacks the archive and fills the tables in a fixed order, all in one transaction. Both
 * derive the password in the same way from the settings and the archive's file name. The
 * examination number found while importing is carried in the state from table to table, and scope
 * guards set the final status text on the ways out that follow them.
 */
#include "reporting/ExamArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "platform/zip/ZipArchive.h"
#include "foundation/AnsiCodec.h"
#include "foundation/DatabaseIniFile.h"
#include "foundation/FileUtils.h"
#include "foundation/InOutError.h"
#include "foundation/ProgressPace.h"
#include "data/DatasetRoutines.h"
#include "data/twQuery.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/ModelDefs.h"
#include "reporting/ArchiveCells.h"
#include "reporting/ExchangeFile.h"

namespace
{
    // The password's own parts, fixed for the program: archives open only where these (or the same setting) hold.
    constexpr char DefaultPrefix[] = "Qx7vTe2K";
    constexpr char DefaultSuffix[] = "m4Rw9cZh1B";
    constexpr char SettingsSection[] = "Archive";
    // Serves as the total in the progress text and percentage, while the loops use the sizes of
    // the order lists, so it must equal the length of both.
    constexpr int TableCount = 7;

    QString ConnectionName(const TArchiveSettings& settings)
    {
        return settings.Connection.isEmpty() ? MainConnectionName() : settings.Connection;
    }

    QSqlDatabase Connection(const TArchiveSettings& settings)
    {
        return QSqlDatabase::database(ConnectionName(settings));
    }

    // "Exporting 3/7: 40.0%" in the status bar and to the settings' progress, at the pace of the progress and at
    // the table's end.
    TExchangeProgress ShowProgress(const TArchiveSettings& settings, const QString& verb, int position)
    {
        // The callback keeps a reference to the settings, which must outlive it, and a pace of its
        // own, which is why the lambda is mutable.
        return [&settings, verb, position, pace = TProgressPace()](TtwDataset&, int done, int total) mutable {
            // An empty table is skipped, which also avoids dividing by zero. The last row is
            // reported even when the pace is not due, so each table with rows reaches 100%.
            if (total <= 0 || (!pace.Due() && done < total)) {
                return;
            }
            const QString text = QStringLiteral("%1 %2/%3: %4%")
                                     .arg(verb)
                                     .arg(position)
                                     .arg(TableCount)
                                     .arg(QString::number(100.0 * done / total, 'f', 1));
            MainWindowPort().SetStatus(text);
            if (settings.Progress) {
                // Finished tables count fully and the current one by its share: table 3 at 40 of
                // 100 rows gives 100 * 2.4 / 7, cut to 34, while the text shows 40.0% for the
                // table itself.
                settings.Progress(text, int(100.0 * (position - 1 + double(done) / total) / TableCount));
            }
        };
    }

    // A folder of our own for the exchange files, removed with everything in it afterwards.
    QString MakeWorkFolder(const QTemporaryDir& work)
    {
        // QTemporaryDir reports a failure only through isValid, so it is tested before the path is
        // used. The path is good only as long as the caller's object lives.
        if (!work.isValid()) {
            throw EInOutError(QStringLiteral("Cannot make a working folder: %1").arg(work.errorString()));
        }
        return work.path();
    }

    // Opens the rows of one examination, except that the exams table is read whole when it is to
    // be edited. The table's name goes into the SQL text, since a name cannot be bound as a
    // parameter, so it must come from the program's own lists.
    std::unique_ptr<TtwQuery> OpenTable(const QString& connection, const QString& table, int examNo, bool editable)
    {
        auto query = std::make_unique<TtwQuery>();
        query->SetDatabaseName(connection);
        if (editable && table == QStringLiteral("exams")) {
            query->SQL() << QStringLiteral("SELECT * FROM exams");
        } else {
            query->SQL() << QStringLiteral("SELECT * FROM %1 WHERE examno = ?").arg(table);
            query->Params() << examNo;
        }
        if (editable) {
            query->SetUpdateTable(table);
        }
        query->Open();
        return query;
    }

    // An imported examination becomes complete, and one with any other status becomes exported.
    // The caller's transaction decides whether the change lasts.
    void MarkExported(QSqlDatabase& db, int examNo)
    {
        const int status = SqlScalar(db, QStringLiteral("SELECT status FROM exams WHERE examno = ?"), {examNo}).toInt();
        ExecSql(db,
                QStringLiteral("UPDATE exams SET status = ? WHERE examno = ?"),
                {status == esImported ? int(esComplete) : int(esExported), examNo});
    }
} // namespace

TArchiveSettings ArchiveSettings(TGlobals& session, const QStringList& arguments)
{
    TArchiveSettings settings;
    settings.ExamLabel = session.ExamSettings().ExamLabel;
    settings.NoPassword = HasNoPasswordSwitch(arguments);
    settings.PasswordPrefix = QString::fromLatin1(DefaultPrefix);
    settings.PasswordSuffix = QString::fromLatin1(DefaultSuffix);
    if (const TDatabaseIniFile* app = session.AppIni()) {
        const QString section = QString::fromLatin1(SettingsSection);
        // The value set so far is passed as the default, so a missing entry keeps the built-in
        // part.
        settings.PasswordPrefix = app->ReadString(section, QStringLiteral("Prefix"), settings.PasswordPrefix);
        settings.PasswordSuffix = app->ReadString(section, QStringLiteral("Suffix"), settings.PasswordSuffix);
    }
    return settings;
}

// Starts at 1 because argument 0 is the program. One leading dash or slash is dropped and the text
// from "=" on is ignored, so "-np", "/NP" and "np=1" all match, while "--np" does not.
bool HasNoPasswordSwitch(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        if (name.startsWith(u'-') || name.startsWith(u'/')) {
            name.remove(0, 1);
        }
        if (name.section(u'=', 0, 0).compare(QStringLiteral("np"), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Uses the file's name without its folder. An archive can therefore be moved to another folder and
// still open, but a new name that differs after cleaning gives a different password.
QByteArray CleanArchiveName(const QString& fileName)
{
    return StringToAnsi(RemoveInvalidChars(QFileInfo(fileName).fileName(), icsAscii, true));
}

QByteArray ArchivePassword(const TArchiveSettings& settings, const QString& fileName)
{
    if (settings.NoPassword) {
        return {};
    }
    return StringToAnsi(settings.PasswordPrefix) + CleanArchiveName(fileName) + StringToAnsi(settings.PasswordSuffix);
}

bool ExportExamArchive(const TArchiveSettings& settings, const QString& fileName, int examNo)
{
    if (QFileInfo(fileName).isDir()) {
        return false;
    }
    bool written = false;
    // Runs on each later exit, exceptions included, and reads the flag only then, so the progress
    // text is cleared unless the export was completed.
    const auto status = qScopeGuard(
        [&written] { MainWindowPort().SetStatus(written ? QStringLiteral("Export complete") : QString()); });
    const QTemporaryDir work;
    const QDir folder(MakeWorkFolder(work));
    QStringList files;
    bool examFound = false;
    for (qsizetype i = 0; i < ArchiveExportOrder.size(); ++i) {
        const QString& table = ArchiveExportOrder.at(i);
        const auto rows = OpenTable(ConnectionName(settings), table, examNo, false);
        const QString file = folder.filePath(table + QStringLiteral(".csv"));
        // A table without rows gets no entry in the archive, which is why import accepts missing
        // files.
        if (ExportDataSetToFile(*rows, file, ShowProgress(settings, QStringLiteral("Exporting"), int(i + 1))) > 0) {
            files.append(file);
            examFound = table == QStringLiteral("exams");
        }
    }
    if (!examFound) {
        return false;
    }
    QSqlDatabase db = Connection(settings);
    // The status is changed before the archive is made but committed after it, so a failure while
    // packing skips the commit. The rows were written to their files earlier, so the archive holds
    // the status from before the change.
    TSqlTransaction transaction(db);
    MarkExported(db, examNo);
    CreateZipArchive(fileName, files, ArchivePassword(settings, fileName));
    try {
        transaction.Commit();
    } catch (...) {
        // If the commit fails the archive is deleted, so none is left behind for an examination
        // whose status was not updated.
        QFile::remove(fileName);
        throw;
    }
    written = true;
    return true;
}

int ImportExamArchive(const TArchiveSettings& settings, const QString& fileName)
{
    if (QFileInfo(fileName).isDir()) {
        return 0;
    }
    const QTemporaryDir work;
    const QDir folder(MakeWorkFolder(work));
    ExtractZipArchive(fileName, folder.path(), ArchivePassword(settings, fileName));
    // Checked before the transaction begins, so an archive without this entry is refused with the
    // database untouched.
    if (!QFileInfo::exists(folder.filePath(QStringLiteral("exams.csv")))) {
        throw ECSVImportError(
            QStringLiteral("The archive %1 holds no examination: its entry exams.csv is missing.").arg(fileName));
    }

    TCSVState state;
    state.ExamLabel = settings.ExamLabel;
    state.Db = Connection(settings);
    bool imported = false;
    // Declared after the state it refers to, so it runs while the state still exists and can show
    // the number that was imported.
    const auto status = qScopeGuard([&] {
        MainWindowPort().SetStatus(
            imported ? QStringLiteral("Import complete: %1 %2").arg(settings.ExamLabel).arg(state.ExamNo)
                     : QStringLiteral("Import failed"));
    });
    TSqlTransaction transaction(state.Db);
    for (qsizetype i = 0; i < ArchiveImportOrder.size(); ++i) {
        const QString& table = ArchiveImportOrder.at(i);
        const QString file = folder.filePath(table + QStringLiteral(".csv"));
        if (!QFileInfo::exists(file)) {
            continue;
        }
        // These values belong to one table and are reset for the next. ExamNo is deliberately not
        // among them, as the later tables are cleared and opened by it.
        state.ColumnFields.clear();
        state.TableIdx = int(i);
        state.Cancelled = false;
        state.ExamFound = false;
        // Rows the examination already has in a later table are removed first, so that importing
        // again replaces them instead of adding to them. The first table is not cleared.
        if (i > 0 && state.ExamNo > 0) {
            ExecSql(state.Db, QStringLiteral("DELETE FROM %1 WHERE examno = ?").arg(table), {state.ExamNo});
        }
        const auto rows = OpenTable(ConnectionName(settings), table, state.ExamNo, true);
        try {
            ImportFileToDataSet(
                *rows,
                file,
                [&state](TtwDataset& dataset, const TExchangeCell& cell, bool& abort) {
                    ImportArchiveCell(state, dataset, cell, abort);
                },
                ShowProgress(settings, QStringLiteral("Importing"), int(i + 1)));
        } catch (const ECSVImportError& e) {
            // The error is thrown again with the table's name in front, since the message from the
            // reader of a single file does not know it.
            throw ECSVImportError(QStringLiteral("Table %1: %2").arg(table, e.Message()));
        }
        // Without an examination number, or after a cancellation, the number is set to 0 and the
        // loop ends. The function then returns 0 before the commit, and the guard reports a failed
        // import.
        if (state.ExamNo <= 0 || state.Cancelled) {
            state.ExamNo = 0;
            break;
        }
        // The last row may still be open for insertion or editing; it is posted here, as its
        // values would otherwise not reach the table.
        if (rows->State() == dsInsert || rows->State() == dsEdit) {
            rows->Post();
        }
    }
    if (state.ExamNo <= 0) {
        return 0;
    }
    // A single commit covers all tables, so an examination is never kept with only some of them
    // imported.
    transaction.Commit();
    imported = true;
    return state.ExamNo;
}
