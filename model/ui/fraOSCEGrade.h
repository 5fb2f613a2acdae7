#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;
class TScoreGridControl;
class TTwStringGrid;

// The examination's overall grade bands: each row a result and the score from which it is given. A missing
// list shows and reads as none.
class TfraOSCEGrade final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfraOSCEGrade)

public:
    explicit TfraOSCEGrade(QWidget* parent = nullptr);

    QLabel* Label() const;
    TTwStringGrid* Grid() const;

    QStringList* GradeText();
    void SetGradeText(QStringList* list);
    QStringList* GradeScore();
    void SetGradeScore(QStringList* list);

private:
    QLabel* FLabel;
    TTwStringGrid* FGrid;
    TScoreGridControl* FControl;
};
