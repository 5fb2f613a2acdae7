#pragma once

#include <QFrame>
#include <QStringList>

class QCheckBox;
class QGridLayout;
class QLabel;
class TPrintBoxes;
class TScoreGridControl;
class TTwStringGrid;

// What the scale frames (question grades, station grades, response scoring) have in common: a caption, a grid
// of texts and scores with Add, Insert and Delete, and the three print options of the scale. The lists are the
// caller's (in practice the examination's or station's own): the frame keeps them and rebuilds them in place
// when they are read, an empty text or score being filled in from its row.
class TfraScoreScale : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfraScoreScale)

public:
    QLabel* Label() const;
    TTwStringGrid* Grid() const;

    QStringList* Text();
    void SetText(QStringList* list);
    QStringList* Score();
    void SetScore(QStringList* list);
    bool PrintText() const;
    void SetPrintText(bool value);
    bool PrintScore() const;
    void SetPrintScore(bool value);
    bool FirstOnly() const;
    void SetFirstOnly(bool value);

protected:
    // The component names of the frame's controls, and its design-time caption.
    struct TNames
    {
        const char* Label;
        QString Caption;
        const char* Grid;
        const char* Add;
        const char* Insert;
        const char* Delete;
    };

    TfraScoreScale(QWidget* parent, const TNames& names);

    // The layout, for a frame that adds controls under the grid.
    QGridLayout* Layout() const;
    // Hides the print options (they are still loaded and read).
    void HidePrintOptions();

private:
    QGridLayout* FLayout;
    QLabel* FLabel;
    TTwStringGrid* FGrid;
    TScoreGridControl* FControl;
    QCheckBox* FTextPrint;
    QCheckBox* FScorePrint;
    QCheckBox* FFirstOnly;
    TPrintBoxes* FPrintBoxes;
};
