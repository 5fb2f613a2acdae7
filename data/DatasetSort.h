#pragma once

#include <QList>
#include <QString>

class TDatasetFields;
class TDatasetRows;

// The order a dataset shows its rows in, set either as field names ("a;b", each ascending) or as a sort text
// ("a ASC, b DESC"): the two texts describe one order. Without fields the rows keep the order the statement gave.
class TDatasetSort final
{
public:
    QString IndexFieldNames() const;
    void SetIndexFieldNames(const QString& fields);
    QString Text() const;
    void SetText(const QString& sort);
    bool IsEmpty() const;

    // Orders the rows, texts as names are ordered (CompareDatasetValues), equal ones keeping the order they had;
    // raises for a field the dataset lacks.
    void Apply(TDatasetRows& rows, const TDatasetFields& fields) const;

private:
    struct TSortSpec
    {
        QString Name;
        bool Descending = false;
    };

    QList<TSortSpec> FSpecs;
};
