/*
 * Puts up the modal dialogs through which a layout edit asks for its values, all over the one
 * window given at construction. The methods that edit in-out arguments share a pattern: fill a
 * dialog from them, run it, and write back only once it was accepted. A false result therefore
 * means that the caller's values are untouched. EditResponseScores takes a const request instead
 * and reports only whether its dialog was accepted.
 */
#include "sheets/ui/StnLayoutDialogs.h"

#include <QDialogButtonBox>
#include <QTextCursor>

#include "foundation/PictureSizePolicy.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwCustomRichEdit.h"
#include "foundation/ui/TwRichEditDialog.h"
#include "foundation/ui/frmBase.h"
#include "model/ui/frmQnBorder.h"
#include "model/ui/frmQnScores.h"
#include "model/ui/frmRespScores.h"

TStnLayoutDialogs::TStnLayoutDialogs(TfrmBase& window)
    : FWindow(window)
{}

// The text is RTF in both directions. It is replaced only at the very end, so a cancelled edit
// keeps the old bytes.
bool TStnLayoutDialogs::EditText(const QString& caption, QByteArray& text, const QFont& font)
{
    TTwRichEditDialog dialog(&FWindow);
    if (!caption.isEmpty()) {
        dialog.setWindowTitle(caption);
    }
    dialog.AddInsertPicture();
    dialog.setMinimumSize(640, 440);
    dialog.ButtonBar()->setVisible(true);
    TTwCustomRichEdit* editor = dialog.Editor();
    // Font and alignment come before LoadRtf: they are the starting format for an empty text and
    // are not laid over the formatting that loaded RTF brings with it.
    editor->document()->setDefaultFont(font);
    editor->setCurrentFont(font);
    editor->setAlignment(Qt::AlignLeft);
    if (!text.isEmpty()) {
        editor->LoadRtf(text);
    }
    // The editor opens with nothing selected, so that a first key press does not replace the text.
    QTextCursor cursor = editor->textCursor();
    cursor.clearSelection();
    editor->setTextCursor(cursor);
    // The picture check runs only for an accepted dialog, because || stops at the first true
    // operand. A text that fails it is dropped with the same false as a cancel, so a caller cannot
    // tell the two apart.
    if (dialog.exec() != QDialog::Accepted || !CheckRichEditPictureSize(PictureSizePolicy, *editor, caption)) {
        return false;
    }
    text = editor->SaveRtf();
    return true;
}

bool TStnLayoutDialogs::InputNumber(const QString& caption, const QString& prompt, int& value)
{
    return FWindow.InputNumber(caption, prompt, value);
}

void TStnLayoutDialogs::Warning(const QString& text)
{
    TMessageBox::Warning(&FWindow, text);
}

bool TStnLayoutDialogs::EditBorders(TBorder& style, TBorderLine& line, TBorderLineWidth& width)
{
    TfrmQnBorder dialog(&FWindow);
    dialog.SetBorderStyle(style);
    dialog.SetBorderLine(line);
    dialog.SetBorderWidth(width);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    style = dialog.BorderStyle();
    line = dialog.BorderLine();
    width = dialog.BorderWidth();
    return true;
}

bool TStnLayoutDialogs::EditItemScores(TStnItemScores& scores)
{
    TfrmQnScores dialog(&FWindow);
    dialog.setWindowTitle(scores.Caption);
    dialog.SetMaxScore(scores.MaxScore);
    dialog.SetWeighted(scores.WeightedScore);
    dialog.SetPassMark(scores.PassMark);
    dialog.SetBonusMarks(scores.BonusMarks);
    dialog.SetQnTickBox(scores.NoTickBox);
    dialog.SetStnTickBox(scores.StationTickBoxes);
    dialog.SetLowestScore(scores.LowestScore);
    dialog.SetHighestScore(scores.HighestScore);
    dialog.SetTopics(scores.Topics);
    dialog.SetTopic(scores.Topic);
    dialog.SetTopicLabel(scores.TopicLabel);
    dialog.SetQuestionLabel(scores.QuestionLabel);
    dialog.SetTextList(scores.GradeTexts);
    dialog.SetScoreList(scores.GradeScores);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Only the fields that the user may change come back. The caption, StationTickBoxes, the
    // lowest and highest score, the topic list and both labels only feed the dialog and keep the
    // caller's values.
    scores.MaxScore = dialog.MaxScore();
    scores.WeightedScore = dialog.Weighted();
    scores.PassMark = dialog.PassMark();
    scores.BonusMarks = dialog.BonusMarks();
    scores.NoTickBox = dialog.QnTickBox();
    scores.Topic = dialog.Topic();
    scores.GradeTexts = dialog.TextList();
    scores.GradeScores = dialog.ScoreList();
    return true;
}

bool TStnLayoutDialogs::EditResponseScores(const TStnResponseScores& request)
{
    TfrmRespScores dialog(&FWindow);
    dialog.setWindowTitle(request.Caption);
    dialog.SetResponse(request.Response);
    dialog.SetStationDetail(request.StationDetail);
    dialog.SetStationItems(request.StationItems);
    dialog.SetSpecial(request.Special);
    dialog.SetPrePrinted(request.PrePrinted);
    dialog.SetStationLabel(request.StationLabel);
    dialog.SetItemLabel(request.ItemLabel);
    dialog.SetEnhancedScoring(request.EnhancedScoring);
    dialog.SetLabelCheck(request.CheckLabels);
    return dialog.exec() == QDialog::Accepted;
}
