#pragma once

#include <array>
#include <memory>

#include <QObject>
#include <QStringList>

#include "sheets/StnEditState.h"
#include "sheets/StnLayoutPrompts.h"

class QAction;
class QMouseEvent;
class TStnLayoutEditing;
class TfrmPrintPreview;
class TStationPrint;

// The layout window: the page preview of a station's sheet edited in place. Hovering names what lies under the
// pointer in the preview's info line, a left click edits the text there (or the scores of the response whose
// answer strip it is) and a right click opens the page menu of inserts, deletes, undos, answer rows, borders,
// scores and feedback. Each change draws the whole layout again into the preview and warns of a text it makes too
// long to print whole. A locked layout shows what lies under the pointer but ignores clicks.
class TStnLayoutEditor final : public QObject, public IStnLayoutView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TStnLayoutEditor)

public:
    // Adds the page-menu commands, disabled, to the preview's page menu and installs the mouse handlers. The
    // printer has laid the station out into the preview once; printer, preview and prompts outlive the editor.
    TStnLayoutEditor(TStationPrint& printer, TfrmPrintPreview& preview, IStnLayoutPrompts& prompts);
    ~TStnLayoutEditor() override;

    // The preview's mouse-move and mouse-click handlers.
    void DisplayArea(QMouseEvent& event);
    void PreviewMouseDown(QMouseEvent& event);

    QAction* Action(TStnEditCommand command) const;
    TStnLayoutEditing& Editing() const;
    // A point of the page image at the preview's zoom as a point of the sheet (1/100 inch), through the
    // printer's alignment.
    QPoint SheetPoint(const QPoint& onPage) const;

    int CurrentPage() const override;
    void SetMessage(const QString& message) override;
    void RedrawLayout(int page) override;
    void ShowPage() override;

private:
    // The captions built from the examination's labels, which each drawing of the layout sets again.
    void SetCaptions();
    void SyncActions();
    void Run(TStnEditCommand command);
    // After a change: warns of the texts the layout now cannot print whole that it could before.
    void CheckFit();

    TStationPrint& FPrinter;
    TfrmPrintPreview& FPreview;
    IStnLayoutPrompts& FPrompts;
    // The texts that did not fit whole when the layout was drawn last.
    QStringList FUnfit;
    std::unique_ptr<TStnLayoutEditing> FEditing;
    std::array<QAction*, StnEditCommandCount> FActions {};
};
