/*
 * Compares the structure of two examinations and joins them into a third under a new number.
 * CheckMergeable reads the keys of both and returns lines describing the first level that differs.
 * MergeExaminations does not run that check itself, so a caller has to do so first: stations,
 * items and responses are taken from the first examination only. It copies whole tables with
 * CopyRows, lets MergePeople decide which people of the second join someone, and then uses the
 * resulting reference maps to redirect the second's candidate responses. People must therefore be
 * merged before the responses are copied.
 */
#include "shell/ExamMerge.h"

#include <algorithm>
#include <set>
#include <tuple>

#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/SchemaDefinition.h"
#include "model/ModelNames.h"

namespace
{
    using TKey = std::tuple<int, int, int, int>;

    // The rows of a statement over one examination, each as up to four numbers.
    QList<TKey> Keys(QSqlDatabase& db, const QString& sql, int examNo, int width)
    {
        // The width is the number of columns the statement selects; positions beyond it are filled
        // with 0, so no column is read that the result lacks. A database null also becomes 0.
        QList<TKey> keys;
        QSqlQuery query = ExecSql(db, sql, {examNo});
        while (NextSqlRow(query)) {
            keys.append({query.value(0).toInt(),
                         width > 1 ? query.value(1).toInt() : 0,
                         width > 2 ? query.value(2).toInt() : 0,
                         width > 3 ? query.value(3).toInt() : 0});
        }
        return keys;
    }

    template <typename Pred> int CountIf(const QList<TKey>& keys, Pred pred)
    {
        return int(std::count_if(keys.begin(), keys.end(), pred));
    }

    // Collects the lines of the check. It keeps references to the terms and the two examinations,
    // so these must outlive it; CheckMergeable, which creates it as a local, meets this with its
    // own parameters.
    class TMergeCheck
    {
    public:
        TMergeCheck(const TMergeTerms& terms, const TMergeExam& first, const TMergeExam& second)
            : FTerms(terms)
            , FFirst(first)
            , FSecond(second)
        {}

        // A heading, the sheet type's line when one is named, and a line per examination with its count.
        void Difference(const QString& heading, int first, int second, const QString& counted, int sheetType = -1)
        {
            FLines << heading;
            // The default of -1 leaves out the sheet type's line. A type above ptAll has no name
            // looked up, which keeps the index within the list.
            if (sheetType >= 0) {
                FLines << QStringLiteral("(%1 sheets)")
                              .arg(sheetType <= ptAll ? PersonTypeNames.at(sheetType) : QString());
            }
            FLines << Line(FFirst, first, counted) << Line(FSecond, second, counted);
        }

        QString StationHeading(int station) const
        {
            return FTerms.Station + u' ' + QString::number(station);
        }

        const QStringList& Lines() const
        {
            return FLines;
        }

    private:
        // With the default terms, examination 12 named Finals and a count of 5 stations give "
        // Exam 12 - Finals - 5 Stations."
        QString Line(const TMergeExam& exam, int count, const QString& counted) const
        {
            return QStringLiteral("  %1 %2 - %3 - %4 %5.")
                .arg(FTerms.Exam)
                .arg(exam.ExamNo)
                .arg(exam.Name)
                .arg(count)
                .arg(counted);
        }

        const TMergeTerms& FTerms;
        const TMergeExam& FFirst;
        const TMergeExam& FSecond;
        QStringList FLines;
    };

    int HighestSheetType(const QList<TKey>& keys, int station)
    {
        // A station without keys also gives 0, so loops running up to and including the result
        // still look at type 0 once.
        int highest = 0;
        for (const TKey& key : keys) {
            if (std::get<0>(key) == station) {
                highest = std::max(highest, std::get<1>(key));
            }
        }
        return highest;
    }

    // The table's columns but its identity, which the database numbers.
    QStringList CopiedColumns(const QString& table)
    {
        // The order of this list is relied on: the same names build the INSERT and the SELECT, and
        // positions found in it index the value lists. The table has to be in the schema, since
        // the lookup's result is used without a test.
        QStringList columns;
        for (const Schema::TColumnDef& column : Schema::FindTable(table)->Columns) {
            if (!column.Identity) {
                columns << QString::fromLatin1(column.Name);
            }
        }
        return columns;
    }

