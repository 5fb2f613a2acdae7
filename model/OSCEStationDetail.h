#pragma once

#include <QString>
#include <QStringList>

#include "model/ModelDefs.h"
#include "model/ModelSets.h"
#include "model/OSCEBorderDetail.h"
#include "model/OSCEScoreDetail.h"

class TCustomOSCEItem;
class TTwTupleList;
class TtwDataset;
template <class T> class TCustomItemList;

// The settings of a station that are neither header fields nor texts: station style, short title, double
// station, response numbering, the examiner's and role player's tick boxes, and the station's border and score
// settings, whose parents are the examination's (or a bank's). Each station owns one; each item keeps a copy
// of its station's taken when the item was made. It also carries importance-group scoring: the station maximum
// shared out over named, weighted groups of responses.
class TOSCEStationDetail final
{
public:
    // The most characters the short title and the response separator keep in a row.
    static constexpr int ShortTitleWidth = 50;
    static constexpr int ResponseSeparatorWidth = 50;

    TOSCEStationDetail() = default;
    TOSCEStationDetail(const TOSCEStationDetail&) = delete;
    TOSCEStationDetail& operator=(const TOSCEStationDetail&) = delete;

    // Copies the border and score settings and every own value (not the parent, page or areas); nothing for
    // nullptr.
    void Assign(const TOSCEStationDetail* other);
    // True when the settings and every own value are equal (texts case-sensitively); false for nullptr.
    bool Compare(const TOSCEStationDetail* other) const;
    bool LoadFromFile(TtwDataset* questionTable,
                      const TOSCEBorderDetail* parentBorderDetail,
                      const TOSCEScoreDetail* parentScoreDetail);
    // Reads the current row with the given parents for the border and score settings; any failure gives false.
    bool PartialLoadFromFile(TtwDataset* questionTable,
                             int level,
                             const TOSCEBorderDetail* parentBorderDetail,
                             const TOSCEScoreDetail* parentScoreDetail);
    // Writes into the current row, which the caller has in edit or insert state and posts: the settings (a value
    // equal to its parent's as NULL; without parents every value as held), then the own columns. Nothing
    // without a dataset.
    void SaveToFile(TtwDataset* questionTable,
                    const TOSCEBorderDetail* parentBorderDetail,
                    const TOSCEScoreDetail* parentScoreDetail);
    // Every border and score value set to inherit.
    void CreateQuestion();

    // Importance-group scoring over one item list: the group maximum (GroupMaxScore) shared out over the groups
    // by weight and each share split over the group's scoring normal responses, each rescaled to its part.
    // Nothing without importance texts, or when the weights add up to 0. A weight that is not a number raises
    // EConvertError; a text without a weight or a response in a group beyond the texts raises EListError.
    void CalculateResponseScores(const TCustomItemList<TCustomOSCEItem>& overItems);
    // Renumbers importance groups: for each pair (old, new) in order, every scoring normal response of the items
    // in group old moves to group new (a later pair can move it again).
    void ApplyImportanceChanges(const TTwTupleList& changes, const TCustomItemList<TCustomOSCEItem>& overItems);

    // A detail to inherit from; when given, its border and score settings become this detail's parents.
    const TOSCEStationDetail* Parent() const;
    void SetParent(const TOSCEStationDetail* value);
    TOSCEBorderDetail& BorderDetail();
    const TOSCEBorderDetail& BorderDetail() const;
    TOSCEScoreDetail& ScoreDetail();
    const TOSCEScoreDetail& ScoreDetail() const;
    // True when the score settings hold at least one importance text.
    bool UseGroups() const;

    TOSCEStnStyle fStnStyle = ossNone;
    QString fShortTitle;
    bool fDoubleStn = false;
    TNumberStyle fResponseNumbering = nsNone;
    QString fResponseSeparator;
    // The examiner's and the role player's sheets have tick boxes, with these headings.
    bool fTickBoxEx = false;
    bool fTickBoxRP = false;
    QStringList fTickBoxHeadingsEx;
    QStringList fTickBoxHeadingsRP;
    // Sheet page and areas used when printing; not stored.
    int fPage = 0;
    int fFirstArea = 0;
    int fLastArea = 0;

private:
    // The own maximum when it is above 0, else what the grouped responses of the items can give together.
    float GroupMaxScore(const TCustomItemList<TCustomOSCEItem>& overItems) const;

    const TOSCEStationDetail* fParent = nullptr;
    TOSCEBorderDetail fBorderDetail;
    TOSCEScoreDetail fScoreDetail;
};
