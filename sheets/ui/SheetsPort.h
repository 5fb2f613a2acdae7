#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "model/ModelDefs.h"

class IStnPrintJob;
class QWidget;
class TOSCE;
class TOSCEStation;
class TStationPrint;

// Every station of the examination, loaded afresh, as a print run of all stations prints them.
using TStationsLoader = std::function<std::vector<std::unique_ptr<TOSCEStation>>()>;

// What the Print Exam dialog was left with when "Print" was confirmed: the choices the print run reads.
struct TPrintExamChoices
{
    // "All Stations" rather than the current one.
    bool AllStations = false;
    // "Merge Candidate Data": one sheet per candidate with the candidate's data.
    bool Merge = false;
    // The candidate filter set with "Filter" (empty: the merging filters alone).
    QString Filter;
    // Whose sheets: the examiner's or role player's only when that sheet type was chosen.
    TPersonType Person = ptCandidate;
    // "Do not print Rest Stations" where it applies.
    bool SkipRest = false;
    // Spare sheets per station; 0 for none.
    int SpareSheets = 0;
};

// How a station's sheet is previewed.
struct TStationPreview
{
    TPersonType Person = ptCandidate;
    // In: the layout may not be changed; out: whether the preview found it so.
    bool Locked = true;
    // Frames drawn round the sheet's areas.
    bool DrawRegionFrames = false;
};

// One print run of Print Exam: the dialog, then the station printer on the chosen printer. The caller sets the
// printer's candidate and station for every sheet and calls PrintStation, PrintPackHeader and
// PrintExaminerCheckSheet between BeginJob(Job()) and EndJob().
class IStationPrintRun
{
public:
    virtual ~IStationPrintRun() = default;

    // Shows the dialog modally; true when "Print" was confirmed in the print dialog too.
    virtual bool Execute() = 0;
    virtual const TPrintExamChoices& Choices() const = 0;
    // The sheet the dialog starts on: the person whose sheet was opened for layout last; ptAll keeps the dialog's own
    // default. Before Execute.
    virtual void SetDefaultPerson(TPersonType person) = 0;
    // Where "All Stations" finds the stations whose texts are checked before printing; without it only the current
    // station is. Before Execute.
    virtual void SetAllStations(TStationsLoader stations) = 0;
    // The station printer: examination, station and definitions already set.
    virtual TStationPrint& Printer() = 0;
    // The print job on the printer chosen.
    virtual IStnPrintJob& Job() = 0;

protected:
    IStationPrintRun() = default;
};

// What the shell calls of the marking sheets. The sheet windows implement it and the start-up registers it; until
// then the commands that need it stay disabled.
class ISheetsPort
{
public:
    virtual ~ISheetsPort() = default;

    // Print Exam for the examination with the station as the current one; its sheet and client definitions are
    // the examination's. Neither is owned; both outlive the run.
    virtual std::unique_ptr<IStationPrintRun>
    CreateStationPrint(TOSCE& osce, TOSCEStation& station, QWidget* parent) = 0;

    // "Print Preview" of the station's sheet for the person, with the sheet definition's page images, the list of
    // substitution codes, and Print on a printer chosen then, with that printer's alignment. The station is laid
    // out in place: afterwards it holds the layout as the preview left it.
    virtual void PreviewStation(TOSCE& osce, TOSCEStation& station, TStationPreview& preview, QWidget* parent) = 0;

    // "Available Sheet and Exam Types" over the examination database, modal. The caller reloads the session's
    // definitions afterwards, since definitions may have been hidden or deleted.
    virtual void ShowDefinitionList(QWidget* parent) = 0;

protected:
    ISheetsPort() = default;
};

// The registered sheet windows; nullptr until the start-up registers them.
ISheetsPort* SheetsPort();
// Registers the sheet windows (nullptr unregisters them); the caller keeps ownership.
void SetSheetsPort(ISheetsPort* port);
