// Filling a station from a bank question: its qn header, the question rows of its style, and the items of the
// style turned into station items.
#include <cmath>
#include <limits>

#include <QSqlDatabase>
#include <QtNumeric>

#include "foundation/Rounding.h"
#include "data/twQuery.h"
#include "model/BankTransfer.h"
#include "model/CustomBank.h"
#include "model/CustomBaseQuestion.h"
#include "model/CustomItem.h"
#include "model/Globals.h"
#include "model/ModelFields.h"
#include "model/ModelNames.h"
#include "model/OSCE.h"
#include "model/OSCEItem.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/StationBankTransfer.h"

namespace
{
    // An extended question fits only an extended examination; an essay, for instance, is refused
    // there but fits the four styles listed. The caller has already checked that the question
    // style is in range.
    bool SuitsExamStyle(int questionStyle, TOSCEStyle examStyle)
    {
        if (questionStyle == qsExtended) {
            return examStyle == osExtended;
        }
        return examStyle == osEssay || examStyle == osOSCE || examStyle == osCritical || examStyle == osWritten;
    }

    // "Bank station style (Modified Essay)", the start of both refusals.
    QString StyleInBank(const TGlobals& session, int questionStyle)
    {
        return session.ExamSettings().BankLabel + QLatin1Char(' ') + session.ExamSettings().StationLabel.toLower()
               + QStringLiteral(" style (") + QuestionStyleText(questionStyle) + QLatin1Char(')');
    }

    bool IsPersonType(int person)
    {
        // A person type read from a row becomes an index into the station's lists, so it has to
        // pass here before it is cast.
        return person >= 0 && person < PersonTypeCount;
    }

    // The score and text lists of a response made from a bank item worth r: the examination's response scale,
    // else the station's, else one box for each whole score from 0 to r; none when r is not a whole number.
    void SetConvertedScoreLists(TCustomOSCEResponse& response, const TOSCEStation& station, float r)
    {
        // The station must have an examination here. Scores and texts are taken from the same
        // source, chosen by the score list alone, so a scale is never mixed from two sources.
        const TOSCEScoreDetail& exam = station.OSCE()->ScoreDetail();
        if (!exam.fResponseScore.isEmpty()) {
            response.fScoreList = exam.fResponseScore;
            response.fTextList = exam.fResponseText;
        } else if (!station.ScoreDetail().fResponseScore.isEmpty()) {
            response.fScoreList = station.ScoreDetail().fResponseScore;
            response.fTextList = station.ScoreDetail().fResponseText;
        } else if (std::isfinite(r) && r >= 0 && r == RoundHalfEven(r) && r <= std::numeric_limits<int>::max()) {
            // A worth of 3 gives the four boxes 0, 1, 2 and 3, a worth of 0 the single box 0, and
            // the labels serve as scores and as texts. With 2.5, a negative number or NaN the
            // lists stay as CreateResponse left them.
            QStringList boxes;
            for (int score = 0; score <= static_cast<int>(r); ++score) {
                boxes.append(QString::number(score));
            }
            response.fScoreList = boxes;
            response.fTextList = boxes;
        }
    }

    // A response made from a bank item: a normal response marked once, printed with its score and without text.
    TCustomOSCEResponse& AddConvertedResponse(TCustomOSCEItem& item)
    {
        TCustomOSCEResponse& response = item.AddResponse();
        // Comes before the settings below, so that these hold whatever CreateResponse puts in; it
        // is given the number the response already has.
        response.CreateResponse(response.fResponseNo);
        response.fPrintText = false;
        response.fPrintScore = true;
        response.fPrintFirstOnly = false;
        response.fKind = rtNormal;
        response.fMultiMark = false;
        return response;
    }

    // A new item of the person's list that takes over the person's station text.
    TCustomOSCEItem& AddTextItem(TOSCEStation& station, TPersonType person)
    {
        TCustomOSCEItem& item = station.AddItem(person);
        item.CreateItem(item.fItemNo);
        // This refers to the station's own text, so clearing it below empties the station's copy
        // and the text is not held twice. A second item for the same person would therefore start
        // without text.
        QByteArray& text = station.GetText(person);
        item.fText = text;
        text.clear();
        return item;
    }

