/*
 * Asks a question that can be answered once or for all later cases, in one of two forms: a row of
 * buttons while the texts are the standard ones, or radio buttons with a single OK when a caller
 * changes them. IsButtonForm makes that choice, and LayoutWindow applies it on each show and on
 * each change while visible. Clicks on the buttons end in Answer, which widens the reply to its
 * "all" value when the check box is set, stores it and closes the window. Execute hands the stored
 * reply to the caller, and CheckExecute skips the window when an earlier reply already covers the
 * case.
 */
#include "foundation/ui/frmYesNoToAll.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmYesNoToAll::TfrmYesNoToAll(QWidget* parent)
    : TfrmBase(parent)
    , lblMessage(new QLabel(tr("Are you sure?"), this))
    , rgpYesNo(new QGroupBox(this))
    , rbYes(new QRadioButton(tr("Yes"), rgpYesNo))
    , rbNo(new QRadioButton(tr("No"), rgpYesNo))
    , rbSkip(new QRadioButton(rgpYesNo))
    , chkDontAsk(new QCheckBox(tr("Don't ask this question again"), this))
    , btnYes(new QPushButton(tr("&Yes"), this))
    , btnNo(new QPushButton(tr("&No"), this))
    , btnSkip(new QPushButton(tr("&Skip"), this))
{
    setObjectName(QStringLiteral("frmYesNoToAll"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setMinimumWidth(300);
    rgpYesNo->setObjectName(QStringLiteral("rgpYesNo"));
    chkDontAsk->setObjectName(QStringLiteral("chkDontAsk"));
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo->setObjectName(QStringLiteral("btnNo"));
    btnSkip->setObjectName(QStringLiteral("btnSkip"));
    btnYes->setDefault(true);
    for (QPushButton* button : {btnYes, btnNo, btnSkip}) {
        // Keeps No and Skip from becoming the default button by taking the focus; Yes gets the
        // property back below.
        button->setAutoDefault(false);
    }
    btnYes->setAutoDefault(true);

    auto* choices = new QVBoxLayout(rgpYesNo);
    choices->addWidget(rbYes);
    choices->addWidget(rbNo);
    choices->addWidget(rbSkip);
    rgpYesNo->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    buttons->addWidget(btnSkip);

    auto* layout = new QVBoxLayout(this);
    // The window follows its contents when LayoutWindow swaps the button row for the radio group,
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 16, 16, 8);
    layout->addWidget(lblMessage);
    layout->addWidget(rgpYesNo);
    auto* check = new QHBoxLayout;
    check->setContentsMargins(16, 0, 0, 0);
    check->addWidget(chkDontAsk);
    layout->addLayout(check);
    layout->addLayout(buttons);

    connect(chkDontAsk, &QCheckBox::toggled, this, [this] { LayoutWindow(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { Answer(ynYes); });
    connect(btnSkip, &QPushButton::clicked, this, [this] { Answer(ynSkip); });
    // This button is No in the button form and OK in the radio form, so its meaning is looked up
    // at the click. With no radio button checked the answer is ynNone.
    connect(btnNo, &QPushButton::clicked, this, [this] {
        if (IsButtonForm()) {
            Answer(ynNo);
        } else if (rbYes->isChecked()) {
            Answer(ynYes);
        } else if (rbNo->isChecked()) {
            // The test of fSkip ignores a Skip choice that is still checked but hidden.
            Answer(ynNo);
        } else if (rbSkip->isChecked() && fSkip) {
            Answer(ynSkip);
        } else {
            Answer(ynNone);
        }
    });
}

// Gives the same answer twice, in result and as the return value. showEvent sets fResult to
// ynNone, so a window dismissed without an answer yields that.
TYesNoToAll TfrmYesNoToAll::Execute(const QString& text, TYesNoToAll& result)
{
    SetText(text);
    exec();
    result = fResult;
    return fResult;
}

// Meant for loops that pass the same variable each time, so it must hold a defined value before
// the first call. If the third of ten questions is answered ynYesToAll, the other seven return it
// without a window; after a plain ynYes the next one asks again.
TYesNoToAll TfrmYesNoToAll::CheckExecute(const QString& text, TYesNoToAll& result)
{
    if (result == ynYesToAll || result == ynNoToAll || result == ynSkipAll) {
        return result;
    }
    return Execute(text, result);
}

void TfrmYesNoToAll::Answer(TYesNoToAll answer)
{
    if (chkDontAsk->isChecked()) {
        switch (answer) {
        case ynYes:
            answer = ynYesToAll;
            break;
        case ynNo:
            answer = ynNoToAll;
            break;
        case ynSkip:
            answer = ynSkipAll;
            break;
        // ynNone has no "all" counterpart and stays as it is.
        default:
            break;
        }
    }
    fResult = answer;
    // Each answer accepts the dialog, No included, so the return code of exec() does not tell them
    // apart; fResult does.
    accept();
}

// All three texts must match, whatever their case. Changing one is enough to switch to the radio
// form, even the Skip text while Skip is not offered.
bool TfrmYesNoToAll::IsButtonForm() const
{
    return fYesText.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0
           && fNoText.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0
           && fSkipText.compare(QLatin1String("Skip;"), Qt::CaseInsensitive) == 0;
}

void TfrmYesNoToAll::LayoutWindow()
{
    lblMessage->setText(fText);
    rbSkip->setText(fSkipText);
    rbSkip->setVisible(fSkip);
    const bool all = chkDontAsk->isChecked();
    if (IsButtonForm()) {
        rgpYesNo->hide();
        btnYes->show();
        btnNo->setVisible(fShowNo);
        btnSkip->setVisible(fSkip);
        btnYes->setText(all ? tr("&Yes to All") : tr("&Yes"));
        btnNo->setText(all ? tr("&No to All") : tr("&No"));
        btnSkip->setText(all ? tr("&Skip All") : tr("&Skip"));
    } else {
        btnYes->hide();
        btnSkip->hide();
        // Shown whatever fShowNo says, because here the button is the OK that confirms the radio
        // choice.
        btnNo->show();
        btnNo->setText(tr("&OK"));
        rbYes->setText(fYesText);
        rbNo->setText(fNoText);
        rgpYesNo->show();
    }
}

void TfrmYesNoToAll::showEvent(QShowEvent* event)
{
    // Cleared before LayoutWindow, so that the captions start as Yes and No, not as their "to All"
    // versions, and a tick from the previous question does not carry over.
    chkDontAsk->setChecked(false);
    LayoutWindow();
    fResult = ynNone;
    TfrmBase::showEvent(event);
}

void TfrmYesNoToAll::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape clicks a button instead of setting a result, so it takes the check box into
        // account like the mouse: with the box set, No becomes ynNoToAll. In the radio form it
        // confirms the checked choice. If Yes is the sole button, the window is rejected and
        // fResult stays ynNone.
        if (!IsButtonForm() || fShowNo) {
            btnNo->click();
        } else if (fSkip) {
            btnSkip->click();
        } else {
            reject();
        }
        event->accept();
        return;
    }
    // Yes is hidden in the radio form, where Enter goes on to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && btnYes->isVisible()) {
        btnYes->click();
        event->accept();
        return;
    }
    TfrmBase::keyPressEvent(event);
}

