/*
 * Moves one response between the object's members and the current row of a dataset, and finds rows
 * by a key of varying length. Loading, saving and FindCandRespNo first attach the inner dataset of
 * the table they are given, which RespTable then returns; the static search works on the dataset
 * passed in and touches no object. A row is found first and loaded afterwards, since the search
 * fills no members. The text tests at the end read the marks and need no dataset.
 */
#include "model/CandResp.h"

#include "foundation/Rounding.h"
#include "data/DatasetRoutines.h"
#include "data/twDataset.h"
#include "model/ModelFields.h"

TCandResp::TCandResp(const TExtraFields* extraFields)
{
    if (extraFields != nullptr) {
        fExtraFields.Assign(*extraFields);
    }
}

void TCandResp::Attach(TtwDataset* table)
{
    // Replaces the dataset attached before, also with null, so a failed attach leaves no old
    // dataset behind.
    fRespTable = GetInnerDataset(table);
}

bool TCandResp::LoadFromFile(TtwDataset* table)
{
    Attach(table);
    TtwDataset* row = fRespTable;
    // The members keep their earlier values when there is no dataset.
    if (row == nullptr) {
        return false;
    }
    fExamNo = row->FieldByName(QStringLiteral("examno")).AsInteger();
    fCandRef = row->FieldByName(QStringLiteral("candref")).AsInteger();
    fStationNo = row->FieldByName(QStringLiteral("qnnumber")).AsInteger();
    fPersonType = static_cast<TPersonType>(row->FieldByName(QStringLiteral("sheettype")).AsInteger());
    fExaminerNo = row->FieldByName(QStringLiteral("examinerno")).AsInteger();
    fQuestionNo = row->FieldByName(QStringLiteral("itemnumber")).AsInteger();
    fResponseNo = row->FieldByName(QStringLiteral("responseno")).AsInteger();
    fScanned = row->FieldByName(QStringLiteral("scanned")).AsBoolean();
    fResponses = row->FieldByName(QStringLiteral("responses")).AsString();
    fGrade = ReadFlag(row->FieldByName(QStringLiteral("grade")));
    // A stored 0.33333 becomes 0.3333. Saving writes the score as it stands, so the rounding
    // belongs to reading alone.
    fScore = static_cast<float>(RoundHalfEven(row->FieldByName(QStringLiteral("score")).AsFloat(), 4));
    fText = row->FieldByName(QStringLiteral("text")).AsString();
    fExtraFields.LoadFromFile(*row);
    return true;
}

void TCandResp::SaveToFile(TtwDataset* table)
{
    Attach(table);
    TtwDataset* row = fRespTable;
    if (row == nullptr) {
        return;
    }
    row->FieldByName(QStringLiteral("examno")).SetAsInteger(fExamNo);
    row->FieldByName(QStringLiteral("candref")).SetAsInteger(fCandRef);
    row->FieldByName(QStringLiteral("qnnumber")).SetAsInteger(fStationNo);
    row->FieldByName(QStringLiteral("sheettype")).SetAsInteger(fPersonType);
    row->FieldByName(QStringLiteral("examinerno")).SetAsInteger(fExaminerNo);
    row->FieldByName(QStringLiteral("itemnumber")).SetAsInteger(fQuestionNo);
    row->FieldByName(QStringLiteral("responseno")).SetAsInteger(fResponseNo);
    row->FieldByName(QStringLiteral("scanned")).SetAsBoolean(fScanned);
    row->FieldByName(QStringLiteral("responses")).SetAsString(fResponses);
    WriteFlag(row->FieldByName(QStringLiteral("grade")), fGrade);
    row->FieldByName(QStringLiteral("score")).SetAsFloat(fScore);
    row->FieldByName(QStringLiteral("text")).SetAsString(fText);
    fExtraFields.SaveToFile(*row);
    row->Post();
}

bool TCandResp::FindCandResp(TtwDataset& table,
                             int candRef,
                             int stationNo,
                             int personType,
                             int examinerNo,
                             int questionNo,
                             int responseNo)
{
    // Candidate and station are part of the key whatever their values; the examination number is
    // not, so the match depends on which rows the dataset holds.
    QString fields = QStringLiteral("candref;qnnumber");
    QVariantList values {candRef, stationNo};

    const struct
    {
        const char* Field;
        int Value;
    } optional[] = {
        {"sheettype", personType}, {"examinerno", examinerNo}, {"itemnumber", questionNo}, {"responseno", responseNo}};

    // Names and values must grow in step. Candidate 12, station 3, examiner 2 and -1 for the rest
    // give "candref;qnnumber;examinerno" with 12, 3, 2. Zero is a value to match, not a wildcard.
    for (const auto& key : optional) {
        if (key.Value >= 0) {
            fields += u';' + QString::fromLatin1(key.Field);
            values.append(key.Value);
        }
    }
    return table.Locate(fields, values, loPartialKey);
}

bool TCandResp::FindCandRespNo(TtwDataset* table,
                               int candRef,
                               int stationNo,
                               int personType,
                               int examinerNo,
                               int questionNo,
                               int responseNo)
{
    Attach(table);
    // The null test must come first, as the search takes a reference.
    return fRespTable != nullptr
           && FindCandResp(*fRespTable, candRef, stationNo, personType, examinerNo, questionNo, responseNo);
}

bool TCandResp::IsMissing(const QString& text)
{
    return text.isEmpty() || text.trimmed() == u"<";
}

bool TCandResp::IsMultiple(const QString& text)
{
    return text.trimmed() == u">";
}

bool TCandResp::IsErrorInResponse(const QString& text)
{
    return IsMissing(text) || IsMultiple(text);
}

TtwDataset* TCandResp::RespTable() const
{
    return fRespTable;
}
