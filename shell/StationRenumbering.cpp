#include "shell/StationRenumbering.h"

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/Lock.h"
#include "data/Locks.h"

namespace
{
    // The index of the head of the group holding the row at index.
    int GroupHead(const std::vector<TStationRow>& rows, int index)
    {
        while (index > 0 && rows[std::size_t(index)].Linked) {
            --index;
        }
        return index;
    }

    // The index after the last row of the group whose head is at index.
    int GroupEnd(const std::vector<TStationRow>& rows, int head)
    {
        int end = head + 1;
        while (end < int(rows.size()) && rows[std::size_t(end)].Linked) {
            ++end;
        }
        return end;
    }

    // Number 0 belongs to the header station: a group that holds it stays first, and no other group may take it.
    bool HoldsHeaderNumber(const std::vector<TStationRow>& rows, int begin, int end)
    {
        for (int i = begin; i < end; ++i) {
            if (rows[std::size_t(i)].Number == 0) {
                return true;
            }
        }
        return false;
    }

    // The rows of the two ranges, in that order, numbered from the first range's own first number.
    TStationMoves
    Renumber(const std::vector<TStationRow>& rows, std::pair<int, int> first, std::pair<int, int> second, int from)
    {
        TStationMoves moves;
        int number = from;
        for (const auto& [begin, end] : {first, second}) {
            for (int i = begin; i < end; ++i, ++number) {
                const TStationRow& row = rows[std::size_t(i)];
                if (row.Number != number) {
                    moves.push_back({row.Version, row.Number, number});
                }
            }
        }
        return moves;
    }
} // namespace

std::pair<bool, bool> StationGroupMoves(const std::vector<TStationRow>& rows, int index)
{
    if (index < 0 || index >= int(rows.size())) {
        return {false, false};
    }
    const int head = GroupHead(rows, index);
    const int end = GroupEnd(rows, head);
    if (HoldsHeaderNumber(rows, head, end)) {
        return {false, false};
    }
    const bool canUp = head > 0 && !HoldsHeaderNumber(rows, GroupHead(rows, head - 1), head);
    const bool canDown = end < int(rows.size()) && !HoldsHeaderNumber(rows, end, GroupEnd(rows, end));
    return {canUp, canDown};
}

TStationMoves MoveStationGroup(const std::vector<TStationRow>& rows, int index, bool up)
{
    const auto [canUp, canDown] = StationGroupMoves(rows, index);
    if (up ? !canUp : !canDown) {
        return {};
    }
    const int head = GroupHead(rows, index);
    const std::pair<int, int> own {head, GroupEnd(rows, head)};
    if (up) {
        const int before = GroupHead(rows, head - 1);
        return Renumber(rows, own, {before, head}, rows[std::size_t(before)].Number);
    }
    const std::pair<int, int> next {own.second, GroupEnd(rows, own.second)};
    return Renumber(rows, next, own, rows[std::size_t(head)].Number);
}

TStationMoves CloseStationGaps(const std::vector<TStationRow>& remaining)
{
    if (remaining.empty()) {
        return {};
    }
    int number = remaining.front().Style == ossHeader ? 0 : 1;
    TStationMoves moves;
    for (const TStationRow& row : remaining) {
        // A row below the first number (a number 0 that is not the header station) keeps its number.
        if (row.Number < number) {
            continue;
        }
        if (row.Number != number) {
            moves.push_back({row.Version, row.Number, number});
        }
        ++number;
    }
    return moves;
}

TStationRenumbering::TStationRenumbering(const QSqlDatabase& connection,
                                         int examNo,
                                         const QString& label,
                                         const QString& userName)
    : FConnection(connection)
    , FExamNo(examNo)
    , FLocks(std::make_unique<TLocks>(connection, label, userName, QStringLiteral("osce")))
{}

TStationRenumbering::~TStationRenumbering()
{
    try {
        FLocks->ReleaseAll();
    } catch (const std::exception&) {
        // A destructor must not raise (the work's own error may be on its way): a lock the lost connection could not
        // remove goes on the next connection (LocksLeftBehind.h).
    }
}

QString TStationRenumbering::LockObject(int examNo, int number)
{
    return QStringLiteral("%1_%2").arg(examNo).arg(number);
}

QString TStationRenumbering::Lock(const std::vector<int>& numbers)
{
    for (const int number : numbers) {
        TLock* lock = FLocks->AddLock(LockObject(FExamNo, number));
        if (!lock->Obtain()) {
            // Nothing will be renumbered: the stations taken go back before the refusal is shown.
            for (int i = 0; i < FLocks->Count(); ++i) {
                FLocks->Items(i)->Release();
            }
            return lock->Message();
        }
    }
    return QString();
}

std::vector<int> TStationRenumbering::Numbers(const TStationMoves& moves)
{
    std::vector<int> numbers;
    numbers.reserve(moves.size());
    for (const TStationMove& move : moves) {
        numbers.push_back(move.From);
    }
    return numbers;
}

void TStationRenumbering::Apply(const TStationMoves& moves)
{
    if (moves.empty()) {
        return;
    }
    // Through numbers below every station's first, so that no new number meets an old one still in place.
    const auto parked = [](int number) { return -2 - number; };
    TSqlTransaction transaction(FConnection);
    for (const char* table : {"osce", "osceit", "osceresp"}) {
        QSqlQuery update(FConnection);
        PrepareSql(update,
                   QStringLiteral("UPDATE %1 SET qnnumber = ? WHERE examno = ? AND qnnumber = ? AND version = ?")
                       .arg(QLatin1String(table)));
        for (const bool park : {true, false}) {
            for (const TStationMove& move : moves) {
                const int from = park ? move.From : parked(move.To);
                const int to = park ? parked(move.To) : move.To;
                RunPreparedSql(update, {to, FExamNo, from, move.Version});
            }
        }
    }
    transaction.Commit();
}
