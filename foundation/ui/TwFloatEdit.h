#pragma once

#include <QLineEdit>

// An edit box for a real value shown in a display pattern ("0.##" by default). An empty box, or one holding a
// lone "-", reads as DefaultValue; NaN shows as an empty box.
class TTwFloatEdit final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTwFloatEdit)

public:
    explicit TTwFloatEdit(QWidget* parent = nullptr);

    double Value() const;
    void SetValue(double value);
    double DefaultValue() const;
    void SetDefaultValue(double value);
    QString Format() const;
    void SetFormat(const QString& format);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    double FDefaultValue = 0;
    QString FFormat = QStringLiteral("0.##");
};
