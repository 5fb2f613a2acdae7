#pragma once

#include <memory>

#include <QPoint>
#include <QString>
#include <QStringList>

#include "model/CustomReports.h"
#include "model/ExtraFields.h"
#include "model/ModelDefs.h"
#include "model/PageDefs.h"
#include "model/SheetAreas.h"
#include "model/SheetDefTypes.h"
#include "model/SheetRect.h"

class TtwDataset;
class TtwQuery;

// A sheet definition: one pre-printed reader form, or plain paper, on which station sheets are printed and from
// which the reader decodes the marks (a row of sheets with file type 1). It owns its areas, pages, extra fields and
// custom reports (rows of areas, pages, extrafields and customreports keyed by the definition's id). The row and the
// areas load together; the other details load on their first use.
class TSheetDef
{
public:
    // A definition that loads its details and deletes on the connection, naming new areas with the question label.
    explicit TSheetDef(const QString& connectionName = QString(), const QString& questionLabel = QString());
    virtual ~TSheetDef();
    TSheetDef(const TSheetDef&) = delete;
    TSheetDef& operator=(const TSheetDef&) = delete;

    // Copies the definition and its details (the other's details are loaded first when missing); not the
    // connection, the folder, the file type or the question label.
    virtual void Assign(const TSheetDef& other);
    // Every stored value, the areas, the extra fields and the custom reports; pages are not compared.
    virtual bool Compare(const TSheetDef& other) const;
    // Locates the definition's row in a sheets dataset by file type and file name; true (with SheetID taken from the
    // row) when found.
    bool Find(TtwDataset& dataset);
    // Deletes the definition and its details from the database; the definition becomes unsaved.
    void Delete();
    // Loads the parts asked for: sloFields from the dataset's current row (and the areas), sloDetails on the
    // definition's connection (dataset may be null for details only).
    virtual void LoadFromDatabase(TtwDataset* dataset, TSheetLoadOptions options);
    // Writes the parts asked for in one transaction; the row goes into the sheets dataset, the details on its
    // connection. A failure leaves the stored definition as it was.
    virtual void SaveToDatabase(TtwDataset& dataset, TSheetSaveOptions options);
    // Empties the parts given and forgets that they were loaded.
    void Clear(TSheetLoadOptions options);
    // Turns the definition into the default "Plain A4 Paper" definition, with special entries when asked.
    void CreateDefault(int withSpecials, int topOffset);
    // Writes the enciphered SQL text as a text file of Base64 lines.
    void SaveToFile(const QString& fileName) const;
    // Legacy definition files, all in fFolderName (which ends with a separator). LoadHeader reads the ini file:
    // the definition, its pages, extra fields, custom reports and SQL text (a missing file gives the plain paper
    // defaults). LoadFromFile adds the decode file, the page pictures and the areas of the legacy area table.
    // Errors of the area table or of a picture propagate.
    virtual void LoadHeader(const QString& fileName);
    virtual void LoadFromFile(const QString& fileName);

    // Deletes a definition and its details in one transaction; nothing for an id of 0 or less.
    static void DeleteSheet(const QString& connectionName, int sheetId);
    // Closes the session's dataset of sheets rows.
    static void CloseDatasets();

    // --- areas -------------------------------------------------------------------------------------------------
    // Adds an area by the definition's rule (numbered, counted, named and repeated, see AddSheetArea); legacy
    // definitions name a grade area "Grade n".
    void AddArea(std::unique_ptr<TSheetArea> area, bool legacyGradeName = false);
    TSheetArea* FirstQuestionArea() const;
    TSheetArea* LastQuestionArea() const;
    TSheetArea* FirstSpecialArea() const;
    TSheetArea* LastSpecialArea() const;
    TSheetArea* GetResponseArea(int responseNo) const;
    // The first question area after the area with the same rectangle; null when there is none.
    TSheetArea* NextArea(const TSheetArea& area) const;
    // The area right after the area with the same rectangle when it is a special area; else null.
    TSheetArea* NextSpecialArea(const TSheetArea& area) const;
    // The last area for the style and person that holds the point; with matchSpace, failing that, the area above
    // the point nearest to it, provided some area lies below it; otherwise the default.
    TSheetArea* PointToArea(TOSCEStnStyle style,
                            TPersonType person,
                            const QPoint& point,
                            bool matchSpace,
                            TSheetArea* defaultArea) const;
    // The last area for the style and person whose response rectangle holds the point; null when none does.
    TSheetArea* PointToRespArea(TOSCEStnStyle style, TPersonType person, const QPoint& point) const;

    // --- properties ---------------------------------------------------------------------------------------------
    TDefinitionFile FileType() const;
    TSheetLoadOptions LoadOptions() const;
    const TAreaCounts& AreaCount() const;
    QString QuestionLabel() const;
    // The details, loaded first when they are not yet.
    TPageDefs& PageDefs() const;
    TExtraFields& ExtraFields() const;
    TCustomReports& CustomReports() const;

    int fSheetID = -1;
    QString fFileName;
    QString fDescription;
    QString fTitle;
    QString fName;
    // The reader's decode definition, one line each.
    QStringList fDecode;
    // Legacy definitions: the decode file and the definition's folder.
    QString fDecodeFileName;
    QString fFolderName;
    TTwPaperSize fSize = twsA4;
    TSheetStatus fStatus = ssActive;
    // The four page margins.
    TSheetRect fPageRect;
    // Down position of the sheet identification row.
    int fOMRPos = 0;
    TOverprintRec fOverprint;
    int fDocCode = 0;
    int fSheetIDLength = 0;
    int fCandNoLength = 0;
    int fExaminerNoLength = 0;
    int fStationNoLength = 0;
    int fNoOfColumns = 0;
    int fColumnWidth = 0;
    int fNoOfQuestions = 0;
    int fNoOfSpecials = 0;
    bool fResponsesOnly = false;
    // One character per response column naming it.
    QString fDecodeList;
    QStringList fScoreList;
    QStringList fScoreText;
    QStringList fGradeList;
    QStringList fGradeText;
    bool fPrePrinted = false;
    // The SQL text custom exports run; stored enciphered.
    QStringList fSQL;
    QString fSpecialTitle;
    QStringList fSpecialList;
    // Legacy flag; copied and compared only.
    bool fLoaded = false;
    // The connection the details load from and deletes run on.
    QString fConnection;
    TSheetAreas fSheetAreas;

protected:
    TSheetDef(TDefinitionFile fileType, const QString& connectionName, const QString& questionLabel);

    // Writes the row's columns (the client columns excepted) into the current row of sheets.
    void WriteFields(TtwDataset& dataset) const;
    // Saves the parts within the caller's transaction.
    virtual void SaveParts(TtwDataset& dataset, TSheetSaveOptions options);

private:
    void ReadFields(TtwDataset& dataset);
    void LoadAreas(TtwQuery& query);
    void LoadDetails(TtwQuery& query) const;
    void LoadMissingDetails() const;
    void FetchDetails() const;
    void ClearDetails() const;
    void SaveRow(TtwDataset& dataset);
    bool AreaFits(const TSheetArea& area, TOSCEStnStyle style, TPersonType person) const;
    int IndexOfRect(const TSheetRect& rect) const;

    TDefinitionFile FFileType = dfSheet;
    // The running area number, the areas of each kind and the label that names new areas.
    TAreaNumbering FNumbering;
    // The details are fetched on their first use, also through a const definition.
    mutable TSheetLoadOptions FLoadOptions;
    mutable TPageDefs FPageDefs;
    mutable TExtraFields FExtraFields;
    mutable TCustomReports FCustomReports;
};
