#pragma once

#include <functional>

#include <QDialog>
#include <QMessageBox>

class QAbstractItemView;

// The base of nearly every window: help contexts computed from the class name and purpose, a read-only mode for
// all controls, embedding into another window, message boxes with help, small input boxes, and the export item
// on the grids placed directly on the form.
class TfrmBase : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmBase)

public:
    // Adds the export item to a grid's pop-up menu; registered by the reporting side at start-up.
    using TAddExportMenu = std::function<void(QAbstractItemView* grid, const QString& caption)>;

    explicit TfrmBase(QWidget* parent = nullptr);

    QString Purpose() const;
    void SetPurpose(const QString& purpose);
    bool FormReadOnly() const;
    virtual void SetFormReadOnly(bool value);

    // The first part of the help key: the class name the form reports.
    virtual QString GetHashClassName() const;
    // The second part of the help key: the purpose, unless a form knows better.
    virtual QString GetHashSuffix(QWidget* control) const;
    QString GetHashBase(QWidget* control) const;
    static QString GetHelpContextHashBase(const QMetaObject* formClass, const QString& subcontext);
    virtual int GetHelpContext(QWidget* control);
    bool ShowHelpForWinControl(QWidget* control);
    bool ShowHelpForForm();

    // In help-designer mode: shows the context in an input box, takes the number entered and opens that topic.
    static int OfferToHelpDesigner(const QString& helpKey, int context);

    virtual void ApplyReadOnly(QObject* component, bool readOnly, const QList<const QMetaObject*>& classes);
    virtual void SetComponentReadOnly(QObject* component, bool readOnly);
    virtual void HandleReadOnlyComponent(QObject* component, bool readOnly, bool& handled);

    virtual void Embed(QWidget* parent);
    bool IsEmbedded() const;

    QMessageBox::StandardButton MessageDlg(const QString& message,
                                           QMessageBox::Icon type,
                                           QMessageBox::StandardButtons buttons,
                                           int contextId,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton MessageDlg(const QString& message,
                                                  QMessageBox::Icon type,
                                                  QMessageBox::StandardButtons buttons,
                                                  const QMetaObject* formClass,
                                                  const QString& subcontext,
                                                  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    bool InputNumber(const QString& caption, const QString& label, int& value);
    static bool InputQueryStretch(const QString& caption, const QString& prompt, QString& value);

    static void SetAddExportMenu(TAddExportMenu handler);

protected:
    virtual void AdjustHelpControl(QWidget*& control);
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static QMessageBox::StandardButton ShowMessage(const QString& message,
                                                   QMessageBox::Icon type,
                                                   QMessageBox::StandardButtons buttons,
                                                   int context,
                                                   const QString& helpKey,
                                                   QMessageBox::StandardButton defaultButton);
    // The help key when the context was computed from it, else empty.
    static QString KeyOfContext(const QString& helpKey, int context);
    void AddExportMenus();

    QString FPurpose;
    bool FFormReadOnly = false;
    bool FEmbedded = false;
    bool FLoaded = false;
};
