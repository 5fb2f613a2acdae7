#pragma once

#include <QFlags>
#include <QRect>

class QWidget;
class TMemIniFile;

enum TFormSettingsOption
{
    fsoForcePosition = 0x1,
    fsoForceSize = 0x2,
};
Q_DECLARE_FLAGS(TFormSettingsOptions, TFormSettingsOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFormSettingsOptions)

// The remembered placement of one window: its bounds in screen pixels (Left, Top, Right, Bottom) and its
// window state (0 normal, 1 minimised, 2 maximised).
class TFormSettings final
{
public:
    QRect Bounds() const;
    int WindowState() const;
    TFormSettingsOptions Options() const;
    void SetOptions(TFormSettingsOptions options);

    void Assign(const QWidget* form);
    void Assign(const TFormSettings& source);
    // Puts the form where it was; a position on no screen centres it on the primary screen.
    void AssignTo(QWidget* form) const;

    void ReadIni(const TMemIniFile& ini, const QString& section);
    void WriteIni(TMemIniFile& ini, const QString& section) const;

private:
    int FLeft = 0;
    int FTop = 0;
    int FRight = 0;
    int FBottom = 0;
    int FWindowState = 0;
    TFormSettingsOptions FOptions;
};
