#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "foundation/YesNoToAll.h"
#include "model/ModelDefs.h"
#include "scanning/OSCEBuffer.h"
#include "scanning/ScanErrorOptions.h"
#include "scanning/Sheet.h"

class TCandQuestionList;
struct TCandQuestionItem;
struct TListResponse;
class TCandidate;
class TExamSettings;
class TGlobals;
class TOSCE;
class TOSCEStation;
class TSheetDef;
class TtwDataset;

// What the review of a sheet stopped for is shown with.
struct TSheetReview
{
    TCandQuestionList* List = nullptr;
    TCandidate* Cand = nullptr;
    const TOSCE* OSCE = nullptr;
    int StationNo = 0;
    int SheetNo = 0;
    TPersonType Person = ptCandidate;
    TtwDataset* ExaminerTable = nullptr;
};

// The examination's reader of scanned sheets: each complete document is mapped onto candidate, examiner, station
// and responses, questioned where the scan-error options say so, and stored (one candidate-response row per
// response, in one transaction with a candidate it creates) or rejected. Every outcome reaches the scan log and,
// with a reason or a warning, the audit trail.
class TOSCESheet final : public TSheet
{
public:
    // The review window of a sheet stopped for review: true when the operator accepts the sheet. The scanning
    // windows install it; without one a stopped sheet is rejected.
    using TReviewHandler = std::function<bool(const TSheetReview& review)>;
    static void SetReviewHandler(TReviewHandler handler);
    // Shows the scan log file with its caption; the scanning windows install the text viewer.
    using TLogViewer = std::function<void(const QString& fileName, const QString& caption)>;
    static void SetLogViewer(TLogViewer viewer);

    // The remembered answers of a run, one per question.
    enum TAnswerSlot
    {
        asCentre,
        asDay,
        asSession,
        asCircuit,
        asStation,
        asExaminerUnused,
        asOtherExaminer,
        asRecordExaminer,
        asOverwrite,
        AnswerSlotCount
    };

    // Reads the scan-error options of the store given (the examination database and the machine's root).
    explicit TOSCESheet(const TScanErrorOptions& store);
    ~TOSCESheet() override;

    void SetOSCE(TOSCE* osce);
    void SetSheetDef(const TSheetDef* sheetDef);
    // The stations scanned, by number (not owned).
    void SetStationList(const std::vector<TOSCEStation*>& stations);
    // Candidates and examiners (examiners may be none); not owned.
    void SetCandTable(TtwDataset* table);
    void SetExaminerTable(TtwDataset* table);
    TScanOptions& ScanOptions();
    QString ScanLogFile() const;
    const QStringList& ScanLog() const;
    TYesNoToAll Answer(TAnswerSlot slot) const;

    // Opens the candidate and examiner tables and starts an empty scan log.
    void OpenDataFile(const QString& fileName, TDataFileMode openMode) override;
    // Saves the scan log when logging and offers to show it; a second call only closes what is open.
    void CloseDataFile() override;
    // AcceptDocument over the document the reader's pages were decoded into.
    bool AcceptData() override;
    // Maps one document's data (from its first page's start) and the darkness of each mark onto the examination and
    // stores it or rejects it; true when stored.
    bool AcceptDocument(const QByteArray& data, const QByteArray& densities);

private:
    struct TSheetState;

    bool Identify(TSheetState& s);
    bool CheckExaminer(TSheetState& s);
    bool ReadExtras(TSheetState& s);
    bool CheckLaterPage(TSheetState& s);
    void BuildList(TSheetState& s);
    void AddResponse(TSheetState& s, TCandQuestionItem& question, const TListResponse& response);
    bool CheckOtherExaminer(TSheetState& s);
    bool CheckAlreadyRead(TSheetState& s);
    void Evaluate(TSheetState& s);
    bool ApplyScanOptions(TSheetState& s);
    void Write(TSheetState& s);
    void Report(TSheetState& s, bool valid);
    TYesNoToAll CheckExecute(TAnswerSlot slot, const QString& question);
    // The examination's session and its terms; only while a document is accepted, which needs the examination.
    TGlobals& Session() const;
    const TExamSettings& Terms() const;
    QString PersonLabel(int person) const;
    bool MultipleSets(int person) const;

    TOSCE* fOSCE = nullptr;
    const TSheetDef* fSheetDef = nullptr;
    std::vector<TOSCEStation*> fStationList;
    TtwDataset* fCandTable = nullptr;
    TtwDataset* fExaminerTable = nullptr;
    TScanOptions fScanOptions;
    QString fScanLogFile;
    std::unique_ptr<QStringList> fScanLog;
    std::array<TYesNoToAll, AnswerSlotCount> fYesNo {};
    TOSCEBuffer fOSCEBuffer;
    QStringList fExtras;
};
