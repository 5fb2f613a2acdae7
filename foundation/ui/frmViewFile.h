#pragma once

#include "foundation/ui/frmBaseSizeableDialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The text viewer: a file or a list of lines in a memo, with Open File and Print.
class TfrmViewFile final : public TfrmBaseSizeableDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmViewFile)

public:
    explicit TfrmViewFile(QWidget* parent = nullptr);

    QString FileName() const;
    void SetFileName(const QString& fileName);
    QStringList Strings() const;
    void SetStrings(const QStringList& lines);
    QString HelpCategory() const;
    void SetHelpCategory(const QString& category);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool ShowFileName() const;
    void SetShowFileName(bool value);
    bool ShowOpen() const;
    void SetShowOpen(bool value);
    bool ShowPrint() const;
    void SetShowPrint(bool value);
    bool ShowCancel() const;
    void SetShowCancel(bool value);
    // Tab stops in pixels, at most 8; each stop is the running sum of the widths.
    void SetTabStops(const QList<int>& widths);

    QString GetHashSuffix(QWidget* control) const override;

    // Prints the lines (or hands the file to the print command) on the printer chosen in the print dialog;
    // the system's default printer is never changed.
    void Print();

    QPlainTextEdit* memFileView;
    QLabel* pnlFileName;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnOK;
    QPushButton* btnOpen;
    QPushButton* btnPrint;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LayoutButtons();

    QString FFileName;
    QStringList FStrings;
    QString FHelpCategory;
    bool FShowFileName = true;
    bool FShowOpen = false;
    bool FShowPrint = true;
    bool FShowCancel = false;
};

// A read-only viewer over the lines, without Print; tab stops when given.
void ViewStrings(const QStringList& lines, const QString& caption, const QList<int>& tabs, const QString& helpCategory);
void ViewStringsWithoutTabs(const QStringList& lines, const QString& caption, const QString& helpCategory);
// The same, editable: OK copies the lines back and answers true.
bool EditStrings(QStringList& lines, const QString& caption, const QString& helpCategory);