    // The station's items and special responses of an OSCE-style question: the bank's copy of its rows.
    void LoadStationItems(TOSCEStation& station, const QSqlDatabase& connection, const QString& bankName)
    {
        // The bank number and version must already be in the station; with the bank name they fill
        // the three placeholders in this order.
        const QVariantList key {bankName, station.fBNBankNumber, station.Header().fVersion};
        const auto items = OpenBankQuery(connection,
                                         {QStringLiteral("SELECT * FROM osceit"),
                                          QStringLiteral("WHERE bank = ? AND qnnumber = ? AND version = ?"),
                                          QStringLiteral("ORDER BY language, itemnumber")},
                                         key);
        for (; !items->Eof(); items->Next()) {
            const int person = items->FieldByName(QStringLiteral("language")).AsInteger();
            if (!IsPersonType(person)) {
                continue;
            }
            // The bank's responses of the item, whatever examination number a row may carry.
            const auto responses = OpenBankQuery(
                connection,
                {QStringLiteral("SELECT * FROM osceresp"),
                 QStringLiteral("WHERE bank = ? AND qnnumber = ? AND version = ?"),
                 QStringLiteral("AND language = ? AND itemnumber = ? ORDER BY responseno")},
                key + QVariantList {person, items->FieldByName(QStringLiteral("itemnumber")).AsInteger()});
            // The station's detail must be loaded by now, as the item takes its copy of it when it
            // is made. Appending in query order keeps each person's items sorted by item number.
            auto item = std::make_unique<TOSCEItem>(station);
            item->LoadFromTables(items.get(), responses.get());
            station.fItems[static_cast<std::size_t>(person)].Append(std::move(item));
        }
        // Special responses belong to the station and not to an item, so they are fetched apart by
        // item number -1, the one AddSpecial gives.
        const auto specials = OpenBankQuery(connection,
                                            {QStringLiteral("SELECT * FROM osceresp"),
                                             QStringLiteral("WHERE bank = ? AND qnnumber = ? AND version = ?"),
                                             QStringLiteral("AND itemnumber = -1 ORDER BY language, responseno")},
                                            key);
        for (; !specials->Eof(); specials->Next()) {
            const int person = specials->FieldByName(QStringLiteral("language")).AsInteger();
            if (IsPersonType(person)) {
                station.fSpecials[static_cast<std::size_t>(person)]
                    .Append(std::make_unique<TOSCEResponse>())
                    .LoadFromFile(specials.get());
            }
        }
    }

    // Essay and patient-management questions: per person type, one item holding the person's text, whose
    // responses are the question's items.
    void ConvertEssayItems(TOSCEStation& station,
                           const QSqlDatabase& connection,
                           const QString& bankName,
                           const QString& itemTable,
                           const TCustomBank& bank)
    {
        const auto rows = OpenBankQuery(connection,
                                        {QStringLiteral("SELECT * FROM ") + itemTable,
                                         QStringLiteral("WHERE bank = ? AND qnnumber = ? AND version = ?"),
                                         QStringLiteral("ORDER BY language, itemnumber")},
                                        {bankName, station.fBNBankNumber, station.Header().fVersion});
        // A new item starts whenever the person changes, which relies on the rows being sorted by
        // language: persons 0, 1, 0 would give person 0 a second item with no text. Starting at -1
        // makes the first valid row create an item, so the pointer is set before it is used. A
        // person without rows gets no item and keeps the text in the station.
        TCustomOSCEItem* item = nullptr;
        int itemPerson = -1;
        for (; !rows->Eof(); rows->Next()) {
            const int person = rows->FieldByName(QStringLiteral("language")).AsInteger();
            if (!IsPersonType(person)) {
                continue;
            }
            if (person != itemPerson) {
                item = &AddTextItem(station, static_cast<TPersonType>(person));
                itemPerson = person;
            }
            TCustomItem essayItem;
            essayItem.PartialLoadFromFile(rows.get(), TCustomItem::LevelAll);
            TCustomOSCEResponse& response = AddConvertedResponse(*item);
            response.fText = essayItem.fText;
            // An item without a score of its own is worth the bank's fCorrectScore: if that is 2
            // and no response scale is set, the boxes are 0, 1 and 2.
            SetConvertedScoreLists(
                response, station, std::isnan(essayItem.fScore) ? bank.Values().fCorrectScore : essayItem.fScore);
        }
    }

