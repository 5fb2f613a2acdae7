#pragma once

#include "foundation/YesNoToAll.h"
#include "foundation/ui/frmBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// A question asked once for many records: Yes, No and optionally Skip, with "Don't ask this question again"
// turning the answer into its "to all" form. With answer texts other than Yes/No/Skip it offers them as choices.
class TfrmYesNoToAll final : public TfrmBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmYesNoToAll)

public:
    explicit TfrmYesNoToAll(QWidget* parent = nullptr);

    TYesNoToAll Execute(const QString& text, TYesNoToAll& result);
    // Gives a "to all" answer kept from an earlier record without asking.
    TYesNoToAll CheckExecute(const QString& text, TYesNoToAll& result);

    QString Text() const;
    void SetText(const QString& text);
    QString YesText() const;
    void SetYesText(const QString& text);
    QString NoText() const;
    void SetNoText(const QString& text);
    QString SkipText() const;
    void SetSkipText(const QString& text);
    TYesNoToAll Result() const;
    void SetResult(TYesNoToAll result);
    QString HelpSubContext() const;
    void SetHelpSubContext(const QString& subContext);
    bool ShowNo() const;
    void SetShowNo(bool value);
    bool ShowSkip() const;
    void SetShowSkip(bool value);

    QString GetHashSuffix(QWidget* control) const override;

    QLabel* lblMessage;
    QGroupBox* rgpYesNo;
    QRadioButton* rbYes;
    QRadioButton* rbNo;
    QRadioButton* rbSkip;
    QCheckBox* chkDontAsk;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QPushButton* btnSkip;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsButtonForm() const;
    void LayoutWindow();
    void Answer(TYesNoToAll answer);

    QString fText;
    QString fYesText = QStringLiteral("Yes");
    QString fNoText = QStringLiteral("No");
    QString fSkipText = QStringLiteral("Skip;");
    TYesNoToAll fResult = ynNone;
    QString fHelpSubContext;
    bool fSkip = false;
    bool fShowNo = true;
};
