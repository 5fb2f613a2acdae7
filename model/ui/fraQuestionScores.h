#pragma once

#include <QFrame>

class QLineEdit;

// The defaults for the items of a station or examination: maximum score, weighted score and pass mark. A value
// shows with up to four decimals, NaN as "0"; a box that holds no number reads as the value's own default
// (maximum 0, weight 100, pass mark 0).
class TfraQuestionScores final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfraQuestionScores)

public:
    explicit TfraQuestionScores(QWidget* parent = nullptr);

    float MaxScore() const;
    void SetMaxScore(float value);
    float WeightedScore() const;
    void SetWeightedScore(float value);
    float PassMark() const;
    void SetPassMark(float value);

private:
    QLineEdit* FMaxScore;
    QLineEdit* FWeightedScore;
    QLineEdit* FPassMark;
};
