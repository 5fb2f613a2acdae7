#pragma once

#include <QFrame>

#include "model/ModelDefs.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QRadioButton;

// How the response boxes of an item are bordered (all boxed together, each boxed, none, underlined), with the
// width and style of the line. A value the frame does not offer (an inherited one) shows as none boxed, Thin
// and Continuous.
class TfraResponseBox final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfraResponseBox)

public:
    explicit TfraResponseBox(QWidget* parent = nullptr);

    QLabel* Label() const;

    TResponseBorderStyle Border() const;
    void SetBorder(TResponseBorderStyle value);
    TBorderLine BorderLine() const;
    void SetBorderLine(TBorderLine value);
    TBorderLineWidth BorderWidth() const;
    void SetBorderWidth(TBorderLineWidth value);

private:
    QRadioButton* NewChoice(const char* name, const QString& caption, TResponseBorderStyle style);
    QAbstractButton* NewLineButton(QButtonGroup* group, const char* name, const QString& caption, int value);

    QLabel* FLabel;
    QRadioButton* FBoxAll = nullptr;
    QRadioButton* FBoxEach = nullptr;
    QRadioButton* FBoxNone = nullptr;
    QRadioButton* FUnderlined = nullptr;
    QButtonGroup* FWidths;
    QButtonGroup* FLines;
};
