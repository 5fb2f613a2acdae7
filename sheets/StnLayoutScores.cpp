// The layout window's score and border edits of items, responses, specials and grades.
#include <QTextCursor>
#include <QTextDocument>

#include "foundation/NumberFormat.h"
#include "foundation/TwRichText.h"
#include "model/CustomOSCEItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/OSCEResponse.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/SheetArea.h"
#include "model/SheetDef.h"
#include "sheets/StationPrint.h"
#include "sheets/StnLayoutEditing.h"
#include "sheets/StnLayoutPrompts.h"
#include "sheets/StnPrintModel.h"
#include "sheets/StnPrintSettings.h"
#include "sheets/frmOSCEStnPrint.h"

namespace
{
    // A grade's text for its special area: the grade's name right-aligned in the font.
    QByteArray RightAlignedLayoutText(const QString& text, const QFont& font)
    {
        TTwRichText rich;
        QTextCursor cursor(rich.Document());
        QTextBlockFormat block;
        block.setAlignment(Qt::AlignRight);
        // The alignment belongs to the paragraph and the font to the characters, so the paragraph
        // is formatted first and the text then inserted into it.
        cursor.setBlockFormat(block);
        QTextCharFormat character;
        character.setFont(font);
        cursor.insertText(text, character);
        return rich.SaveRtf();
    }
} // namespace

// --- scores and borders ----------------------------------------------------------------------------------------------

bool TStnLayoutEditing::EditResponseScores(const QString& caption, TCustomOSCEResponse& response, TResponseType kind)
{
    const TStnPrintSettings& s = Settings();
    // The dialog edits this local copy, so cancelling leaves the response untouched. The request
    // points at the copy and must not be kept beyond the call.
    TCustomOSCEResponse copy;
    copy.Assign(&response);
    TStnResponseScores request;
    request.Caption = caption;
    request.Response = &copy;
    request.StationDetail = &Detail();
    request.StationItems = &Items();
    request.Special = kind == rtSpecial;
    request.PrePrinted = kind == rtGrade;
    request.StationLabel = s.StationLabel;
    request.ItemLabel = s.ItemLabel;
    request.EnhancedScoring = s.EnhancedScoring;
    // A special or grade never has tick boxes; an item's response has them unless its item says not.
    bool noTickBox = kind != rtNormal;
    // The item is not passed in, so it is found by comparing addresses. Specials and grades stand
    // in the station's own list, match nothing here and keep true.
    for (int k = 0; k < Items().Count(); ++k) {
        for (int m = 0; m < Items()[k].Responses().Count(); ++m) {
            if (&Items()[k].Responses()[m] == &response) {
                noTickBox = Items()[k].fNoTickBox;
            }
        }
    }
    // Measured where the response stands: the copy the dialog edits does not carry its place on the sheet.
    request.CheckLabels =
        [this, noTickBox, first = response.fFirstArea, last = response.fLastArea](TCustomOSCEResponse& edited) {
            // The areas were captured by value when the request was built, so they do not depend
            // on what the dialog does to the copy.
            edited.fFirstArea = first;
            edited.fLastArea = last;
            return Engine().CheckLabels(edited, noTickBox);
        };
    if (!FPrompts.EditResponseScores(request)) {
        return false;
    }
    response.Assign(&copy);
    const TSheetArea* area = State().fCurrentArea;
    // A grade edited on a question area gives the station its grade texts and scores when the
    // station has no texts yet; an existing scale is not overwritten.
    if (area != nullptr && area->fQuestion && area->fAreaKind != akSpecial && response.fKind == rtGrade
        && Detail().ScoreDetail().fGradeText.isEmpty()) {
        Detail().ScoreDetail().fGradeText = response.fTextList;
        Detail().ScoreDetail().fGradeScore = response.fScoreList;
    }
    // The rebuild clears the list in which such a grade stands, so response must not be read after
    // it.
    if (area != nullptr && area->fAreaKind == akSpecial && response.fKind == rtGrade) {
        RebuildSpecialsFromGrades(response);
    }
    RedrawPreview();
    return true;
}