    // Copies the examination's rows of the table to another examination number, the named columns replaced.
    void
    CopyRows(QSqlDatabase& db, const QString& table, int from, int to, const std::map<QString, QVariant>& replaced = {})
    {
        const QStringList columns = CopiedColumns(table);
        // The copying is done by the database in one statement. For columns examno, examname and
        // status with the name replaced, it selects "CAST(? AS INTEGER),?,status" and binds the
        // new number, the new name and then the old number.
        QStringList selected;
        QVariantList values;
        for (const QString& column : columns) {
            // Tested before the replacements, so an examno entry among them would have no effect.
            if (column == QStringLiteral("examno")) {
                selected << QStringLiteral("CAST(? AS INTEGER)");
                values << to;
            } else if (const auto it = replaced.find(column); it != replaced.end()) {
                selected << QStringLiteral("?");
                values << it->second;
            } else {
                selected << column;
            }
        }
        // Bound last because the WHERE placeholder comes after those of the select list.
        values << from;
        ExecSql(db,
                QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE examno = ?")
                    .arg(table, columns.join(QLatin1Char(',')), selected.join(QLatin1Char(','))),
                values);
    }

    QList<TMergePerson> People(QSqlDatabase& db, const QString& table, int examNo)
    {
        QList<TMergePerson> people;
        // Ordering by id fixes who is matched first, which matters when several people share a
        // number or name.
        QSqlQuery query =
            ExecSql(db,
                    QStringLiteral("SELECT candref, candno, candname FROM %1 WHERE examno = ? ORDER BY id").arg(table),
                    {examNo});
        while (NextSqlRow(query)) {
            people.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()});
        }
        return people;
    }

    // Copies the second examination's rows of the table one by one, each changed by the rule (false: left out);
    // copied is told the share of the rows done so far, from 0 to 1.
    void CopyChangedRows(QSqlDatabase& db,
                         const QString& table,
                         int from,
                         int to,
                         const std::function<bool(const QSqlRecord& row, QVariantList& values)>& change,
                         const std::function<void(double share)>& copied)
    {
        const QStringList columns = CopiedColumns(table);
        QSqlQuery rows = ExecSql(
            db,
            QStringLiteral("SELECT %1 FROM %2 WHERE examno = ? ORDER BY id").arg(columns.join(QLatin1Char(',')), table),
            {from});
        // Read to the end first: on PostgreSQL a forward-only result is fetched row by row, and any other
        // statement on the connection (preparing one too) drops the rows not yet read.
        QList<QSqlRecord> read;
        while (NextSqlRow(rows)) {
            read.append(rows.record());
        }
        QSqlQuery insert(db);
        PrepareSql(insert,
                   QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table,
                            columns.join(QLatin1Char(',')),
                            QStringList(columns.size(), QStringLiteral("?")).join(u',')));
        // The SELECT names its columns in the order of this list, so a position here fits both the
        // row read and the values inserted.
        const qsizetype examColumn = columns.indexOf(QStringLiteral("examno"));
        for (qsizetype i = 0; i < read.size(); ++i) {
            // Told before the row is handled: four rows give 0, 0.25, 0.5 and 0.75. The value 1 is
            // not reached, and an empty table reports nothing.
            copied(double(i) / double(read.size()));
            const QSqlRecord& row = read.at(i);
            QVariantList values;
            for (int i = 0; i < row.count(); ++i) {
                values << row.value(i);
            }
            // Set before the rule runs; the rule gets the original row beside the values and
            // changes only the latter.
            values[examColumn] = to;
            if (change(row, values)) {
                RunPreparedSql(insert, values);
            }
        }
    }

    // The people of a table: the first examination's copied, the second's matched, kept under their references.
    TPeopleMerge MergeTable(QSqlDatabase& db,
                            const QString& table,
                            const TMergeRequest& request,
                            TMergeMatch match,
                            const std::function<void(double share)>& copied)
    {
        // Both lists are read before anything is copied, so the matching works on the two source
        // examinations alone.
        const TPeopleMerge merge =
            MergePeople(People(db, table, request.First), People(db, table, request.Second), match);
        CopyRows(db, table, request.First, request.MergedNo);
        const qsizetype refColumn = CopiedColumns(table).indexOf(QStringLiteral("candref"));
        CopyChangedRows(
            db,
            table,
            request.Second,
            request.MergedNo,
            [&](const QSqlRecord& row, QVariantList& values) {
                // Someone who joined another person has no entry here, so the row is left out and
                // the data of the person joined stands. The lookup uses the reference in the
                // second examination, the value written is the new one.
                const auto written = merge.Written.find(row.value(QStringLiteral("candref")).toInt());
                if (written == merge.Written.end()) {
                    return false;
                }
                values[refColumn] = written->second;
                return true;
            },
            copied);
        return merge;
    }
} // namespace

