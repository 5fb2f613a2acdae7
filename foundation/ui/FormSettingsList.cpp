/*
 * Keeps one placement per form key and copies the whole set to and from an ini store. The list
 * owns the placements, and its own options overwrite those of a placement whenever a form is
 * loaded or saved. ReadIni and WriteIni must build the section names alike, or stored placements
 * are not found again.
 */
#include "foundation/ui/FormSettingsList.h"

#include "foundation/MemIniFile.h"

TFormSettingsList::TFormSettingsList(const QString& section)
    : FSection(section)
{}

QString TFormSettingsList::Section() const
{
    return FSection;
}

TFormSettingsOptions TFormSettingsList::Options() const
{
    return FOptions;
}

void TFormSettingsList::SetOptions(TFormSettingsOptions options)
{
    FOptions = options;
}

int TFormSettingsList::Count() const
{
    return int(FItems.size());
}

// The list keeps ownership: the pointer is null for an unknown key and dangles after Clear or
// ReadIni.
TFormSettings* TFormSettingsList::Find(const QString& key) const
{
    const auto it = FItems.find(key.toUpper());
    return it == FItems.end() ? nullptr : it->second.second.get();
}

bool TFormSettingsList::LoadForm(const QString& key, QWidget* form) const
{
    TFormSettings* settings = Find(key);
    if (settings == nullptr) {
        return false;
    }
    settings->SetOptions(FOptions);
    settings->AssignTo(form);
    return true;
}

void TFormSettingsList::SaveForm(const QString& key, const QWidget* form)
{
    // operator[] creates an empty slot for a new key. An existing slot keeps its first spelling,
    // so saving "MAINFORM" after "MainForm" still writes the section under "MainForm".
    auto& slot = FItems[key.toUpper()];
    if (!slot.second) {
        slot = {key, std::make_unique<TFormSettings>()};
    }
    slot.second->SetOptions(FOptions);
    slot.second->Assign(form);
}

void TFormSettingsList::ReadIni(const TMemIniFile& ini)
{
    Clear();
    const QStringList keys = ini.ReadSection(FSection);
    for (const QString& key : keys) {
        auto settings = std::make_unique<TFormSettings>();
        settings->SetOptions(FOptions);
        settings->ReadIni(ini, FSection + QLatin1Char('_') + key);
        // Of keys that differ only in case, the one read last replaces the earlier.
        FItems[key.toUpper()] = {key, std::move(settings)};
    }
}

void TFormSettingsList::WriteIni(TMemIniFile& ini) const
{
    for (const auto& [upper, item] : FItems) {
        ini.WriteString(FSection, item.first, QStringLiteral("1"));
        item.second->WriteIni(ini, FSection + QLatin1Char('_') + item.first);
    }
}

void TFormSettingsList::Clear()
{
    FItems.clear();
}