void TStnLayoutEditing::RebuildSpecialsFromGrades(const TCustomOSCEResponse& grade)
{
    // The grade lives in the list that is rebuilt.
    TCustomOSCEResponse model;
    model.Assign(&grade);
    // Only the list of the person being printed is rebuilt.
    auto& specials = Station().fSpecials[FPrinter.Person];
    specials.Clear();
    const TOSCEScoreDetail& scale = Detail().ScoreDetail();
    // Without a sheet definition there are no areas, and the list stays empty after the clear.
    const int areas = Engine().SheetDef() != nullptr ? Engine().SheetDef()->AreaCount().at(akSpecial) : 0;
    // One entry for each grade text, up to the number of special areas on the sheet: 5 texts and 3
    // areas give 3 entries.
    for (int g = 0; g < scale.fGradeText.size() && g < areas; ++g) {
        auto special = std::make_unique<TOSCEResponse>();
        special->Assign(&model);
        // Each entry carries exactly one score and one text. When there are fewer scores than
        // texts, the missing score becomes an empty string, so the two lists keep the same length.
        special->fScoreList = QStringList {g < scale.fGradeScore.size() ? scale.fGradeScore.at(g) : QString()};
        special->fTextList = QStringList {scale.fGradeText.at(g)};
        // The grade's name is written into the text only when the model does not have its
        // print-text flag set; otherwise the text stays empty.
        special->fText =
            model.fPrintText ? QByteArray() : RightAlignedLayoutText(scale.fGradeText.at(g), Settings().DefaultFont);
        specials.Insert(g, std::move(special));
    }
}

void TStnLayoutEditing::EditScores()
{
    const TSheetArea* area = State().fCurrentArea;
    if (area == nullptr) {
        return;
    }
    const TStnPrintSettings& s = Settings();
    // The area is tried as an item first, then as a response, then as a special or grade, and the
    // first match opens its dialog. A question area that no item holds goes on to the responses,
    // as an introduction does.
    if (area->fQuestion && !IsIntroduction(*area, State().fOnStrip)) {
        for (int k = 1; k <= Items().Count(); ++k) {
            TCustomOSCEItem& item = Items()[k - 1];
            if (!Holds(item.fFirstArea, item.fLastArea, item.fPage, *area)) {
                continue;
            }
            // NaN in the item means that the value is inherited, so the dialog is given the
            // examination's default in its place.
            const auto orDefault = [](float value, float fallback) { return qIsNaN(value) ? fallback : value; };
            TStnItemScores scores;
            scores.Caption = s.QuestionLabel + u' ' + ItemNumber(k) + QStringLiteral(" Scores");
            scores.MaxScore = orDefault(item.MaxScore(), s.DefaultQnMaxScore);
            scores.WeightedScore = orDefault(item.WeightedScore(), s.DefaultQnWeightedScore);
            scores.PassMark = orDefault(item.PassMark(), s.DefaultQnPassMark);
            scores.BonusMarks = item.fBonusMarks;
            scores.NoTickBox = item.fNoTickBox;
            scores.LowestScore = item.LowestScore();
            scores.HighestScore = item.HighestScore();
            scores.Topic = item.fTopic;
            scores.GradeTexts = item.fGradeText;
            scores.GradeScores = item.fGradeScore;
            scores.QuestionLabel = s.QuestionLabel;
            scores.TopicLabel = s.TopicLabel;
            scores.StationTickBoxes = StnPrintModel::TickBoxes(Detail(), FPrinter.Person);
            scores.Topics = Engine().Topics;
            if (!FPrompts.EditItemScores(scores)) {
                return;
            }
            // A value equal to the examination's default is kept as inherited, so the item follows the default.
            const auto own = [](float value, float fallback) { return SameFloat(value, fallback) ? qQNaN() : value; };
            // Several items can hold the same area. The dialog was filled from the first of them,
            // but the confirmed values go to all of them, the first included.
            for (int j = 0; j < Items().Count(); ++j) {
                TCustomOSCEItem& holder = Items()[j];
                if (!Holds(holder.fFirstArea, holder.fLastArea, holder.fPage, *area)) {
                    continue;
                }
                // With a default of 10, a confirmed 10 is stored as NaN and a 12 as 12. Bonus
                // marks have no default and are stored as entered.
                holder.SetMaxScore(own(scores.MaxScore, s.DefaultQnMaxScore));
                holder.SetWeightedScore(own(scores.WeightedScore, s.DefaultQnWeightedScore));
                holder.SetPassMark(own(scores.PassMark, s.DefaultQnPassMark));
                holder.fBonusMarks = scores.BonusMarks;
                holder.fNoTickBox = scores.NoTickBox;
                holder.fTopic = scores.Topic;
                holder.fGradeText = scores.GradeTexts;
                holder.fGradeScore = scores.GradeScores;
            }
            RedrawPreview();
            return;
        }
    }
    for (int k = 1; k <= Items().Count(); ++k) {
        TCustomOSCEItem& item = Items()[k - 1];
        for (int m = 1; m <= item.Responses().Count(); ++m) {
            TCustomOSCEResponse& response = item.Responses()[m - 1];
            // The first response holding the area is the one edited; EditResponseScores does the
            // redraw itself when confirmed.
            if (Holds(response.fFirstArea, response.fLastArea, response.fPage, *area)) {
                EditResponseScores(s.QuestionLabel + u' ' + ItemNumber(k) + QStringLiteral(" - ") + s.ItemLabel + u' '
                                       + ResponseNumber(m),
                                   response,
                                   rtNormal);
                return;
            }
        }
    }
    auto& specials = Station().fSpecials[FPrinter.Person];
    for (int i = 0; i < specials.Count(); ++i) {
        TOSCEResponse& special = specials[i];
        // Other kinds in the list are passed over, but they still count in the number shown in the
        // caption.
        if ((special.fKind == rtSpecial || special.fKind == rtGrade)
            && Holds(special.fFirstArea, special.fLastArea, special.fPage, *area)) {
            const QString name =
                special.fKind == rtSpecial ? QStringLiteral("Special Area ") : QStringLiteral("Grade ");
            EditResponseScores(name + QString::number(i + 1), special, special.fKind);
            // The call may have rebuilt this list, so neither special nor the loop may be
            // continued with.
            return;
        }
    }
}

