#pragma once

#include <memory>

#include <QStringList>

#include "foundation/ui/frmBaseDialog.h"

class TScoreGridControl;
class TTopicList;

namespace Ui
{
    class frmQnScores;
}

// "Scores" of one item: maximum score, bonus marks, weighted score, pass mark, grade scale, learning objective
// and whether the item hides its tick boxes, with the item's lowest and highest score shown. The caller sets the
// values, shows the dialog and reads them back after OK. The grade lists are the dialog's own copies: a grade
// row counts only with both its text and its score.
class TfrmQnScores final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmQnScores)

public:
    explicit TfrmQnScores(QWidget* parent = nullptr);
    ~TfrmQnScores() override;

    float MaxScore() const;
    void SetMaxScore(float value);
    float BonusMarks() const;
    void SetBonusMarks(float value);
    float Weighted() const;
    void SetWeighted(float value);
    float PassMark() const;
    void SetPassMark(float value);
    // Shown only.
    float LowestScore() const;
    void SetLowestScore(float value);
    float HighestScore() const;
    void SetHighestScore(float value);
    // Grade scores with the fixed decimal separator, and their texts; setting copies the entries. A score list
    // shorter than the texts shows the missing scores empty.
    const QStringList& ScoreList() const;
    void SetScoreList(const QStringList& value);
    const QStringList& TextList() const;
    void SetTextList(const QStringList& value);
    // The examination's topics (not owned); without any the learning objective is not offered and Topic stays.
    const TTopicList* Topics() const;
    void SetTopics(const TTopicList* value);
    // A topic number; 0 for none.
    int Topic() const;
    void SetTopic(int value);
    QString TopicLabel() const;
    void SetTopicLabel(const QString& value);
    QString QuestionLabel() const;
    void SetQuestionLabel(const QString& value);
    // The item hides its tick boxes; offered only when the station has tick boxes for this person (StnTickBox).
    bool QnTickBox() const;
    void SetQnTickBox(bool value);
    bool StnTickBox() const;
    void SetStnTickBox(bool value);

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    void Prepare();
    bool CheckScores();

    std::unique_ptr<Ui::frmQnScores> FUi;
    TScoreGridControl* FGrid;
    float fMaxScore = 0;
    float fBonusMarks = 0;
    float fWeighted = 0;
    float fPassMark = 0;
    float fLowestScore = 0;
    float fHighestScore = 0;
    QStringList fScoreList;
    QStringList fTextList;
    const TTopicList* fTopics = nullptr;
    int fTopic = 0;
    QString fTopicLabel;
    QString fQuestionLabel;
    bool fQnTickBox = false;
    bool fStnTickBox = false;
};
