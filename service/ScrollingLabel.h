#pragma once

#include <QTimer>
#include <QWidget>

// Credits text that scrolls upwards one pixel per tick and re-enters from the bottom after a gap of its own height.
class TScrollingLabel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TScrollingLabel)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int Offset READ Offset WRITE SetOffset)

public:
    explicit TScrollingLabel(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    // The height of the whole text; 0 measures it (again whenever the text changes). A non-zero height restarts
    // the scroll at the label's height.
    void SetTextHeight(int height);
    int TextHeight() const;
    // Milliseconds per one-pixel step; 0 or less stops scrolling at offset 0.
    void SetDelay(int delay);
    int Offset() const;
    void SetOffset(int offset);
    void SetTextColor(const QColor& color);

    // One step: up by one pixel, restarting at the label's height once the text has left the top.
    void Tick();

signals:
    void Ticked();
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Measure();

    QString FText;
    int FGivenTextHeight = 0;
    int FTextHeight = 0;
    int FOffset = 0;
    QColor FTextColor = Qt::white;
    QTimer FTimer;
};
