#pragma once

#include "foundation/ui/frmBaseDialog.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class TfraButtons;

// The connection dialog: which database a data-link file points at, SQLite (a file) or PostgreSQL (server, port,
// database, log-in). OK checks the entries and writes the file; no password is asked for or written.
class TfrmDataLink final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmDataLink)

public:
    explicit TfrmDataLink(const QString& dataLinkFileName, QWidget* parent = nullptr);

    QString DataLinkFileName() const;
    void AcceptDialog() override;

private:
    void ChooseFile();

    QString FDataLinkFileName;
    QComboBox* cbProvider = nullptr;
    QStackedWidget* pgProvider = nullptr;
    QLineEdit* edFile = nullptr;
    QLineEdit* edHost = nullptr;
    QSpinBox* sePort = nullptr;
    QLineEdit* edDatabase = nullptr;
    QLineEdit* edUser = nullptr;
    TfraButtons* fraButtons = nullptr;
};
