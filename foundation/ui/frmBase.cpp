/*
 * Gives forms their help, read-only mode, embedding, message boxes and input boxes. A help request
 * builds a text key from class name and suffix, hashes it to a number, lets the help designer
 * replace that number, and passes number and key to THelpSystem. Read-only mode walks the object
 * tree from the form down, with virtual steps a form can override. The export handler is one value
 * shared by all forms and is used at a form's first show, so it has to be registered before then.
 */
#include "foundation/ui/frmBase.h"

#include <limits>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include "foundation/TextUtils.h"
#include "foundation/ui/HelpSystem.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"

namespace
{
    TfrmBase::TAddExportMenu& ExportMenuHandler()
    {
        // Made on first use, so registration does not depend on the order in which static objects
        // are initialised. It stays empty until SetAddExportMenu fills it.
        static TfrmBase::TAddExportMenu handler;
        return handler;
    }
} // namespace

TfrmBase::TfrmBase(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

QString TfrmBase::Purpose() const
{
    return FPurpose;
}

void TfrmBase::SetPurpose(const QString& purpose)
{
    FPurpose = purpose;
}

bool TfrmBase::FormReadOnly() const
{
    return FFormReadOnly;
}

void TfrmBase::SetFormReadOnly(bool value)
{
    FFormReadOnly = value;
    // The empty class list means no filter: every component below the form is offered to
    // SetComponentReadOnly.
    ApplyReadOnly(this, value, {});
}

QString TfrmBase::GetHashClassName() const
{
    // The meta-object is that of the object's real class, so a derived form with its own Q_OBJECT
    // reports its own name here without overriding anything.
    return QString::fromLatin1(metaObject()->className());
}

QString TfrmBase::GetHashSuffix(QWidget*) const
{
    return FPurpose;
}

// Joins the two parts with an underscore only when there is a suffix: class TfrmBase with purpose
// "Edit" gives "TfrmBase_Edit", without a purpose just "TfrmBase". The result is hashed, so
// renaming a class or purpose changes its help number.
QString TfrmBase::GetHashBase(QWidget* control) const
{
    const QString suffix = GetHashSuffix(control);
    return suffix.isEmpty() ? GetHashClassName() : GetHashClassName() + QLatin1Char('_') + suffix;
}

// Builds the same form of key from a class alone, for callers that have no form object. A null
// class leaves the subcontext as the whole key.
QString TfrmBase::GetHelpContextHashBase(const QMetaObject* formClass, const QString& subcontext)
{
    if (formClass == nullptr) {
        return subcontext;
    }
    const QString name = QString::fromLatin1(formClass->className());
    return subcontext.isEmpty() ? name : name + QLatin1Char('_') + subcontext;
}

// Hook for forms that answer help for another control than the focused one; the reference lets an
// override replace the pointer. By default nothing changes.
void TfrmBase::AdjustHelpControl(QWidget*&) {}

// The control is adjusted before the key is built, because a suffix may depend on it. Only this
// method's copy of the pointer changes, so a caller that needs the adjusted control must adjust
// its own.
int TfrmBase::GetHelpContext(QWidget* control)
{
    AdjustHelpControl(control);
    const QString key = GetHashBase(control);
    return OfferToHelpDesigner(key, HashString(key));
}

// Outside designer mode the number passes through untouched. In designer mode Cancel keeps it and
// opens nothing, while OK opens a topic: " 42 " is trimmed and becomes 42, and text that is no
// number leaves the computed context in force.
int TfrmBase::OfferToHelpDesigner(const QString& helpKey, int context)
{
    if (!THelpSystem::DesignerMode()) {
        return context;
    }
    QString text = QString::number(context);
    if (InputQueryStretch(QStringLiteral("Help Context"), helpKey, text)) {
        bool ok = false;
        const int entered = text.trimmed().toInt(&ok);
        if (ok) {
            context = entered;
        }
        THelpSystem::ShowContext(context, KeyOfContext(helpKey, context));
    }
    return context;
}

QString TfrmBase::KeyOfContext(const QString& helpKey, int context)
{
    // A number entered in the help designer, or a window answering for another (the main window for its docked
    // list), has no key of its own: its topic is found by the number alone.
    return HashString(helpKey) == context ? helpKey : QString();
}

// Opens the topic for a control, or for the form when control is null. In designer mode it opens
// nothing itself, since OfferToHelpDesigner has already shown the topic once the number was
// confirmed. The result tells whether the context is other than 0, not whether a page appeared.
bool TfrmBase::ShowHelpForWinControl(QWidget* control)
{
    const int context = GetHelpContext(control);
    if (!THelpSystem::DesignerMode()) {
        // A request without a context of its own opens the guide at its contents rather than nothing.
        QWidget* helpControl = control;
        // GetHelpContext adjusted only its own copy, so the step is repeated here; otherwise the
        // key could belong to another control than the number, and KeyOfContext would drop it.
        AdjustHelpControl(helpControl);
        THelpSystem::ShowContext(context, KeyOfContext(GetHashBase(helpControl), context));
    }
    return context != 0;
}

bool TfrmBase::ShowHelpForForm()
{
    return ShowHelpForWinControl(nullptr);
}

void TfrmBase::keyPressEvent(QKeyEvent* event)
{
    // Only a plain F1 counts; Shift+F1 and the like go on to QDialog. Without a focused control
    // the request is for the form itself.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelpForWinControl(focusWidget());
        // An accepted key event does not travel on to the parent, so an outer form does not answer
        // the same F1 again.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Works depth first: the component may be handled as a whole, else its children are done and then
// the component itself. Overrides of HandleReadOnlyComponent set handled to keep a whole subtree
// out of the general rule.
void TfrmBase::ApplyReadOnly(QObject* component, bool readOnly, const QList<const QMetaObject*>& classes)
{
    bool handled = false;
    HandleReadOnlyComponent(component, readOnly, handled);
    if (handled) {
        return;
    }
    // The loop runs over its own copy of the list, so it stays valid if an override adds children
    // to the component meanwhile.
    const QObjectList children = component->children();
    for (QObject* child : children) {
        ApplyReadOnly(child, readOnly, classes);
    }
    // The form itself is only the root of the walk and is never switched.
    if (component == this) {
        return;
    }
    if (classes.isEmpty()) {
        SetComponentReadOnly(component, readOnly);
        return;
    }
    // With a filter, a component is switched if it is of a listed class or derived from one.
    // Matching two entries only sets the same state twice.
    for (const QMetaObject* cls : classes) {
        if (component->metaObject()->inherits(cls)) {
            SetComponentReadOnly(component, readOnly);
        }
    }
}

// Text and spin controls become read-only, so their content can still be selected and copied; the
// other kinds handled here are disabled. A component that fits no branch, such as a label, stays
// as it is.
void TfrmBase::SetComponentReadOnly(QObject* component, bool readOnly)
{
    if (auto* edit = qobject_cast<QLineEdit*>(component)) {
        // The line edit inside a spin box or an editable combo box follows its owner.
        if (qobject_cast<QAbstractSpinBox*>(edit->parent()) == nullptr
            && qobject_cast<QComboBox*>(edit->parent()) == nullptr) {
            edit->setReadOnly(readOnly);
        }
    } else if (auto* text = qobject_cast<QTextEdit*>(component)) {
        text->setReadOnly(readOnly);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(component)) {
        plain->setReadOnly(readOnly);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(component)) {
        spin->setReadOnly(readOnly);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(component)) {
        view->setEnabled(!readOnly);
    } else if (auto* combo = qobject_cast<QComboBox*>(component)) {
        combo->setEnabled(!readOnly);
    } else if (auto* button = qobject_cast<QAbstractButton*>(component)) {
        button->setEnabled(!readOnly);
    } else if (auto* group = qobject_cast<QGroupBox*>(component); group != nullptr && group->isCheckable()) {
        // Disabling a group box disables everything inside it, so this is done only to checkable
        // groups, whose check box is itself an input.
        group->setEnabled(!readOnly);
    } else if (auto* action = qobject_cast<QAction*>(component)) {
        action->setEnabled(!readOnly);
    }
}

// Keeps a way out of a read-only form: OK disappears and Cancel stays enabled as Close. Setting
// handled matters, because the walk would otherwise reach the frame's buttons and disable Cancel
// and Help like any other button.
void TfrmBase::HandleReadOnlyComponent(QObject* component, bool readOnly, bool& handled)
{
    if (auto* buttons = qobject_cast<TfraButtons*>(component)) {
        buttons->btnOK->setVisible(!readOnly);
        buttons->btnCancel->setEnabled(true);
        buttons->btnCancel->setText(readOnly ? tr("&Close") : tr("&Cancel"));
        handled = true;
    }
}

// Turns the form from a window into a child of parent, which must not be null. The flag is set
// first, so that event handlers run by the reparenting already see an embedded form. A layout the
// parent already has is used as it is.
void TfrmBase::Embed(QWidget* parent)
{
    FEmbedded = true;
    setParent(parent, Qt::Widget);
    if (parent->layout() == nullptr) {
        auto* layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    parent->layout()->addWidget(this);
}

bool TfrmBase::IsEmbedded() const
{
    return FEmbedded;
}

QMessageBox::StandardButton TfrmBase::ShowMessage(const QString& message,
                                                  QMessageBox::Icon type,
                                                  QMessageBox::StandardButtons buttons,
                                                  int context,
                                                  const QString& helpKey,
                                                  QMessageBox::StandardButton defaultButton)
{
    // The callback holds its own copies of context and key, so it does not depend on the caller's
    // strings.
    return TMessageBox::Show(nullptr, type, QString(), message, buttons, defaultButton, nullptr, [context, helpKey] {
        THelpSystem::ShowContext(context, helpKey);
    });
}

QMessageBox::StandardButton TfrmBase::MessageDlg(const QString& message,
                                                 QMessageBox::Icon type,
                                                 QMessageBox::StandardButtons buttons,
                                                 int contextId,
                                                 QMessageBox::StandardButton defaultButton)
{
    // A positive id is used as given; 0 or less asks for the form's own context, as the close
    // question of TfrmBaseDialog does with its 0. In designer mode that brings up the number query
    // before the message.
    const int context = contextId > 0 ? contextId : GetHelpContext(nullptr);
    return ShowMessage(message, type, buttons, context, KeyOfContext(GetHashBase(nullptr), context), defaultButton);
}

QMessageBox::StandardButton TfrmBase::MessageDlg(const QString& message,
                                                 QMessageBox::Icon type,
                                                 QMessageBox::StandardButtons buttons,
                                                 const QMetaObject* formClass,
                                                 const QString& subcontext,
                                                 QMessageBox::StandardButton defaultButton)
{
    // Works from the class alone, so no form object is needed. If the designer entered another
    // number, KeyOfContext drops the key and the topic is found by number.
    const QString key = GetHelpContextHashBase(formClass, subcontext);
    const int context = OfferToHelpDesigner(key, HashString(key));
    return ShowMessage(message, type, buttons, context, KeyOfContext(key, context), defaultButton);
}

// Writes value only when the result is true; Cancel leaves it alone.
bool TfrmBase::InputNumber(const QString& caption, const QString& label, int& value)
{
    QString text = QString::number(value);
    QDialog dialog(this);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(label, &dialog));
    auto* edit = new QLineEdit(text, &dialog);
    edit->setObjectName(QStringLiteral("edtValue"));
    // Digits only, as the input query of a number should be.
    edit->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), edit));
    layout->addWidget(edit);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(box);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // The OK button is not tied to the validator, so an empty field can be accepted. Its
    // conversion fails, and the caller gets false with the old value, as after Cancel.
    bool ok = false;
    const int entered = edit->text().toInt(&ok);
    if (ok) {
        value = entered;
    }
    return ok;
}