TPeopleMerge MergePeople(const QList<TMergePerson>& first, const QList<TMergePerson>& second, TMergeMatch match)
{
    TPeopleMerge merge;
    // Starts as the first examination's people and grows by those of the second that are kept, so
    // later people are matched and checked for clashes against both.
    QList<TMergePerson> kept = first;
    // References in the merged examination that someone of the second has already joined.
    std::set<int> taken;
    int highest = 0;
    for (const TMergePerson& person : first) {
        highest = std::max(highest, person.Ref);
    }
    // Returns the earliest match, ignoring case, even when that person is already taken. The
    // pointer leads into the kept list and must not be used after something is appended to it.
    const auto findBy = [&kept](const QString& text, QString TMergePerson::*field) -> const TMergePerson* {
        for (const TMergePerson& person : kept) {
            if ((person.*field).compare(text, Qt::CaseInsensitive) == 0) {
                return &person;
            }
        }
        return nullptr;
    };
    for (const TMergePerson& person : second) {
        // Stays null for mmAppend and for an empty number or name, so such a person is appended.
        const TMergePerson* found = nullptr;
        if (match == mmByNumber && !person.Number.isEmpty()) {
            found = findBy(person.Number, &TMergePerson::Number);
        } else if (match == mmByName && !person.Name.isEmpty()) {
            found = findBy(person.Name, &TMergePerson::Name);
        }
        // The insert both tests and marks the person. If the first examination has one Ann Lee and
        // the second has two, the first of these joins her and the other is kept as a separate
        // person.
        if (found != nullptr && taken.insert(found->Ref).second) {
            merge.RefMap[person.Ref] = found->Ref;
            continue;
        }
        int ref = person.Ref;
        // Clashes are looked for among all kept people, including new references just given out.
        // With 1, 2 and 3 in the first examination, an unmatched 2 becomes 4; a following
        // unmatched 4 then clashes too and becomes 5.
        const bool clash = std::any_of(kept.begin(), kept.end(), [ref](const TMergePerson& p) { return p.Ref == ref; });
        if (clash) {
            ref = highest + 1;
        }
        // A reference kept unchanged may exceed the highest so far: after an unmatched 9 is kept,
        // the next clash gets 10.
        highest = std::max(highest, ref);
        // The map covers joined and kept people alike, because responses of both need redirecting;
        // Written holds only those whose own row is to be copied.
        merge.RefMap[person.Ref] = ref;
        merge.Written[person.Ref] = ref;
        TMergePerson written = person;
        written.Ref = ref;
        kept.append(written);
    }
    return merge;
}

QStringList
CheckMergeable(QSqlDatabase& db, const TMergeTerms& terms, const TMergeExam& first, const TMergeExam& second)
{
    TMergeCheck check(terms, first, second);
    // Runs the same statement for each examination, the first one's keys coming first in the pair.
    const auto both = [&](const QString& sql, int width) {
        return std::make_pair(Keys(db, sql, first.ExamNo, width), Keys(db, sql, second.ExamNo, width));
    };
    const auto [stations1, stations2] = both(QStringLiteral("SELECT qnnumber FROM osce WHERE examno = ?"), 1);
    if (stations1.size() != stations2.size()) {
        check.Difference(terms.Station + QStringLiteral(" counts do not match"),
                         int(stations1.size()),
                         int(stations2.size()),
                         terms.Station + u's');
        // The later levels walk the stations from 1 to one common count, so they need this one to
        // agree.
        return check.Lines();
    }
    const int stationCount = int(stations1.size());
    const auto [sheets1, sheets2] =
        both(QStringLiteral("SELECT DISTINCT qnnumber, language FROM osceit WHERE examno = ?"), 2);
    // Only the number of types is compared here. Types 0 and 1 against 0 and 2 pass with 2 each,
    // and the item level then finds type 1 without items in the second examination.
    for (int station = 1; station <= stationCount; ++station) {
        const auto ofStation = [station](const TKey& key) { return std::get<0>(key) == station; };
        const int count1 = CountIf(sheets1, ofStation);
        const int count2 = CountIf(sheets2, ofStation);
        if (count1 != count2) {
            check.Difference(check.StationHeading(station) + QStringLiteral(" - Sheet type counts do not match"),
                             count1,
                             count2,
                             QStringLiteral("sheet types"));
        }
    }
    if (!check.Lines().isEmpty()) {
        return check.Lines();
    }
    const auto [items1, items2] =
        both(QStringLiteral("SELECT DISTINCT qnnumber, language, itemnumber FROM osceit WHERE examno = ? "
                            "ORDER BY qnnumber, language, itemnumber"),
             3);
    for (int station = 1; station <= stationCount; ++station) {
        // The first examination's highest type is enough: the number of types already agrees, so a
        // type found only in the second means that another is found only in the first, and that
        // one lies within the range.
        const int highest = HighestSheetType(items1, station);
        for (int sheet = 0; sheet <= highest; ++sheet) {
            const auto ofSheet = [station, sheet](const TKey& key) {
                return std::get<0>(key) == station && std::get<1>(key) == sheet;
            };
            const int count1 = CountIf(items1, ofSheet);
            const int count2 = CountIf(items2, ofSheet);
            // The sheet type is named only when the first examination's station goes beyond type
            // 0; otherwise -1 drops that line.
            if (count1 != count2) {
                check.Difference(check.StationHeading(station) + QStringLiteral(" - ") + terms.Question
                                     + QStringLiteral(" counts do not match"),
                                 count1,
                                 count2,
                                 terms.Question + u's',
                                 highest > 0 ? sheet : -1);
            }
        }
    }
    if (!check.Lines().isEmpty()) {
        return check.Lines();
    }
    const auto [responses1, responses2] =
        both(QStringLiteral("SELECT qnnumber, language, itemnumber, responseno FROM osceresp WHERE examno = ? "
                            "ORDER BY qnnumber, language, itemnumber, responseno"),
             4);
    for (int station = 1; station <= stationCount; ++station) {
        const int highest = HighestSheetType(responses1, station);
        for (int sheet = 0; sheet <= highest; ++sheet) {
            // The number of response rows serves as the upper limit for item numbers, which are
            // tried from 0. It can exceed the number of items; the surplus numbers count 0 on both
            // sides and add no line.
            const int rows = CountIf(responses1, [station, sheet](const TKey& key) {
                return std::get<0>(key) == station && std::get<1>(key) == sheet;
            });
            for (int item = 0; item < rows; ++item) {
                const auto ofItem = [station, sheet, item](const TKey& key) {
                    return std::get<0>(key) == station && std::get<1>(key) == sheet && std::get<2>(key) == item;
                };
                const int count1 = CountIf(responses1, ofItem);
                const int count2 = CountIf(responses2, ofItem);
                // Item numbers start at 0 here but are shown from 1, so item 0 appears as Question
                // 1 with the default terms.
                if (count1 != count2) {
                    check.Difference(check.StationHeading(station) + QStringLiteral(" - ") + terms.Question + u' '
                                         + QString::number(item + 1) + QStringLiteral(" - ") + terms.Item
                                         + QStringLiteral(" counts do not match"),
                                     count1,
                                     count2,
                                     terms.Item + u's',
                                     highest > 0 ? sheet : -1);
                }
            }
        }
    }
    return check.Lines();
}

