#pragma once

#include <memory>

#include <QByteArray>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include "data/twTable.h"
#include "model/OSCE.h"
#include "model/SheetDef.h"
#include "tests/scanning/NCSReader.h"

class TGlobals;
class TOSCEStation;
class TOSCESheet;

// An examination to accept scanned sheets into, written into a database holding the program's schema, with the
// session, the model's prompt and the datasets' main connection pointed at it. Examination 5 has candidate "0007"
// (reference 1) and station 1, whose candidate sheet has one item of two responses (three options a, b, c in the
// grid's first row; a multi-mark response x, y in its second) and two specials (a grade Fail, Pass, Good in the
// grid's third row; a special "S" worth 1.5 in the second special box). Its sheet definition cuts a document into
// an identification row of 32 marks, a candidate number of 4 digits, a station number of 2, 2 special boxes and a
// grid of 4 rows of 3 columns: 52 characters.
class TAcceptanceExam final
{
    // Made first: the examination is bound to it.
    std::unique_ptr<TGlobals> FSession;

public:
    static constexpr int ExamNo = 5;
    static constexpr int DocumentLength = 52;

    explicit TAcceptanceExam(QSqlDatabase& db);
    ~TAcceptanceExam();
    TAcceptanceExam(const TAcceptanceExam&) = delete;
    TAcceptanceExam& operator=(const TAcceptanceExam&) = delete;

    // The reader's characters of an identification row, as the printed row is marked.
    static QByteArray IdRow(int page, int person, int station, int candRef);
    // A document: identification row, candidate number (4), station number (2), specials (2), grid (12).
    static QByteArray
    Document(const QByteArray& id, const char* candNo, const char* station, const char* specials, const char* grid);

    // The decode definition of the examination's sheet on an NCS reader: one single-sided page of 40 rows whose
    // data are a document, every character read from a field of its own (identification marks on row 1, the
    // track of a bit as it is printed; digits along rows 2 to 7; special boxes on row 8; the grid on rows 9 to 12,
    // one column a track).
    static QStringList DecodeLines();
    // The sheet an NCS reader sends for the document, marked as the decode definition reads it; rows other than
    // 40 make a sheet of another length.
    static TNCSReader::TImage ReaderImage(const QByteArray& document, int rows = 40);

    // A sheet reader over the examination with no scan-error options stored (its files in the folder), its tables
    // open.
    std::unique_ptr<TOSCESheet> NewSheet(const QString& folder);

    // The stored rows matching the condition.
    int Rows(const QString& condition = QStringLiteral("1 = 1")) const;
    QVariant Value(const QString& column, int item, int response) const;
    QStringList Audit() const;

    TGlobals& Session();

    TOSCE OSCE {FSession.get()};
    TSheetDef Def;
    std::unique_ptr<TOSCEStation> Station;
    TtwTable Cands;

private:
    // A handle: the checks read through it.
    mutable QSqlDatabase FDb;
};
