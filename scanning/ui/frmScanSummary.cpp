/*
 * Lists the settings a scan will use by loading the real settings dialogs inside a hidden panel
 * and reading captions and values off their controls. When the window is shown, the port
 * parameters and both dialogs are loaded first, and FillList then builds the lines from them.
 * Controls are looked up by object name, so renaming one in either dialog's form affects this
 * code. AddParam joins caption and value with a tab, and the item delegate splits them there again
 * to draw two columns.
 */
#include "scanning/ui/frmScanSummary.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include "foundation/ui/fraButtons.h"
#include "scanning/ui/frmOMRConfig.h"
#include "scanning/ui/frmScanOptions.h"
#include "ui_frmScanSummary.h"

namespace
{
    // Where the values of the list start.
    constexpr int TabWidth = 200;

    QString YesNo(bool value)
    {
        return value ? QStringLiteral("Yes") : QStringLiteral("No");
    }

    // Draws a line's caption before the list's tab stop and its value after it.
    class TTabbedItemDelegate final : public QStyledItemDelegate
    {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;

        void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
        {
            const QString text = index.data(Qt::DisplayRole).toString();
            const qsizetype tab = text.indexOf(QLatin1Char('\t'));
            // Blank separator lines and captions without a value carry no tab and are drawn the
            // ordinary way.
            if (tab < 0) {
                QStyledItemDelegate::paint(painter, option, index);
                return;
            }
            // The base class would take the whole line, value and all, as the caption: the row is drawn with the
            // caption alone, cut short of the tab stop.
            QStyleOptionViewItem caption = option;
            initStyleOption(&caption, index);
            // The 8 pixels are a gap before the value: a caption gets at most 192 of the 200
            // pixels and ends in an ellipsis when it is longer.
            caption.text = caption.fontMetrics.elidedText(text.left(tab), Qt::ElideRight, TabWidth - 8);
            const QWidget* widget = option.widget;
            QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &caption, painter, widget);
            painter->save();
            // The style has already painted the selection across the whole row, so the value needs
            // the matching text colour to stay readable on it.
            const bool selected = (option.state & QStyle::State_Selected) != 0;
            painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter->drawText(
                option.rect.adjusted(TabWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text.mid(tab + 1));
            painter->restore();
        }
    };
} // namespace

TfrmScanSummary::TfrmScanSummary(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmScanSummary>())
{
    FUi->setupUi(this);
    // Hiding the panel keeps both embedded dialogs off the screen, even after showEvent makes them
    // visible within it.
    FUi->pnlDummy->setVisible(false);
    FUi->lbParams->setItemDelegate(new TTabbedItemDelegate(FUi->lbParams));
    // The panel owns both dialogs as their parent; the QPointer members only refer to them.
    FReader = new TfrmOMRConfig(FUi->pnlDummy);
    FReader->EmbedInto(FUi->pnlDummy);
    FScanErrors = new TfrmScanOptions(FUi->pnlDummy);
    FScanErrors->EmbedInto(FUi->pnlDummy);
    connect(FUi->fraButtons->btnOK, &QPushButton::clicked, this, &TfrmScanSummary::accept);
    connect(FUi->fraButtons->btnCancel, &QPushButton::clicked, this, &TfrmScanSummary::reject);
    connect(FUi->fraButtons, &TfraButtons::HelpClicked, this, [this] { ShowHelpForForm(); });
}

TfrmScanSummary::~TfrmScanSummary() = default;

void TfrmScanSummary::SetConnection(const QSqlDatabase& connection)
{
    // Takes effect at the next show, when the options are read, so it has to be set before that.
    FScanErrors->Options().Connection = connection;
}

void TfrmScanSummary::SetRoot(const QString& root)
{
    FScanErrors->Options().Root = root;
}

bool TfrmScanSummary::ShowSummary() const
{
    return FShowSummary;
}

void TfrmScanSummary::SetShowSummary(bool show)
{
    FShowSummary = show;
}

QStringList TfrmScanSummary::Lines() const
{
    QStringList lines;
    for (int row = 0; row < FUi->lbParams->count(); ++row) {
        lines << FUi->lbParams->item(row)->text();
    }
    return lines;
}

void TfrmScanSummary::AcceptDialog()
{
    // Taken over on OK only; after Cancel the caller finds the setting it passed in.
    FShowSummary = !FUi->cbHideSummary->isChecked();
    TfrmBaseDialog::AcceptDialog();
}

