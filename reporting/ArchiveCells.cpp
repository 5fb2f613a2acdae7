/*
 * Stores the cells of an archive's exchange files into open datasets, one cell at a time.
 * ImportArchiveCell takes each cell, ties its column position to a dataset field, and then treats
 * the exams file apart from the other tables. The exams row settles the examination number, which
 * TCSVState carries into the examno field of the later tables. Cells must arrive line by line and
 * column by column, and ColumnFields must be empty when a new file begins. The last row of a file
 * is still unposted when these functions return, so the caller has to post it.
 */
#include "reporting/ArchiveCells.h"

#include <QDateTime>
#include <QLocale>

#include "foundation/AnsiCodec.h"
#include "foundation/PictureSizePolicy.h"
#include "foundation/RichTextValue.h"
#include "data/SchemaDefinition.h"
#include "data/SqlUtilities.h"
#include "data/twDataset.h"
#include "model/ModelDefs.h"
#include "model/ModelNames.h"
#include "model/ModelPrompt.h"
#include "reporting/ExchangeFile.h"

using Schema::TColumnType;

const QStringList ArchiveExportOrder {QStringLiteral("osce"),
                                      QStringLiteral("osceit"),
                                      QStringLiteral("osceresp"),
                                      QStringLiteral("cands"),
                                      QStringLiteral("candresps"),
                                      QStringLiteral("examiners"),
                                      QStringLiteral("exams")};
// TableIdx in TCSVState counts along this list. The exams table has to stay first: rows of the
// other tables take state.ExamNo, which is settled only while the exams row is read.
const QStringList ArchiveImportOrder {QStringLiteral("exams"),
                                      QStringLiteral("osce"),
                                      QStringLiteral("osceit"),
                                      QStringLiteral("osceresp"),
                                      QStringLiteral("cands"),
                                      QStringLiteral("candresps"),
                                      QStringLiteral("examiners")};

namespace
{
    const QString ExamsTable = QStringLiteral("exams");

    bool Is(const QString& name, const char* what)
    {
        return name.compare(QLatin1StringView(what), Qt::CaseInsensitive) == 0;
    }

    // The C locale is tried before the system's. "1.234" is no integer in the C locale, but where
    // the point groups thousands the second try reads 1234.
    qint64 ReadInteger(const QString& text)
    {
        bool ok = false;
        qint64 value = text.trimmed().toLongLong(&ok);
        if (!ok) {
            value = QLocale().toLongLong(text.trimmed(), &ok);
        }
        if (!ok) {
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value.").arg(text));
        }
        return value;
    }

    double ReadFloat(const QString& text)
    {
        bool ok = false;
        // The C locale goes first so that "1.5" means the same on every system; "1,5" fails there
        // and is read as 1.5 only where the comma is the decimal sign.
        double value = QLocale::c().toDouble(text.trimmed(), &ok);
        if (!ok) {
            value = QLocale().toDouble(text.trimmed(), &ok);
        }
        if (!ok) {
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value.").arg(text));
        }
        return value;
    }

    QDateTime ReadDateTime(const QString& text)
    {
        QString iso = text.trimmed();
        iso.replace(u' ', u'T');
        QDateTime value = QDateTime::fromString(iso, Qt::ISODateWithMs);
        const QLocale locale;
        // The original text is used here, as local formats can contain spaces. Each format is
        // tried as date with time, then as a date alone at midnight; an invalid date makes an
        // invalid QDateTime, so the next try still runs, and the first valid result skips the
        // rest.
        for (const auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
            if (!value.isValid()) {
                value = locale.toDateTime(text.trimmed(), format);
            }
            if (!value.isValid()) {
                value = QDateTime(locale.toDate(text.trimmed(), format), QTime(0, 0));
            }
        }
        if (!value.isValid()) {
            throw EConvertError(QStringLiteral("'%1' is not a valid date and time.").arg(text));
        }
        return value;
    }

    bool ReadBit(const QString& text)
    {
        if (Is(text, "true")) {
            return true;
        }
        if (Is(text, "false")) {
            return false;
        }
        return ReadInteger(text) != 0;
    }

    // The column's type as the schema gives it; a column the schema does not know is taken as the field reports it.
    TColumnType ColumnType(const QString& table, const TtwField& field)
    {
        if (const Schema::TColumnDef* column = Schema::FindColumn(table, field.FieldName())) {
            return column->Type;
        }
        switch (field.DataType()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
            return TColumnType::ctInteger;
        case QMetaType::Double:
        case QMetaType::Float:
            return TColumnType::ctFloat;
        case QMetaType::QDateTime:
            return TColumnType::ctDateTime;
        case QMetaType::QByteArray:
            return TColumnType::ctBlob;
        default:
            return TColumnType::ctLongText;
        }
    }

    // The column's type picks both the reader and the setter, and a reader that fails raises
    // before the field is touched. There is no default case: a type without a case would leave the
    // field as it was, so a new column type needs one.
    void StoreText(const QString& table, TtwField& field, const QString& text)
    {
        switch (ColumnType(table, field)) {
        case TColumnType::ctInteger:
        case TColumnType::ctSmallInt:
            field.SetAsInteger(ReadInteger(text));
            break;
        case TColumnType::ctFloat:
            field.SetAsFloat(ReadFloat(text));
            break;
        case TColumnType::ctDateTime:
            field.SetAsDateTime(ReadDateTime(text));
            break;
        case TColumnType::ctBit:
            field.SetAsBoolean(ReadBit(text));
            break;
        case TColumnType::ctRichText:
            field.SetAsBytes(TRichTextValue::Compress(StringToAnsi(text), PictureSizePolicy));
            break;
        case TColumnType::ctBlob:
            field.SetAsBytes(StringToAnsi(text));
            break;
        case TColumnType::ctText:
        case TColumnType::ctLongText:
            field.SetAsString(text);
            break;
        }
    }