void TStnLayoutEditing::EditBorders()
{
    TStnEditState& state = State();
    const TSheetArea* area = state.fCurrentArea;
    // Borders can be edited on response, special and grade areas; elsewhere the command does
    // nothing.
    if (area == nullptr
        || (area->fAreaKind != akResponse && area->fAreaKind != akSpecial && area->fAreaKind != akGrade)) {
        return;
    }
    const TStnPrintSettings& s = Settings();
    TOSCEBorderDetail& own = Detail().BorderDetail();
    // Decided once and used for both passes: the first collects the present border into the state
    // for the dialog, the second writes the confirmed one back to the same holders.
    const bool introduction = IsIntroduction(*area, state.fOnStrip);
    bool found = false;
    // What a response's border resolves to before the dialog; the write-back compares against it.
    TBorder groupStyle;
    TBorderLine groupLine = blNone;
    TBorderLineWidth groupWidth = blwNone;
    if (introduction) {
        found = true;
        // A default marker is replaced by the actual default, so the dialog shows the border as it
        // applies. Line and width are shown as stored.
        state.fBorderStyle = own.fHeaderBorder.Contains(bsDefault) ? s.DefaultHeaderBorder : own.fHeaderBorder;
        state.fBorderLine = own.fHeaderBorderLine;
        state.fBorderWidth = own.fHeaderBorderWidth;
    } else if (area->fQuestion) {
        for (int k = 0; k < Items().Count(); ++k) {
            TCustomOSCEItem& item = Items()[k];
            // There is no early exit: when several items or responses hold the area, the last one
            // found decides what the dialog shows.
            if (Holds(item.fFirstArea, item.fLastArea, item.fPage, *area)) {
                found = true;
                const TBorder border = StnPrintModel::ItemBorder(item);
                state.fBorderStyle = border == TBorder {bsDefault} ? s.DefaultQuestionBorder : border;
                state.fBorderLine = item.fBorderLine;
                state.fBorderWidth = item.fBorderWidth;
            }
            for (int m = 0; m < item.Responses().Count(); ++m) {
                const TCustomOSCEResponse& response = item.Responses()[m];
                if (Holds(response.fFirstArea, response.fLastArea, response.fPage, *area)) {
                    found = true;
                    // Both the dialog's starting values and the later comparison use this resolved
                    // border, not the response's raw fields, which may hold default markers.
                    Engine().ResolveResponseBorder(item, response, m, groupStyle, groupLine, groupWidth);
                    state.fBorderStyle = groupStyle;
                    state.fBorderLine = groupLine;
                    state.fBorderWidth = groupWidth;
                }
            }
        }
    }
    auto& specials = Station().fSpecials[FPrinter.Person];
    const auto specialHolds = [&](const TOSCEResponse& special) {
        // Specials and grades are matched on page 1 only, and each only with an area of its own
        // kind. Both loops use this test, so those read are also those written.
        return state.fCurrentPage == 1
               && ((special.fKind == rtSpecial && area->fAreaKind == akSpecial)
                   || (special.fKind == rtGrade && area->fAreaKind == akGrade))
               && Holds(special.fFirstArea, special.fLastArea, special.fPage, *area);
    };
    for (int i = 0; i < specials.Count(); ++i) {
        if (specialHolds(specials[i])) {
            found = true;
            state.fBorderStyle = specials[i].fBorderStyle;
            state.fBorderLine = specials[i].fBorderLine;
            state.fBorderWidth = specials[i].fBorderWidth;
        }
    }
    // When nothing holds the area, the dialog is not opened.
    if (!found || !FPrompts.EditBorders(state.fBorderStyle, state.fBorderLine, state.fBorderWidth)) {
        return;
    }
    if (introduction) {
        // A style equal to the default goes back to the marker, so the header keeps following the
        // setting. Line and width have no such step here and are stored as confirmed.
        own.fHeaderBorder = state.fBorderStyle == s.DefaultHeaderBorder ? TBorder {bsDefault} : state.fBorderStyle;
        own.fHeaderBorderLine = state.fBorderLine;
        own.fHeaderBorderWidth = state.fBorderWidth;
    } else if (area->fQuestion) {
        for (int k = 0; k < Items().Count(); ++k) {
            TCustomOSCEItem& item = Items()[k];
            if (Holds(item.fFirstArea, item.fLastArea, item.fPage, *area)) {
                // The same rule as for the header, with the question border as the default.
                item.SetBorderStyle(state.fBorderStyle == s.DefaultQuestionBorder ? TBorder {bsDefault}
                                                                                  : state.fBorderStyle);
                item.fBorderLine = state.fBorderLine;
                item.fBorderWidth = state.fBorderWidth;
            }
            for (int m = 0; m < item.Responses().Count(); ++m) {
                TCustomOSCEResponse& response = item.Responses()[m];
                if (Holds(response.fFirstArea, response.fLastArea, response.fPage, *area)) {
                    // Style, line and width are compared separately. If only the width was
                    // changed, the style and line are stored as default markers and the width as
                    // its new value.
                    response.fBorderStyle = state.fBorderStyle == groupStyle ? TBorder {bsDefault} : state.fBorderStyle;
                    response.fBorderLine = state.fBorderLine == groupLine ? blDefault : state.fBorderLine;
                    response.fBorderWidth = state.fBorderWidth == groupWidth ? blwDefault : state.fBorderWidth;
                }
            }
        }
    }
    for (int i = 0; i < specials.Count(); ++i) {
        if (specialHolds(specials[i])) {
            // Specials and grades take the confirmed values directly, without a default marker.
            specials[i].fBorderStyle = state.fBorderStyle;
            specials[i].fBorderLine = state.fBorderLine;
            specials[i].fBorderWidth = state.fBorderWidth;
        }
    }
    RedrawPreview();
}