    // A short written answer: one item with one response on the sheet of the station's person, the examiner's
    // when the client definition has examiner sheets.
    void ConvertShortAnswer(TOSCEStation& station, const TCustomBank& bank)
    {
        // Settled before the item is added, because fPerson picks both the list that gets the item
        // and the text that moves into it. Without examiner sheets the station's person stays as
        // it was.
        if (station.OSCE()->fClientDef->fExaminerSheet) {
            station.fPerson = ptExaminer;
        }
        // This is the stored value, NaN when not set, rather than MaxScore() with its fallbacks;
        // only the boxes at the end fall back to the bank's maximum.
        const float maxScore = station.StationDetail().ScoreDetail().fMaxScore;
        TCustomOSCEItem& item = station.AddItem(station.fPerson);
        item.CreateItem(item.fItemNo);
        item.fScore = maxScore;
        item.SetMaxScore(maxScore);
        item.SetWeightedScore(station.WeightedScore());
        item.SetPassMark(station.PassMark());
        item.fBonusMarks = station.BonusMarks();
        TCustomOSCEResponse& response = AddConvertedResponse(item);
        QByteArray& text = station.GetText(station.fPerson);
        // Here the text goes into the response, whereas an essay's text goes into the item; the
        // station's own is emptied in the same way.
        response.fText = text;
        text.clear();
        SetConvertedScoreLists(response, station, std::isnan(maxScore) ? bank.ScoreDetail().fMaxScore : maxScore);
    }
} // namespace

