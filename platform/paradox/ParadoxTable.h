#pragma once

#include <functional>
#include <memory>

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

// The kinds of a Paradox field.
enum class TParadoxFieldType
{
    pftAlpha,     // text (QString)
    pftDate,      // QDate
    pftShort,     // int
    pftLong,      // int
    pftAutoInc,   // int
    pftCurrency,  // double
    pftNumber,    // double
    pftBcd,       // double
    pftLogical,   // bool
    pftTime,      // QTime
    pftTimestamp, // QDateTime
    pftMemo,      // text (QString), also formatted memos
    pftBlob,      // bytes (QByteArray): binary, OLE and graphic blobs
    pftBytes      // bytes (QByteArray)
};

struct TParadoxField
{
    QString Name;
    TParadoxFieldType Type = TParadoxFieldType::pftAlpha;
    int Size = 0; // bytes in the record
};

// A legacy Paradox table (".db", with its ".mb" memo file when there is one), read row by row and never written.
// Rows come in table order, deleted rows left out; a value is NULL (an invalid QVariant of the field's type
// stays QVariant()) when the field is empty. Text bytes are decoded by the decoder given, because the tables hold
// text in the code page of the computer that wrote them. Errors raise EParadoxError naming the file.
class TParadoxTable final
{
public:
    using TTextDecoder = std::function<QString(QByteArrayView bytes)>;

    // Opens folder/tableName (".db" added when missing; both found without regard to case).
    TParadoxTable(const QString& folder, const QString& tableName, TTextDecoder decoder);
    ~TParadoxTable();
    TParadoxTable(const TParadoxTable&) = delete;
    TParadoxTable& operator=(const TParadoxTable&) = delete;

    // The file of a name in a folder, found without regard to case (an exact match first); empty when missing.
    static QString FindFile(const QString& folder, const QString& fileName);
    // Whether folder/tableName (".db" added when missing) exists, without regard to case.
    static bool Exists(const QString& folder, const QString& tableName);

    QString FileName() const;
    const QList<TParadoxField>& Fields() const;
    // The field of a name, without regard to case; -1 when there is none.
    int FieldIndex(const QString& name) const;
    // The rows that are not deleted.
    int RecordCount() const;

    // Moves to the next row; false after the last. The first call moves to the first row.
    bool Next();
    QVariant Value(int field) const;
    QVariant Value(const QString& name) const;

private:
    class TImpl;
    std::unique_ptr<TImpl> FImpl;
};
