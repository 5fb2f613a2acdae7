#pragma once

#include <memory>
#include <vector>

#include <QHash>
#include <QLatin1String>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

#include "foundation/CaseInsensitiveName.h"
#include "data/twField.h"

class QSqlRecord;

// The fields of a dataset: one per column of its statement, then its calculated fields, found by name. What is said
// about fields by name (which are calculated, which grids hide, their titles) is kept while the fields are made
// again for each statement, also before the first.
class TDatasetFields final
{
public:
    TDatasetFields() = default;
    TDatasetFields(const TDatasetFields&) = delete;
    TDatasetFields& operator=(const TDatasetFields&) = delete;

    // Makes the fields for the record's columns (all but the one named skip), then for the calculated fields the
    // record lacks. The same columns as before keep their field objects, so that a field held across a refresh or
    // a reopen stays valid.
    void Build(TtwDataset& owner, const QSqlRecord& record, const QString& skip);

    int Count() const;
    // The fields of the statement's columns, which come first.
    int DataCount() const;
    TtwField& At(int index) const;
    // Names compare as spelled first (how the program asks), then ignoring case. A row is read or written field after
    // field in the same order row after row: the field asked after the one found last time is tried first, by one
    // comparison instead of a look-up in the tables of names.
    TtwField* Find(const QString& name) const;
    TtwField* Find(QLatin1String name) const;
    // Raises EDatabaseError "Field 'x' not found".
    TtwField& ByName(const QString& name) const;
    TtwField& ByName(QLatin1String name) const;
    // The field of a column named ignoring case, or -1.
    int IndexOf(const QString& name) const;
    QStringList Names() const;

    void AddCalculated(const QString& name, QMetaType::Type type);
    void RemoveCalculated(const QString& name);
    bool HasCalculated(const QString& name) const;

    bool Visible(const QString& name) const;
    void SetVisible(const QString& name, bool visible);
    QString DisplayLabel(const QString& name) const;
    void SetDisplayLabel(const QString& name, const QString& label);

private:
    // The field asked after the one found last, when its name is the one given as spelled; else -1.
    template <typename TName> int Guessed(TName name) const;
    // The field of a name as spelled, else ignoring case, else -1; remembered as the one found last.
    int LookedUp(const QString& name) const;
    TtwField* Found(int index) const;

    std::vector<std::unique_ptr<TtwField>> FFields;
    QStringList FNames;
    QHash<QString, int> FIndex;
    QHash<TCaseInsensitiveName, int> FIndexAnyCase;
    int FDataCount = 0;
    // For each field, the field found after it last time (-1: none yet), and the field found last.
    mutable std::vector<int> FFoundNext;
    mutable int FFoundLast = -1;

    QList<QPair<QString, QMetaType::Type>> FCalculated;
    QHash<QString, bool> FHidden;           // lower-case name to "hidden"
    QHash<QString, QString> FDisplayLabels; // lower-case name to title
};
