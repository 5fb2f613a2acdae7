#pragma once

#include <QFrame>
#include <QStringList>

class QComboBox;
class QLabel;
class TScoreGridControl;
class TTwStringGrid;
class TTwTupleList;

// The response (importance) groups of a station: each row a group's name and its proportion of the station's
// score, and the group new responses join. Only rows with both a name and a proportion are groups: the lists
// read hold those, and the default group counts among those, so that it always names a stored group; a row
// without a proportion is still offered as default but reads as none. Every move of a group's row by Insert or
// Delete is recorded in the change list (the score record's), so that the responses follow their group when
// the station is saved.
class TfraResponseGroup final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfraResponseGroup)

public:
    explicit TfraResponseGroup(QWidget* parent = nullptr);

    QLabel* Label() const;
    TTwStringGrid* Grid() const;

    QStringList* Text();
    // Clears the change list first.
    void SetText(QStringList* list);
    QStringList* Score();
    void SetScore(QStringList* list);
    // The default group from 1; 0 for none.
    int Default();
    void SetDefault(int value);
    TTwTupleList* Changes() const;
    void SetChanges(TTwTupleList* changes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RebuildDefaultList();

    QLabel* FLabel;
    TTwStringGrid* FGrid;
    TScoreGridControl* FControl;
    QComboBox* FDefaultGroup;
};