    // The first cell of the exams file: the examination's number, the question when it is taken, and the row
    // edited or appended.
    void StartExamRow(TCSVState& state, TtwDataset& dataset, const TExchangeCell& cell, bool& abort)
    {
        if (!Is(cell.Column, "examno")) {
            throw ECSVImportError(QStringLiteral("Exam number not present"));
        }
        state.ExamNo = int(ReadInteger(cell.Value));
        bool found = dataset.Locate(QStringLiteral("examno"), state.ExamNo);
        if (found) {
            const int status = dataset.FieldByName(QStringLiteral("status")).AsInteger();
            if (status != esExported) {
                const QString name = status >= 0 && status <= esImported ? ExamStatusNames.at(status) : QString();
                if (!PromptConfirm(QStringLiteral("%1 %2 is already present in the database and has %3 status.\r\n"
                                                  "Would you like to import selected file with a new number?")
                                       .arg(state.ExamLabel)
                                       .arg(state.ExamNo)
                                       .arg(name))) {
                    abort = true;
                    state.Cancelled = true;
                    return;
                }
                // From here on the file's own number is dropped. If the file says 12 and the next
                // free number is 31, the row is appended as 31, and CopyArchiveField writes 31
                // into the examno fields of the later tables.
                state.ExamNo = GetNextId(state.Db, ExamsTable, QStringLiteral("examno"));
                found = false;
            }
        }
        state.ExamFound = found;
        if (found) {
            dataset.Edit();
        } else {
            dataset.Append();
            dataset.FieldByName(QStringLiteral("examno")).SetAsInteger(state.ExamNo);
        }
    }

    // Runs once the cell is in its field but before the row is posted here. An empty name passes
    // without a lookup.
    void CheckDefinition(TCSVState& state, const TExchangeCell& cell)
    {
        if (cell.Value.isEmpty()) {
            return;
        }
        if (Is(cell.Column, "sheetdef") && !SheetFileExists(state.Db, cell.Value, 1)) {
            throw ECSVImportPlainError(
                QStringLiteral("Sheet definition \"%1\" not found, cannot import.").arg(cell.Value));
        }
        if (Is(cell.Column, "clientdef") && !SheetFileExists(state.Db, cell.Value, 2)) {
            throw ECSVImportPlainError(
                QStringLiteral("Client definition \"%1\" not found, cannot import.").arg(cell.Value));
        }
    }
} // namespace

QString TCSVState::Table() const
{
    return ArchiveImportOrder.value(TableIdx);
}

bool SheetFileExists(QSqlDatabase& db, const QString& fileName, int fileType)
{
    return RecordExists(
        db, QStringLiteral("sheets"), QStringLiteral("filename = ? AND filetype = ?"), {fileName, fileType});
}

void CopyArchiveField(TCSVState& state, TtwDataset& dataset, const TExchangeCell& cell)
{
    const QString table = state.Table();
    // The first cell of a line posts the row of the line before, then opens its own. The exams
    // table is left out because StartExamRow has already opened its row.
    if (table != ExamsTable && cell.Position == 0) {
        if (dataset.State() == dsInsert || dataset.State() == dsEdit) {
            dataset.Post();
        }
        dataset.Append();
    }
    TtwField* field = state.ColumnFields.at(cell.Position);
    if (field == nullptr || Is(field->FieldName(), "id")) {
        return;
    }
    if (Is(field->FieldName(), "examno")) {
        field->SetAsInteger(state.ExamNo);
    } else if (cell.Value.isEmpty()) {
        // Handled before StoreText, whose number and date readers raise on empty text.
        field->Clear();
    } else {
        StoreText(table, *field, cell.Value);
    }
}

void ImportArchiveCell(TCSVState& state, TtwDataset& dataset, const TExchangeCell& cell, bool& abort)
{
    // Column positions are learned from the first line: with two fields known, position 2 adds the
    // third, position 3 raises because a column was skipped, and position 0 or 1 reuses a known
    // field on a later line.
    const auto known = qsizetype(state.ColumnFields.size());
    if (cell.Position > known) {
        throw ECSVImportError(QStringLiteral("Only squential column parsing is supported"));
    }
    if (cell.Position == known) {
        // An unnamed column is stored as nullptr rather than left out, so that the columns after
        // it keep their positions.
        state.ColumnFields.push_back(cell.Column.isEmpty() ? nullptr : dataset.FindField(cell.Column));
    }
    if (state.Table() != ExamsTable) {
        CopyArchiveField(state, dataset, cell);
        return;
    }
    if (cell.Row > 0) {
        throw ECSVImportError(QStringLiteral("Multiple exams export not supported"));
    }
    // The first cell opens the row that the later cells write into, and StartExamRow stores the
    // number itself, so nothing is copied here.
    if (cell.Position == 0) {
        StartExamRow(state, dataset, cell, abort);
        return;
    }
    if (Is(cell.Column, "status")) {
        TtwField& status = dataset.FieldByName(QStringLiteral("status"));
        // The row's own status decides, not the file's: an exported row being replaced becomes
        // esComplete, otherwise the status is esImported.
        status.SetAsInteger(status.AsInteger() == esExported ? esComplete : esImported);
        return;
    }
    CopyArchiveField(state, dataset, cell);
    CheckDefinition(state, cell);
}
