#pragma once

#include "data/twDataset.h"

// A dataset over one table of the database, in the table's natural (key) order, with an optional filter
// that the database applies. Rows are written back by the table's primary key, or by the hidden row
// identity of a table without one.
class TtwTable : public TtwDataset
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TtwTable)

public:
    enum TCommandType
    {
        cmdTableDirect, // the whole table: CommandText is "[name]"
        cmdText         // a filtered select: CommandText is select * from "name" where <filter>
    };

    explicit TtwTable(TDatasetType type = dtADO, QObject* parent = nullptr);

    // The table's name; "[name]" and "[dbo].[name]" name the same table. For the SQL database a name that
    // begins with a digit (a legacy per-examination table such as 12osce) raises "Exam table detected: ".
    QString TableName() const;
    virtual void SetTableName(const QString& name);

    // The statement in its textual form, for display, comparison and the callers that build their own
    // WHERE clauses; what runs binds every value of the filter as a parameter instead.
    TCommandType CommandType() const;
    QString CommandText() const;

    // Deletes the rows this table shows: every row without a filter, only the filter's rows with one.
    void EmptyTable();

protected:
    TStatement SelectStatement() override;
    QString UpdateTableName() const override;
    QString LegacyTableFile() const override;
    bool SelectsWholeTable() const override;

    // The condition with bound values for the filter in force, or an empty statement.
    TStatement FilterCondition();

private:
    QString FTableName;
};