void TfrmScanSummary::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    // All three sources must be loaded before FillList, which copies the values as they stand at
    // that moment.
    FComParams.GetParams();
    FReader->Initialize();
    FScanErrors->Initialize();
    FReader->setVisible(true);
    FScanErrors->setVisible(true);
    FUi->cbHideSummary->setChecked(!FShowSummary);
    FillList();
}

void TfrmScanSummary::AddParam(const QString& caption, const QString& value)
{
    // For example "&Speed" with 9600 becomes "Speed", a tab and "9600". An empty value adds no
    // tab, so the delegate may use the full width.
    QString line = QString(caption).remove(QLatin1Char('&'));
    if (!value.isEmpty()) {
        line += QLatin1Char('\t') + value;
    }
    FUi->lbParams->addItem(line);
}

bool TfrmScanSummary::Shown(QWidget* control, QWidget* dialog) const
{
    // isVisible would be false for everything inside the hidden panel; isVisibleTo asks only about
    // the levels below the dialog. A control that is not found counts as not shown.
    return control != nullptr && control->isVisibleTo(dialog) && control->isEnabled();
}

void TfrmScanSummary::FillList()
{
    FUi->lbParams->clear();
    AddParam(QStringLiteral("COM Port"), QString::number(FComParams.Port));
    AddParam(QStringLiteral("Speed (Baud)"), QString::number(FComParams.Baud));
    AddParam(QStringLiteral("Autodetect Port"), YesNo(FComParams.AutoDetectPort));
    AddParam(QString());
    AddReaderParams();
    AddParam(QString());
    AddScanErrorParams();
}

void TfrmScanSummary::AddReaderParams()
{
    TfrmOMRConfig* reader = FReader.data();
    // The model is listed in every case, without the Shown test that the settings below go
    // through.
    AddParam(reader->findChild<QLabel*>(QStringLiteral("lbScanner"))->text(),
             reader->findChild<QComboBox*>(QStringLiteral("cboScanner"))->currentText());
    // One stem names both controls: "MinDark" finds lbMinDark and spnMinDark. An edit that the
    // model rules hide or disable leaves no line.
    for (const char* name : {"MinDark", "MinDiff", "MinAdd"}) {
        auto* label = reader->findChild<QLabel*>(QStringLiteral("lb") + QLatin1String(name));
        auto* edit = reader->findChild<QLineEdit*>(QStringLiteral("spn") + QLatin1String(name));
        if (Shown(edit, reader)) {
            AddParam(label->text(), edit->text());
        }
    }
    for (const char* name : {"chkPrinter", "chkOutput", "chkNCSStandard", "chkAutoStart"}) {
        auto* box = reader->findChild<QCheckBox*>(QLatin1String(name));
        if (Shown(box, reader)) {
            AddParam(box->text(), YesNo(box->isChecked()));
        }
    }
}

void TfrmScanSummary::AddScanErrorParams()
{
    TfrmScanOptions* errors = FScanErrors.data();
    for (const char* name : {"Multi", "MissingResponse", "MissingSpecial"}) {
        auto* label = errors->findChild<QLabel*>(QStringLiteral("lb") + QLatin1String(name));
        auto* combo = errors->findChild<QComboBox*>(QStringLiteral("cmb") + QLatin1String(name));
        // With cbStopAlways ticked the options dialog disables these combos, so their lines drop
        // out, just as the choices have no effect there.
        if (Shown(combo, errors)) {
            AddParam(label->text(), combo->currentText());
        }
    }
    for (const char* name : {"cbErrorDialog", "cbStopAlways", "cbAutoOverwrite", "cbLog"}) {
        auto* box = errors->findChild<QCheckBox*>(QLatin1String(name));
        if (Shown(box, errors)) {
            AddParam(box->text(), YesNo(box->isChecked()));
        }
    }
    // The file is named only while logging is on, the same condition under which the options
    // dialog enables its panel.
    if (errors->findChild<QCheckBox*>(QStringLiteral("cbLog"))->isChecked()) {
        AddParam(errors->findChild<QLabel*>(QStringLiteral("lbLogFile"))->text(),
                 errors->findChild<QLineEdit*>(QStringLiteral("edtLogFile"))->text());
    }
}
