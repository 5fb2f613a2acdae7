#pragma once

#include <array>

#include <QWidget>

class QLabel;

// The main window's status bar: three panels sharing the bar's width 50 %, 15 % and 35 %. A text set on a panel
// is painted at once, so that it shows during long work that pumps no messages.
class TStatusPanels final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TStatusPanels)

public:
    static constexpr int PanelCount = 3;

    explicit TStatusPanels(QWidget* parent = nullptr);

    // The widths of the panels for a bar of the given width, each rounded to the nearest integer.
    static std::array<int, PanelCount> PanelWidths(int barWidth);

    QString Text(int panel) const;
    void SetText(int panel, const QString& text);
    QLabel* Panel(int panel) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<QLabel*, PanelCount> FPanels {};
};
