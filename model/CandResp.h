#pragma once

#include <QString>

#include "model/ExtraFields.h"
#include "model/ModelDefs.h"

class TtwDataset;

// One row of candresps: what was captured for a candidate at a station on one sheet for one response, or for a
// whole item or station, depending on the numbers the row carries. A marks text "<" means the mark is missing,
// ">" that several marks were read where one was expected.
class TCandResp final
{
public:
    // The response gets its own copy of the extra fields.
    explicit TCandResp(const TExtraFields* extraFields = nullptr);
    TCandResp(const TCandResp&) = delete;
    TCandResp& operator=(const TCandResp&) = delete;

    // Reads the current row, the score rounded to 4 decimals (halves to even); false without a dataset.
    bool LoadFromFile(TtwDataset* table);
    // Writes the current row (in edit or insert state, put there by the caller) and posts it; nothing without a
    // dataset.
    void SaveToFile(TtwDataset* table);
    // Locates the first row of the candidate at the station that matches the other numbers; a number below 0
    // matches any. The row found becomes the current row.
    static bool FindCandResp(TtwDataset& table,
                             int candRef,
                             int stationNo,
                             int personType,
                             int examinerNo,
                             int questionNo,
                             int responseNo);
    // FindCandResp on the attached dataset; false without one.
    bool FindCandRespNo(TtwDataset* table,
                        int candRef,
                        int stationNo,
                        int personType,
                        int examinerNo,
                        int questionNo,
                        int responseNo);

    // "<" (trimmed) or the empty text; a text of blanks only is not missing.
    static bool IsMissing(const QString& text);
    // ">" (trimmed).
    static bool IsMultiple(const QString& text);
    static bool IsErrorInResponse(const QString& text);

    TtwDataset* RespTable() const;

    int fCandRef = 0;
    int fExaminerNo = 0;
    int fExamNo = 0;
    TExtraFields fExtraFields;
    bool fGrade = false;
    // Carried for the capture; not stored.
    float fInitialScore = 0;
    TPersonType fPersonType = ptCandidate;
    // Item number.
    int fQuestionNo = 0;
    int fResponseNo = 0;
    // The marks read.
    QString fResponses;
    // Read from the reader, not typed.
    bool fScanned = false;
    float fScore = 0;
    int fStationNo = 0;
    QString fText;

private:
    void Attach(TtwDataset* table);

    TtwDataset* fRespTable = nullptr;
};