// Lays the dialog out by hand, each control placed from the bottom of the one above, so the order
// of these steps matters. It returns true with the text, possibly empty, on OK; otherwise value is
// unchanged.
bool TfrmBase::InputQueryStretch(const QString& caption, const QString& prompt, QString& value)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("InputQueryStretch"));
    dialog.setWindowTitle(caption);
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const QFontMetrics metrics(dialog.font());
    // The widest of caption, prompt and 240 pixels sets the width. At 240 the label and edit are
    // 224 wide, with 8 left at each side, and a prompt that does not fit in that wraps.
    const int clientWidth = std::max({metrics.horizontalAdvance(caption), metrics.horizontalAdvance(prompt), 240});
    auto* label = new QLabel(prompt, &dialog);
    label->setWordWrap(true);
    label->setGeometry(8, 8, clientWidth - 16, label->heightForWidth(clientWidth - 16));
    auto* edit = new QLineEdit(value, &dialog);
    edit->setObjectName(QStringLiteral("edtValue"));
    // An initial value longer than this is cut as well.
    edit->setMaxLength(255);
    edit->setGeometry(8, label->geometry().bottom() + 5, clientWidth - 16, edit->sizeHint().height());
    edit->selectAll();
    auto* ok = new QPushButton(tr("&OK"), &dialog);
    auto* cancel = new QPushButton(tr("&Cancel"), &dialog);
    // QRect's bottom is the last row inside the rectangle: an edit at 28 with height 22 ends at
    // 49, which puts the buttons at 64 and makes the dialog 101 high.
    const int buttonTop = edit->geometry().bottom() + 15;
    // At width 240 OK spans 64 to 144 and Cancel 152 to 232, so the gap and the right margin are
    // both 8.
    ok->setGeometry(clientWidth - 176, buttonTop, 80, 24);
    cancel->setGeometry(clientWidth - 88, buttonTop, 80, 24);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.setFixedSize(clientWidth, buttonTop + 24 + 13);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    }
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    value = edit->text();
    return true;
}

void TfrmBase::SetAddExportMenu(TAddExportMenu handler)
{
    ExportMenuHandler() = std::move(handler);
}

void TfrmBase::showEvent(QShowEvent* event)
{
    // A form can be hidden and shown many times; the flag keeps a grid from getting the export
    // item twice.
    if (!FLoaded) {
        FLoaded = true;
        AddExportMenus();
    }
    QDialog::showEvent(event);
}

void TfrmBase::AddExportMenus()
{
    const auto& handler = ExportMenuHandler();
    if (!handler) {
        return;
    }
    // Grids inside panels or embedded pages are not direct children and are passed over. A grid
    // needs its model by the first show, since this is not run again.
    const auto grids = findChildren<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
    for (QTableView* grid : grids) {
        if (grid->model() != nullptr) {
            handler(grid, tr("Export to Excel"));
        }
    }
}
