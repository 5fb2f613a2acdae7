#pragma once

#include <map>
#include <memory>

#include <QString>

#include "foundation/ui/FormSettings.h"

// Remembered window placements by form key (the form's class name, compared ignoring case), kept in an ini
// store: section [S] lists the keys with the value "1", section [S_<key>] holds each placement.
class TFormSettingsList final
{
public:
    explicit TFormSettingsList(const QString& section = QString());

    QString Section() const;
    TFormSettingsOptions Options() const;
    void SetOptions(TFormSettingsOptions options);
    int Count() const;

    TFormSettings* Find(const QString& key) const;
    bool LoadForm(const QString& key, QWidget* form) const;
    void SaveForm(const QString& key, const QWidget* form);

    void ReadIni(const TMemIniFile& ini);
    void WriteIni(TMemIniFile& ini) const;
    void Clear();

private:
    QString FSection;
    TFormSettingsOptions FOptions;
    // Keyed by the upper-case form key, holding the key as first written.
    std::map<QString, std::pair<QString, std::unique_ptr<TFormSettings>>> FItems;
};
