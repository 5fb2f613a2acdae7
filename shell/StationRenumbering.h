#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QSqlDatabase>
#include <QString>

#include "model/ModelDefs.h"

class TLocks;

// A station row of the list as the renumbering plans see it, in the list's order (by number).
struct TStationRow
{
    int Number = 0;
    int Version = -1;
    TOSCEStnStyle Style = ossNone;
    // Belongs to the group of the station before it.
    bool Linked = false;
};

// One station's new number.
struct TStationMove
{
    int Version = -1;
    int From = 0;
    int To = 0;

    bool operator==(const TStationMove&) const = default;
};

using TStationMoves = std::vector<TStationMove>;

// Whether the linked group holding the row at index has a group before it and a group after it that it may swap
// with: the group holding number 0 (the header station) moves with no other.
std::pair<bool, bool> StationGroupMoves(const std::vector<TStationRow>& rows, int index);
// Swaps the linked group holding the row at index with the group before it (up) or after it: the first group's
// stations take the numbers from the first number of the two groups upward, then the other group's. Only the
// stations whose number changes; none when there is no such neighbour.
TStationMoves MoveStationGroup(const std::vector<TStationRow>& rows, int index, bool up);
// The numbers that close the gaps the deleted stations left: the stations that remain, in their order, numbered
// from 0 when the first is the header station, else from 1. Only the stations whose number changes.
TStationMoves CloseStationGaps(const std::vector<TStationRow>& remaining);

// Rewrites station numbers of one examination's copy (the station, item and response rows), under the locks of
// the stations it rewrites; the locks go with the object.
class TStationRenumbering final
{
public:
    // label: the station term of the lock messages; userName: who takes the locks.
    TStationRenumbering(const QSqlDatabase& connection, int examNo, const QString& label, const QString& userName);
    ~TStationRenumbering();
    TStationRenumbering(const TStationRenumbering&) = delete;
    TStationRenumbering& operator=(const TStationRenumbering&) = delete;

    // The lock key of a station: examination number, "_", station number.
    static QString LockObject(int examNo, int number);
    // Takes the lock of each numbered station; the message of the first one held elsewhere (the locks taken before
    // it released again), empty when every lock is held.
    QString Lock(const std::vector<int>& numbers);
    // The numbers the moves rewrite, to lock.
    static std::vector<int> Numbers(const TStationMoves& moves);
    // Gives the stations their new numbers inside the caller's transaction, or one of its own: every move
    // happens or none. The new numbers may be the old numbers of other moves.
    void Apply(const TStationMoves& moves);

private:
    QSqlDatabase FConnection;
    int FExamNo = 0;
    std::unique_ptr<TLocks> FLocks;
};
