/*
 * Shows a tree of examination styles and turns the current node into the filter of the shared
 * examination dataset. Showing the window rebuilds the tree with its signals blocked, then makes
 * the root current, which runs the selection handler and sets the filter for the whole list. The
 * handler builds the filter anew from the node each time, so nothing of an earlier choice stays in
 * it.
 */
#include "shell/ui/frmStyleChild.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/dmOSCEData.h"
#include "data/twTable.h"
#include "model/ClientDefs.h"
#include "model/Globals.h"
#include "model/ModelNames.h"
#include "shell/ExamListRules.h"

TfrmStyleChild::TfrmStyleChild(QWidget* parent)
    : TfrmBaseChild(parent)
    , tvStyles(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frmStyleChild"));
    setWindowTitle(QStringLiteral("Styles"));
    tvStyles->setObjectName(QStringLiteral("tvStyles"));
    tvStyles->setHeaderHidden(true);
    tvStyles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvStyles);
    connect(tvStyles, &QTreeWidget::currentItemChanged, this, &TfrmStyleChild::SelectionChanged);
}

TOSCEStyle TfrmStyleChild::Style() const
{
    return FStyle;
}

QTreeWidget* TfrmStyleChild::Tree() const
{
    return tvStyles;
}

TtwDataset* TfrmStyleChild::ExamTable() const
{
    TdmOSCEData* data = TdmOSCEData::Instance();
    return data != nullptr && !data->Connection().isEmpty() ? &data->dsExam() : nullptr;
}

void TfrmStyleChild::SetStyles()
{
    // Clearing and filling would otherwise run SelectionChanged on a half-built tree; the block
    // lasts until the method returns.
    const QSignalBlocker block(tvStyles);
    tvStyles->clear();
    const QString exam = TGlobals::Instance() != nullptr ? Globals().ExamSettings().ExamLabel : QStringLiteral("Exam");
    auto* root = new QTreeWidgetItem(tvStyles, {QStringLiteral("All ") + exam + QStringLiteral("s")});
    for (int style = osNone; style <= osWritten; ++style) {
        if (TGlobals::Instance() != nullptr && Globals().ClientList(static_cast<TOSCEStyle>(style)).Count() > 0) {
            new QTreeWidgetItem(root, {OSCEStyleNames[std::size_t(style)]});
        }
    }
    tvStyles->expandAll();
}

void TfrmStyleChild::showEvent(QShowEvent* event)
{
    TfrmBaseChild::showEvent(event);
    SetStyles();
    tvStyles->setCurrentItem(tvStyles->topLevelItem(0));
}

void TfrmStyleChild::SelectionChanged()
{
    TtwDataset* table = ExamTable();
    // Without a connected data module the handler leaves early, so Style() keeps its earlier
    // value.
    if (table == nullptr) {
        return;
    }
    FStyle = osNone;
    QString filter = ExamListFilter(TGlobals::Instance() != nullptr && Globals().DeletedVisible());
    const QTreeWidgetItem* item = tvStyles->currentItem();
    if (item != nullptr && item->parent() != nullptr) {
        for (int style = osNone; style <= osWritten; ++style) {
            // Nodes carry no style number, only their text, which SetStyles took from this same
            // array; the names must therefore differ from each other for the match to be right.
            if (OSCEStyleNames[std::size_t(style)] == item->text(0)) {
                FStyle = static_cast<TOSCEStyle>(style);
                filter += QStringLiteral(" AND (Style = ") + QString::number(style) + QLatin1Char(')');
                break;
            }
        }
    }
    table->SetFilter(filter);
    table->SetFiltered(!filter.isEmpty());
}
