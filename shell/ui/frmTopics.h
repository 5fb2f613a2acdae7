#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"

class QListWidget;
class QPushButton;
class TTopic;
class TTopicList;
class TfraButtons;

// Edits one list of topics of an examination: its learning objectives or its categories. Items and stations refer
// to a topic by its number, so a renamed topic keeps its number and a new one takes the lowest free number. The
// caller fills Topics with a copy of its list (and TopicsTemplate with the template's), and takes Topics back on OK.
class TfrmTopics final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmTopics)

public:
    explicit TfrmTopics(QWidget* parent = nullptr);
    ~TfrmTopics() override;

    // The singular name of what is listed; the caption is its plural.
    QString Title() const;
    void SetTitle(const QString& title);
    // Sorted by name, a repeated name ignored; owns its topics.
    TTopicList& Topics();
    TTopicList& TopicsTemplate();
    // Offers "Defaults"; off for the examination template itself.
    bool UseTemplate() const;
    void SetUseTemplate(bool value);

    // Delete and Rename act on the selected entry, so they are enabled only while there is one.
    void UpdateControls();
    // Replaces the list by the file's names, one a line, numbered in their sorted order, once the list may be
    // cleared. False when the Clear question is refused or the file cannot be read; the list is then kept.
    bool ImportFile(const QString& fileName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ClearClicked();
    void ImportClicked();
    void AddClicked();
    void DeleteClicked();
    void RenameClicked();
    void DefaultsClicked();

    // Asks before emptying a list that has entries; true when the list may be emptied.
    bool MayClear();
    void FillList();
    TTopic* SelectedTopic() const;

    std::unique_ptr<TTopicList> FTopics;
    std::unique_ptr<TTopicList> FTopicsTemplate;
    QString FTitle;
    bool FUseTemplate = false;

    QListWidget* lbxTopics;
    QPushButton* btnClear;
    QPushButton* btnImport;
    QPushButton* btnAdd;
    QPushButton* btnDelete;
    QPushButton* btnRename;
    QPushButton* btnDefaults;
    TfraButtons* fraButtons;
};