void MergeExaminations(QSqlDatabase& db, const TMergeRequest& request, const std::function<void(int percent)>& progress)
{
    const auto report = [&progress](int percent) {
        if (progress) {
            progress(percent);
        }
    };
    // The second examination's rows are copied one by one: the quarter of each table moves with them.
    const auto quarter = [&report](int from) {
        // Starting at 25 with four rows, this reports 25, 31, 37 and 43, the fraction being cut
        // off. The starting value is captured by copy since the returned function outlives this
        // call.
        return [&report, from](double share) { report(from + int(share * 25)); };
    };
    TSqlTransaction transaction(db);
    // Columns other than the number and name, the status among them, are taken over from the first
    // examination.
    CopyRows(db,
             QStringLiteral("exams"),
             request.First,
             request.MergedNo,
             {{QStringLiteral("examname"), request.MergedName}});
    for (const char* table : {"osce", "osceit", "osceresp"}) {
        CopyRows(db, QString::fromLatin1(table), request.First, request.MergedNo);
    }
    report(25);
    // The result is kept for its reference map, which the responses need below.
    const TPeopleMerge candidates = MergeTable(db, QStringLiteral("cands"), request, request.Candidates, quarter(25));
    report(50);
    const TPeopleMerge examiners = MergeTable(db, QStringLiteral("examiners"), request, request.Examiners, quarter(50));
    report(75);
    const QString responses = QStringLiteral("candresps");
    // The first examination's responses need no redirecting, because its people keep their
    // references.
    CopyRows(db, responses, request.First, request.MergedNo);
    const QStringList columns = CopiedColumns(responses);
    const qsizetype candColumn = columns.indexOf(QStringLiteral("candref"));
    const qsizetype examinerColumn = columns.indexOf(QStringLiteral("examinerno"));
    CopyChangedRows(
        db,
        responses,
        request.Second,
        request.MergedNo,
        [&](const QSqlRecord& row, QVariantList& values) {
            // Looked up by the reference in the unchanged row, so a value already replaced is not
            // mapped a second time.
            if (const auto it = candidates.RefMap.find(row.value(QStringLiteral("candref")).toInt());
                it != candidates.RefMap.end()) {
                values[candColumn] = it->second;
            }
            // A null converts to 0, so without the null test a response with no examiner could be
            // given to whoever has reference 0.
            const QVariant examiner = row.value(QStringLiteral("examinerno"));
            if (const auto it = examiners.RefMap.find(examiner.toInt());
                !examiner.isNull() && it != examiners.RefMap.end()) {
                values[examinerColumn] = it->second;
            }
            return true;
        },
        quarter(75));
    // Progress up to this point is told while the transaction is open; 100 is told only once the
    // commit has succeeded.
    transaction.Commit();
    report(100);
}