// Runs in two stages. Until the header and the bank are loaded nothing in the station is changed,
// so every false return leaves it as it was; after that it is overwritten and the result is true,
// even when the question table has no row for the candidate. The station must have an examination,
// whose style, settings and options are read on the way.
bool LoadStationFromBank(TOSCEStation& station,
                         const QSqlDatabase& connection,
                         const QString& bankName,
                         int qnNumber,
                         int qnVersion)
{
    if (!BankConnected(connection)) {
        return false;
    }
    const auto qn = OpenBankQuery(connection,
                                  {QStringLiteral("SELECT * FROM qn WHERE bank = ? AND number = ? AND version = ?")},
                                  {bankName, qnNumber, qnVersion});
    if (qn->IsEmpty()) {
        return false;
    }
    const int style = qn->FieldByName(QStringLiteral("style")).AsInteger();
    // The style serves further down as an index into the table names, so it has to be in range
    // before it goes on.
    if (style < qsExtended || style > qsPMP) {
        ShowRefusal(StyleInBank(station.OSCE()->Session(), style) + QStringLiteral(" not supported."));
        return false;
    }
    const TOSCEStyle examStyle = station.OSCE()->fStyle;
    if (!SuitsExamStyle(style, examStyle)) {
        ShowRefusal(StyleInBank(station.OSCE()->Session(), style) + QStringLiteral(" not suitable for ")
                    + ExamStyleText(examStyle) + QStringLiteral(" style ")
                    + station.OSCE()->Session().ExamSettings().ExamLabel);
        return false;
    }
    TCustomQuestion header;
    TCustomBank bank;
    if (!header.LoadFromFile(qn.get()) || !bank.LoadFromDatabase(connection, bankName)) {
        return false;
    }

    station.fBNBankName = header.Header().fBankName;
    // The queries below take their keys from the bank number and the version, while the station's
    // own number is kept apart: question 120 in version 2 gives bank number 120, version 2 and
    // station number 0.
    station.fBNBankNumber = header.Header().fNumber;
    station.Header().fVersion = header.Header().fVersion;
    station.SetTitle(header.Header().fTitle);
    station.Header().fSynopsis = header.Header().fSynopsis;
    station.Header().fComments = header.Header().fComments;
    station.Header().fChanger = header.Header().fChanger;
    station.Header().fChangedDate = header.Header().fChangedDate;
    station.Header().fCreator = header.Header().fCreator;
    station.Header().fCreatedDate = header.Header().fCreatedDate;
    station.Header().fSkill = header.Header().fSkill;
    station.Header().fSubject = header.Header().fSubject;
    station.Header().fDocuments = header.Header().fDocuments;
    station.Header().fQnTime = header.Header().fQnTime;
    station.Header().fPersonnel = header.Header().fPersonnel;
    station.Header().fEquipment = header.Header().fEquipment;
    // The caller numbers the station.
    station.Header().fNumber = 0;
    station.fLanguage = 0;
    // The station becomes the bank question: nothing of what it held before stays in its texts and lists.
    station.fText.fill(QByteArray());
    station.fFeedback.clear();
    station.fNegFeedback.clear();
    // The lists must be empty before the conversion also because AddItem numbers by the count: the
    // first new item gets 0.
    for (auto& items : station.fItems) {
        items.Clear();
    }
    for (auto& specials : station.fSpecials) {
        specials.Clear();
    }

    const QString questionTable = QuestionTableNames[static_cast<std::size_t>(style)];
    // There is no filter on the language, so the result holds the rows of every person type and
    // FindQuestion can move between them.
    const auto rows = OpenBankQuery(connection,
                                    {QStringLiteral("SELECT * FROM ") + questionTable,
                                     QStringLiteral("WHERE bank = ? AND qnnumber = ? AND version = ?")},
                                    {bankName, station.fBNBankNumber, station.Header().fVersion});
    TCustomBaseQuestion base;
    base.SetBaseTableName(questionTable);
    if (base.FindQuestion(rows.get(), station.fBNBankNumber, station.Header().fVersion, ptCandidate)
        && base.LoadFromFile(rows.get(), bankName)) {
        station.fText[ptCandidate] = base.fText;
        station.fFeedback = base.fFeedback;
        station.fNegFeedback = base.fNegFeedback;
        station.fItemNumbering = base.fItemNumbering;
        station.fItemSeparator = base.fItemSeparator;
        // The dataset stands on the candidate's row, which supplies the settings; the loop over
        // the other persons moves it, so all settings have to be read before that loop.
        TtwDataset& row = *rows;
        TOSCEStationDetail& detail = station.StationDetail();
        const TOSCEBorderDetail* examBorders = &station.OSCE()->BorderDetail();
        const TOSCEScoreDetail* examScores = &station.OSCE()->ScoreDetail();
        if (style == qsOSCE) {
            const bool inherit = station.OSCE()->Session().Options().InheritStations;
            // Set before the load, so that a NULL in one of these scores stays unset instead of
            // taking the parent's value, whichever parent is chosen.
            detail.ScoreDetail().fNoInherit = TOSCEStation::OwnScores;
            detail.PartialLoadFromFile(&row,
                                       TCustomQuestion::LevelAll,
                                       inherit ? examBorders : &bank.BorderDetail(),
                                       inherit ? examScores : &bank.ScoreDetail());
            // The bank's settings were only read through; the station inherits from its examination.
            detail.BorderDetail().fParent = examBorders;
            detail.ScoreDetail().fParent = examScores;
            if (detail.fStnStyle == ossNone) {
                detail.fStnStyle = ossWritten;
            }
        } else if (style != qsExtended) {
            // A bank keeps its maximum in "incorrect" and its pass mark in "void".
            const float maxScore = static_cast<float>(row.FieldByName(QStringLiteral("maxscore")).AsFloatOrNaN());
            const float passMark = static_cast<float>(row.FieldByName(QStringLiteral("passmark")).AsFloatOrNaN());
            // Only NaN falls back, so a stored 0 is kept. With nothing stored and 10 in the bank
            // the maximum becomes 10.
            detail.ScoreDetail().fMaxScore = std::isnan(maxScore) ? bank.Values().fIncorrectScore : maxScore;
            detail.ScoreDetail().fPassMark = std::isnan(passMark) ? bank.Values().fVoidScore : passMark;
            detail.fStnStyle = style == qsPMP ? ossInteractive : ossWritten;
        }
        if (const TtwField* category = row.FindField(QStringLiteral("category"))) {
            // NULL becomes -1, which keeps it apart from a stored category 0.
            station.fCategory = category->IsNull() ? -1 : category->AsInteger();
        }
        if (const TtwField* marker = row.FindField(QStringLiteral("marker"))) {
            station.fTestQn = ReadFlag(*marker);
        }
    }
    // The other persons' rows give only their text. A fresh object for each keeps one person's
    // values out of the next, and a person without a row is left with the text emptied above.
    for (const TPersonType person : {ptExaminer, ptRolePlayer}) {
        TCustomBaseQuestion other;
        other.SetBaseTableName(questionTable);
        if (other.FindQuestion(rows.get(), station.fBNBankNumber, station.Header().fVersion, person)
            && other.LoadFromFile(rows.get(), bankName)) {
            station.fText[person] = other.fText;
        }
    }

    // The items come last, because the conversions draw on what is filled in by now: the bank
    // number and version, the texts they take over and the scores in the detail.
    switch (style) {
    case qsOSCE:
        LoadStationItems(station, connection, bankName);
        break;
    case qsEssay:
    case qsPMP:
        ConvertEssayItems(station, connection, bankName, ItemTableNames[static_cast<std::size_t>(style)], bank);
        break;
    case qsShortEssay:
        ConvertShortAnswer(station, bank);
        break;
    default:
        // Extended matching brings its texts and settings, no items.
        break;
    }
    return true;
}