QString TfrmYesNoToAll::Text() const
{
    return fText;
}

void TfrmYesNoToAll::SetText(const QString& text)
{
    fText = text;
    // A hidden window needs no layout now, since showEvent lays it out from the stored fields; the
    // other setters rely on this too.
    if (isVisible()) {
        LayoutWindow();
    }
}

QString TfrmYesNoToAll::YesText() const
{
    return fYesText;
}

void TfrmYesNoToAll::SetYesText(const QString& text)
{
    fYesText = text;
    if (isVisible()) {
        LayoutWindow();
    }
}

QString TfrmYesNoToAll::NoText() const
{
    return fNoText;
}

void TfrmYesNoToAll::SetNoText(const QString& text)
{
    fNoText = text;
    if (isVisible()) {
        LayoutWindow();
    }
}

QString TfrmYesNoToAll::SkipText() const
{
    return fSkipText;
}

void TfrmYesNoToAll::SetSkipText(const QString& text)
{
    fSkipText = text;
    if (isVisible()) {
        LayoutWindow();
    }
}

TYesNoToAll TfrmYesNoToAll::Result() const
{
    return fResult;
}

// Holds until the next show, when showEvent resets it to ynNone.
void TfrmYesNoToAll::SetResult(TYesNoToAll result)
{
    fResult = result;
}

QString TfrmYesNoToAll::HelpSubContext() const
{
    return fHelpSubContext;
}

void TfrmYesNoToAll::SetHelpSubContext(const QString& subContext)
{
    fHelpSubContext = subContext;
}

bool TfrmYesNoToAll::ShowNo() const
{
    return fShowNo;
}

// Affects the button form alone, where it also decides whether Escape means No.
void TfrmYesNoToAll::SetShowNo(bool value)
{
    fShowNo = value;
    if (isVisible()) {
        LayoutWindow();
    }
}

bool TfrmYesNoToAll::ShowSkip() const
{
    return fSkip;
}

void TfrmYesNoToAll::SetShowSkip(bool value)
{
    fSkip = value;
    if (isVisible()) {
        LayoutWindow();
    }
}

// The caller's sub-context applies to the whole window, so the widget is ignored.
QString TfrmYesNoToAll::GetHashSuffix(QWidget*) const
{
    return fHelpSubContext;
}
