#pragma once

#include <QSqlDatabase>
#include <QString>

#include "model/ModelDefs.h"
#include "model/OSCE.h"

// An examination for the review of stored responses, written into a database holding the program's schema:
// examination 5 with a header station 0 and stations 1 and 2, each with two examiner items of two responses and
// a grade special response, and three candidates. The datasets' main connection is pointed at the database.
class TResponsesFixture final
{
public:
    static constexpr int ExamNo = 5;

    explicit TResponsesFixture(QSqlDatabase& db);
    ~TResponsesFixture();
    TResponsesFixture(const TResponsesFixture&) = delete;
    TResponsesFixture& operator=(const TResponsesFixture&) = delete;

    // A stored row (item and response numbers from 1, item 0 for the specials); gives its identity.
    qint64 AddRow(int candRef,
                  int stationNo,
                  TPersonType sheetType,
                  int examinerNo,
                  int itemNo,
                  int responseNo,
                  const QString& responses,
                  float score,
                  const QString& text,
                  bool scanned = true);
    // A value of the stored row.
    QVariant Value(qint64 id, const QString& column) const;

    TOSCE Osce {nullptr};

private:
    void SaveStation(int stationNo);

    QSqlDatabase FDb;
};
