/*
 * Builds a dataset's field objects from a statement's columns and finds them by name. Build puts
 * data fields before calculated ones and fills two name tables, one by exact spelling and one
 * ignoring case. Find first tries the field that followed the last one found, then falls back to
 * those tables. Calculated fields, hidden flags and titles are stored by name apart from the field
 * objects, so rebuilding leaves them alone.
 */
#include "data/DatasetFields.h"

#include <algorithm>

#include <QSet>
#include <QSqlField>
#include <QSqlRecord>

#include "foundation/Exceptions.h"

void TDatasetFields::Build(TtwDataset& owner, const QSqlRecord& record, const QString& skip)
{
    struct TFieldDef
    {
        QString Name;
        QMetaType::Type Type;
        TtwField::TFieldKind Kind;
    };

    QList<TFieldDef> defs;
    QSet<QString> names;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField column = record.field(i);
        if (!skip.isEmpty() && column.name() == skip) {
            continue;
        }
        defs.append({column.name(), QMetaType::Type(column.metaType().id()), TtwField::fkData});
        names.insert(column.name().toLower());
    }
    const int dataCount = int(defs.size());
    for (const auto& [name, type] : std::as_const(FCalculated)) {
        // A column wins over a calculated field of the same name in any case: with a column Total,
        // a calculated total is left out.
        if (!names.contains(name.toLower())) {
            defs.append({name, type, TtwField::fkCalculated});
            names.insert(name.toLower());
        }
    }
    // Position, spelling and kind must all agree. One difference replaces every field object, and
    // pointers to the old ones become invalid.
    bool same = defs.size() == qsizetype(FFields.size());
    for (qsizetype i = 0; same && i < defs.size(); ++i) {
        same = FFields[size_t(i)]->FieldName() == defs.at(i).Name && FFields[size_t(i)]->FieldKind() == defs.at(i).Kind;
    }
    if (!same) {
        FFields.clear();
        FNames.clear();
        FIndex.clear();
        FIndexAnyCase.clear();
        for (const TFieldDef& def : std::as_const(defs)) {
            const int index = int(FFields.size());
            FFields.push_back(std::make_unique<TtwField>(owner, index, def.Name, def.Type, def.Kind));
            FNames << def.Name;
            // With duplicate names the last column wins: for id, name, id the name id leads to
            // index 2.
            FIndex.insert(def.Name, index);
            FIndexAnyCase.insert(TCaseInsensitiveName {def.Name}, index);
        }
        // The remembered order holds indexes into the old list, so it must start afresh at the new
        // size.
        FFoundNext.assign(FFields.size(), -1);
        FFoundLast = -1;
    }
    FDataCount = dataCount;
}

int TDatasetFields::Count() const
{
    return int(FFields.size());
}

int TDatasetFields::DataCount() const
{
    return FDataCount;
}

TtwField& TDatasetFields::At(int index) const
{
    return *FFields[size_t(index)];
}

// Reading A, B, A, B shows the learning: the first three finds use the tables and record that B
// follows A and A follows B, so the fourth needs one comparison. Find is const but updates this
// shared state, so concurrent finds need a lock.
template <typename TName> int TDatasetFields::Guessed(TName name) const
{
    if (FFoundLast < 0) {
        return -1;
    }
    const int next = FFoundNext[size_t(FFoundLast)];
    if (next < 0 || FNames.at(next) != name) {
        return -1;
    }
    FFoundLast = next;
    return next;
}

int TDatasetFields::LookedUp(const QString& name) const
{
    const auto exact = FIndex.constFind(name);
    const int index = exact != FIndex.constEnd() ? exact.value() : FIndexAnyCase.value(TCaseInsensitiveName {name}, -1);
    if (index < 0) {
        // A miss leaves the remembered position as it was, so the next find still continues from
        // the last field found.
        return -1;
    }
    if (FFoundLast >= 0) {
        FFoundNext[size_t(FFoundLast)] = index;
    }
    FFoundLast = index;
    return index;
}

TtwField* TDatasetFields::Found(int index) const
{
    return index < 0 ? nullptr : FFields[size_t(index)].get();
}

TtwField* TDatasetFields::Find(const QString& name) const
{
    const int guessed = Guessed(name);
    return Found(guessed >= 0 ? guessed : LookedUp(name));
}

TtwField* TDatasetFields::Find(QLatin1String name) const
{
    const int guessed = Guessed(name);
    return Found(guessed >= 0 ? guessed : LookedUp(QString(name)));
}

TtwField& TDatasetFields::ByName(const QString& name) const
{
    TtwField* field = Find(name);
    if (field == nullptr) {
        throw EDatabaseError(QStringLiteral("Field '%1' not found.").arg(name));
    }
    return *field;
}

TtwField& TDatasetFields::ByName(QLatin1String name) const
{
    TtwField* field = Find(name);
    // On a miss the QString overload searches again and raises the error, keeping the message in
    // one place.
    return field != nullptr ? *field : ByName(QString(name));
}

int TDatasetFields::IndexOf(const QString& name) const
{
    // Unlike Find, this gives an exact spelling no preference and leaves the remembered position
    // untouched.
    return FIndexAnyCase.value(TCaseInsensitiveName {name}, -1);
}

QStringList TDatasetFields::Names() const
{
    QStringList names;
    for (const auto& field : FFields) {
        names << field->FieldName();
    }
    return names;
}

void TDatasetFields::AddCalculated(const QString& name, QMetaType::Type type)
{
    // A name already listed keeps its first type. The field itself appears at the next Build.
    if (!HasCalculated(name)) {
        FCalculated.append({name, type});
    }
}

void TDatasetFields::RemoveCalculated(const QString& name)
{
    FCalculated.removeIf([&](const auto& field) { return field.first.compare(name, Qt::CaseInsensitive) == 0; });
}

bool TDatasetFields::HasCalculated(const QString& name) const
{
    return std::any_of(FCalculated.cbegin(), FCalculated.cend(), [&](const auto& field) {
        return field.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool TDatasetFields::Visible(const QString& name) const
{
    // A name that was never set counts as visible.
    return !FHidden.value(name.toLower(), false);
}

void TDatasetFields::SetVisible(const QString& name, bool visible)
{
    FHidden.insert(name.toLower(), !visible);
}

QString TDatasetFields::DisplayLabel(const QString& name) const
{
    // Without a title, the name comes back as the caller spelled it.
    return FDisplayLabels.value(name.toLower(), name);
}

void TDatasetFields::SetDisplayLabel(const QString& name, const QString& label)
{
    FDisplayLabels.insert(name.toLower(), label);
}
