#pragma once

#include <span>
#include <type_traits>
#include <utility>
#include <variant>

#include <QString>

#include "foundation/MemIniFile.h"

// One stored setting of a settings class: the section and key it is kept under, the value it takes when the key is
// not stored, and the member that holds it. A class lists its settings in one table of these and reads and writes
// them in a loop; settings with a rule of their own (a conversion, a condition) stay beside the loop.
enum class TSettingRule
{
    srPlain,
    // Not written while empty (0 for a number), so that the next read falls back to the template or the default.
    srOmitEmpty,
    // As srOmitEmpty, and a stored empty text leaves the member as it is.
    srNeverEmpty
};

template <typename Owner> struct TSettingKey
{
    using TDefault = std::variant<bool, int, double, const char*>;

    const char* Section;
    const char* Key;
    TDefault Default;
    TSettingRule Rule;
    void (*ReadInto)(const TMemIniFile& ini, const TSettingKey& key, Owner& owner);
    void (*WriteFrom)(TMemIniFile& ini, const TSettingKey& key, const Owner& owner);

    void Read(const TMemIniFile& ini, Owner& owner) const
    {
        ReadInto(ini, *this, owner);
    }

    void Write(TMemIniFile& ini, const Owner& owner) const
    {
        WriteFrom(ini, *this, owner);
    }
};

namespace SettingKeysDetail
{
    template <typename Member> struct TMemberOf;

    template <typename O, typename V> struct TMemberOf<V O::*>
    {
        using Owner = O;
        using Value = V;
    };

    template <typename Value>
    using TStoredAs =
        std::conditional_t<std::is_same_v<Value, bool>,
                           bool,
                           std::conditional_t<std::is_same_v<Value, float> || std::is_same_v<Value, double>,
                                              double,
                                              std::conditional_t<std::is_same_v<Value, QString>, const char*, int>>>;

    template <auto Member>
    void Read(const TMemIniFile& ini,
              const TSettingKey<typename TMemberOf<decltype(Member)>::Owner>& key,
              typename TMemberOf<decltype(Member)>::Owner& owner)
    {
        using Value = typename TMemberOf<decltype(Member)>::Value;
        const QString section = QString::fromLatin1(key.Section);
        const QString name = QString::fromLatin1(key.Key);
        const auto fallback = std::get<TStoredAs<Value>>(key.Default);
        if constexpr (std::is_same_v<Value, bool>) {
            owner.*Member = ini.ReadBool(section, name, fallback);
        } else if constexpr (std::is_same_v<Value, QString>) {
            QString text = ini.ReadString(section, name, QString::fromLatin1(fallback));
            if (!text.isEmpty() || key.Rule != TSettingRule::srNeverEmpty) {
                owner.*Member = std::move(text);
            }
        } else if constexpr (std::is_floating_point_v<Value>) {
            owner.*Member = static_cast<Value>(ini.ReadFloat(section, name, fallback));
        } else {
            owner.*Member = static_cast<Value>(ini.ReadInteger(section, name, fallback));
        }
    }

    template <auto Member>
    void Write(TMemIniFile& ini,
               const TSettingKey<typename TMemberOf<decltype(Member)>::Owner>& key,
               const typename TMemberOf<decltype(Member)>::Owner& owner)
    {
        using Value = typename TMemberOf<decltype(Member)>::Value;
        if (key.Rule != TSettingRule::srPlain && owner.*Member == Value {}) {
            return;
        }
        const QString section = QString::fromLatin1(key.Section);
        const QString name = QString::fromLatin1(key.Key);
        if constexpr (std::is_same_v<Value, bool>) {
            ini.WriteBool(section, name, owner.*Member);
        } else if constexpr (std::is_same_v<Value, QString>) {
            ini.WriteString(section, name, owner.*Member);
        } else if constexpr (std::is_floating_point_v<Value>) {
            ini.WriteFloat(section, name, owner.*Member);
        } else {
            ini.WriteInteger(section, name, static_cast<int>(owner.*Member));
        }
    }
} // namespace SettingKeysDetail

// The row of a table: Setting<&TOwner::Member>("Section", "Key", default). Enumerations are stored as integers,
// floats through the store's number format, texts with a default given as Latin-1 text.
template <auto Member>
TSettingKey<typename SettingKeysDetail::TMemberOf<decltype(Member)>::Owner>
Setting(const char* section,
        const char* key,
        SettingKeysDetail::TStoredAs<typename SettingKeysDetail::TMemberOf<decltype(Member)>::Value> fallback,
        TSettingRule rule = TSettingRule::srPlain)
{
    return {section, key, fallback, rule, &SettingKeysDetail::Read<Member>, &SettingKeysDetail::Write<Member>};
}

// Reads or writes every setting of a table, in its order.
template <typename Owner>
void ReadSettings(const TMemIniFile& ini, std::span<const TSettingKey<Owner>> keys, Owner& owner)
{
    for (const TSettingKey<Owner>& key : keys) {
        key.Read(ini, owner);
    }
}

template <typename Owner>
void WriteSettings(TMemIniFile& ini, std::span<const TSettingKey<Owner>> keys, const Owner& owner)
{
    for (const TSettingKey<Owner>& key : keys) {
        key.Write(ini, owner);
    }
}
