#pragma once

#include <array>
#include <memory>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "foundation/StringList.h"
#include "model/CustomItemList.h"
#include "model/CustomOSCEItem.h"
#include "model/CustomQuestion.h"
#include "model/ModelDefs.h"
#include "model/ModelSets.h"
#include "model/OSCEResponse.h"
#include "model/OSCEScoreDetail.h"
#include "model/OSCEStationValues.h"

class TOSCE;
class TOSCEStationDetail;
struct TOSCEBorderDetail;
class TtwDataset;

// The per-person lists of a station: items, and special responses (item number -1).
using TItemList = std::array<TCustomItemList<TCustomOSCEItem>, PersonTypeCount>;
using TSpecialList = std::array<TCustomItemList<TOSCEResponse>, PersonTypeCount>;

// One station of an examination, a row of osce with its rows in osceit and osceresp: the texts of the
// candidate, examiner and role player, per person type the items marked and the station's special responses,
// and the station settings kept in its detail, whose score and border settings inherit from the examination's.
// Its values are a record of their own (TOSCEStationValues); the row persistence is in OSCEStationRows.cpp, the
// bank transfer in StationBankTransfer.h and the score figures in StationScoreFigures.h.
class TOSCEStation final : public TCustomQuestion, public TOSCEStationValues
{
public:
    // The load level of station lists: header, detail and texts without items.
    static constexpr int LevelList = 2;
    // The score values the station always holds itself.
    static constexpr TOSCENoInherits OwnScores {oniMaxScore,
                                                oniBonusMarks,
                                                oniWeightedScore,
                                                oniPassMark,
                                                oniPredictedMark};
    // The most characters the item separator keeps in a row.
    static constexpr int ItemSeparatorWidth = 10;

    // The examination is kept, not owned; it must be given and outlive the station. Number and version start
    // at -1, the pass-mark-uses-grade setting at the examination's default.
    explicit TOSCEStation(const TOSCE* osce);
    ~TOSCEStation() override;

    // The values of a new station of the examination: its numbering, time, scales, print modes and borders,
    // every score set to inherit, created and changed today by the logged-on user.
    void CreateQuestion(const TOSCE& osce, int language);
    // From another station every stored value with copies of its items and special responses (not Printing,
    // Person or the examination); anything else is ignored.
    void Assign(const TCustomQuestion* other) override;
    // True when the header, detail, texts (by plain text), items, specials and own values are equal.
    bool Compare(const TCustomQuestion* other) const override;
    bool LoadFromFile(TtwDataset* questionTable) override;
    // Reads the current row; above level 5 also the items and special responses of the station's copy, which
    // are then rescaled by the importance groups. The header's result is the result; the rest raises the
    // dataset's errors.
    bool PartialLoadFromFile(TtwDataset* table, int level) override;
    // Writes the current row (the caller has it in edit or insert state and posts it); above level 1 first
    // shares the maximum out over the importance groups, then replaces the items and special responses of the
    // examination copy, renumbered from 0, in one transaction: a failure leaves the stored lists as they were.
    void PartialSaveToFile(TtwDataset* table, int level) override;

    // Loads the examination copy's row of that key through a query of its own on the connection, which the
    // station keeps as its table; false when there is no such row.
    bool PartialLoadFromDatabase(const QString& connectionName,
                                 int examNo,
                                 int qnNumber,
                                 int version,
                                 int language,
                                 int level);
    // Deletes the station's rows of its examination copy (osce, osceit, osceresp; every person type) in one
    // transaction; bank copies stay. Nothing without a dataset.
    void Delete(TtwDataset* questionTable);
    // Binds the table and locates the row of that key; the dataset's errors reach the caller.
    bool FindQuestion(TtwDataset* questionTable, int questionNo, int version, int language);
    // The first item of the person with that number, nullptr when there is none.
    TCustomOSCEItem* Find(TPersonType person, int itemNo) const;
    QByteArray& GetText(TPersonType person);
    QString GetItemString(int itemNo) const;
    QString GetResponseString(int itemNo) const;
    // The key of the station's record lock: examination number, "_", station number.
    QString LockObject() const;
    // Moves the responses of every person's items between importance groups by the score settings' pairs.
    void ApplyImportanceChanges();

    // A new item of the person's list, keyed to the station and numbered after the last.
    TCustomOSCEItem& AddItem(TPersonType person);
    // A new special response of the person's list, numbered after the last.
    TOSCEResponse& AddSpecial(TPersonType person);

    // The stored values as one record.
    TOSCEStationValues& Values();
    const TOSCEStationValues& Values() const;
    const TOSCE* OSCE() const;
    void SetOSCE(const TOSCE* value);
    // The station's detail, and the detail's score and border records, which inherit from the examination's.
    TOSCEStationDetail& StationDetail();
    const TOSCEStationDetail& StationDetail() const;
    TOSCEScoreDetail& ScoreDetail();
    const TOSCEScoreDetail& ScoreDetail() const;
    TOSCEBorderDetail& BorderDetail();
    const TOSCEBorderDetail& BorderDetail() const;

    // Score values (NaN: not set). The maximum is the own one, else the examination's station default, else
    // what the sheets that count give; never above HighestScore. Setting the default, 0 or NaN stores NaN.
    float MaxScore() const;
    void SetMaxScore(float value);
    // The own value, else the examination's station default. Setting NaN, or the value now in force, stores
    // NaN: callers assign NaN first, so that only a value equal to the examination's is stored as inherit.
    float BonusMarks() const;
    void SetBonusMarks(float value);
    float PassMark() const;
    void SetPassMark(float value);
    float PredictedMark() const;
    void SetPredictedMark(float value);
    float WeightedScore() const;
    void SetWeightedScore(float value);

    // The name of the examination's category numbered Category (the last of several), empty when none is.
    QString CategoryName() const;
    // The names of the examination's topics (in topic order, each once) that items of the person types have,
    // each cut to its first letters when letters is above 0, as comma text quoting only names holding a comma
    // or a double quote.
    QString GetItemObjectives(TPersonTypes types, int letters) const;

    // A border equal to the examination's is stored as bsDefault (inherited).
    void SetHeaderBorder(TBorder value);
    void SetQuestionBorder(TBorder value);

    // Set before a save when the examination's sheets are pre-printed; passed to items and specials.
    bool fPrinting = false;
    // The person whose sheet is being handled.
    TPersonType fPerson = ptCandidate;
    TItemList fItems;
    TSpecialList fSpecials;

private:
    const TOSCE* fOSCE = nullptr;
    std::unique_ptr<TOSCEStationDetail> fStationDetail;
};

// Stations by name, owned; the reports keep their stations in one.
using TOSCEStationList = TStringList<TOSCEStation>;
