/*
 * Supplies the texts, the usage count and the archive path behind the list of definitions, as free
 * functions that keep no state between calls. The two property functions flatten a definition into
 * name and text pairs. The others serve deletion: ExamsUsingDefinition gives a count that
 * DefinitionInUseWarning can word, and DefinitionArchiveFile gives the path whose existence
 * DeleteDefinitionQuestion takes as a flag. Where a client flag appears, true selects the exam
 * type and false the sheet type.
 */
#include "sheets/DefinitionListRules.h"

#include <QSqlDatabase>

#include "platform/sql/SqlExec.h"
#include "foundation/Plurals.h"
#include "foundation/StandardFolders.h"
#include "model/ClientDef.h"
#include "model/ModelNames.h"

namespace
{
    QString BoolText(bool value)
    {
        return value ? QStringLiteral("True") : QStringLiteral("False");
    }

    QString Number(int value)
    {
        return QString::number(value);
    }

    QString Joined(const QStringList& list)
    {
        // Items are not quoted, so the result is for showing and cannot be split back reliably
        // when an item holds a comma.
        return list.join(QLatin1Char(','));
    }
} // namespace

TDefinitionProperties SheetDefinitionProperties(const TSheetDef& sheet)
{
    // The pairs form a list and not a map, which keeps them in the order written here.
    return {{QStringLiteral("Preprinted"), BoolText(sheet.fPrePrinted)},
            {QStringLiteral("Doc Code"), Number(sheet.fDocCode)},
            {QStringLiteral("Sheet Id Length"), Number(sheet.fSheetIDLength)},
            {QStringLiteral("Candidate No Length"), Number(sheet.fCandNoLength)},
            {QStringLiteral("Examiner No Length"), Number(sheet.fExaminerNoLength)},
            {QStringLiteral("Station No Length"), Number(sheet.fStationNoLength)},
            {QStringLiteral("No of Columns"), Number(sheet.fNoOfColumns)},
            {QStringLiteral("Column Width"), Number(sheet.fColumnWidth)},
            {QStringLiteral("No of Questions"), Number(sheet.fNoOfQuestions)},
            {QStringLiteral("No of Specials"), Number(sheet.fNoOfSpecials)},
            {QStringLiteral("Responses Only"), BoolText(sheet.fResponsesOnly)},
            {QStringLiteral("Decode List"), sheet.fDecodeList},
            {QStringLiteral("Scores"), Joined(sheet.fScoreList)},
            {QStringLiteral("Score Texts"), Joined(sheet.fScoreText)},
            {QStringLiteral("Grades"), Joined(sheet.fGradeList)},
            {QStringLiteral("Grade Texts"), Joined(sheet.fGradeText)},
            {QStringLiteral("Special Title"), sheet.fSpecialTitle},
            {QStringLiteral("Special Texts"), Joined(sheet.fSpecialList)}};
}

TDefinitionProperties ClientDefinitionProperties(const TClientDef& client)
{
    // The style indexes OSCEStyleNames, so a value outside osNone to osWritten would read past the
    // table; it is shown under the name of osNone instead. A style added to the enum after
    // osWritten needs this range and the table extended together.
    const bool known = client.fExamStyle >= osNone && client.fExamStyle <= osWritten;
    return {{QStringLiteral("Style"), OSCEStyleNames[std::size_t(known ? client.fExamStyle : osNone)]},
            {QStringLiteral("Examiner Sheet"), BoolText(client.fExaminerSheet)},
            {QStringLiteral("Role Player Sheet"), BoolText(client.fRolePlayerSheet)},
            {QStringLiteral("Exam Header"), BoolText(client.fExamHeader)},
            {QStringLiteral("Station Header"), BoolText(client.fStationHeader)}};
}

int ExamsUsingDefinition(const QString& connectionName, bool client, const QString& fileName)
{
    // The connection must already be registered under this name, and Qt allows its use only in the
    // thread that created it.
    QSqlDatabase db = QSqlDatabase::database(connectionName);
    // The code is bound: a definition's code comes from an archive, not from this program.
    const QString sql = client ? QStringLiteral("SELECT COUNT(*) FROM exams WHERE clientdef = ?")
                               : QStringLiteral("SELECT COUNT(*) FROM exams WHERE sheetdef = ?");
    // A column name cannot be bound like a value, which is why client picks between two whole
    // statements and only the code is passed as a parameter.
    return SqlScalar(db, sql, {fileName}).toInt();
}

QString DefinitionArchiveFile(bool client, const QString& fileName)
{
    // No separator is added, so the folder has to end with one. The path is built without looking
    // whether the file exists: code "ABC" gives "ABC.cdf" for a client definition and "ABC.sdf"
    // for a sheet.
    return GetCommonAppDataDir(true) + fileName + (client ? QStringLiteral(".cdf") : QStringLiteral(".sdf"));
}

QString DefinitionInUseWarning(int count, const QString& examLabel)
{
    // The count goes in first and the label second. Only a count of exactly 1 keeps the singular,
    // so 0 would take the plural as well.
    return QStringLiteral("Selected definition cannot be deleted because it is in use by %1 %2.")
        .arg(count)
        .arg(count == 1 ? examLabel : Pluralise(examLabel));
}

QString DeleteDefinitionQuestion(bool archiveExists)
{
    return QStringLiteral("Are you sure you want to delete selected definition")
           + (archiveExists ? QStringLiteral(" and associated file") : QString()) + QStringLiteral(" ?");
}
