#pragma once

#include <QList>
#include <QStringList>

#include "foundation/ui/frmBaseDialog.h"
#include "shell/CandidateImport.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class TExtraFields;
class TfraButtons;
class TMemIniFile;
class TSpreadsheetReader;

// "Map Import Fields": which worksheet column holds which field of a candidate or examiner, read from the first
// row of the worksheet (its field names, or the column letters), remembered per user and label caption, with the
// extra fields to import each given a column of its own.
class TfrmFieldMap final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmFieldMap)

public:
    explicit TfrmFieldMap(QWidget* parent = nullptr);
    ~TfrmFieldMap() override;

    QString FileName() const;
    void SetFileName(const QString& fileName);
    // The worksheet whose columns are offered (not owned).
    void SetWorksheet(const TSpreadsheetReader* worksheet);
    // The client definition's extra fields (not owned): those with their import flag get a column each; OK writes
    // it into fImportCol (-1: not imported).
    void SetExtraFields(TExtraFields* extraFields);
    bool Examiners() const;
    void SetExaminers(bool examiners);
    // Where the choices are remembered (not owned; none: nothing is remembered).
    void SetUserSettings(TMemIniFile* settings);

    // After OK: the columns chosen, whether the first row holds field names and which columns are padded.
    TImportColumns Columns() const;
    bool HeaderRow() const;
    void SetAddLeadingZeroesNumber(bool value);
    void SetAddLeadingZeroesCentre(bool value);
    void SetAddLeadingZeroesSession(bool value);
    void SetAddLeadingZeroesCircuit(bool value);

    QString GetHashSuffix(QWidget* control) const override;
    void LoadFormSettings() override;

    QLabel* lblCandNo;
    QLabel* lblCandName;
    QLabel* lblCentre;
    QLabel* lblCircuit;
    QLabel* lblSession;
    QLabel* lblStartStn;
    QLabel* lblDate;
    QComboBox* cboCandNo;
    QComboBox* cboCandName;
    QComboBox* cboCentre;
    QComboBox* cboCircuit;
    QComboBox* cboSession;
    QComboBox* cboStartStn;
    QComboBox* cboDate;
    QLabel* lblFileName;
    QLineEdit* edtFileName;
    QLabel* lblStatus;
    QCheckBox* chkFirstRow;
    QCheckBox* cbLeadingNumber;
    QCheckBox* cbLeadingCentre;
    QCheckBox* cbLeadingSession;
    QCheckBox* cbLeadingCircuit;
    TfraButtons* fraButtons;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The combo box and label made for an extra field to import, with the field's position in the list.
    struct TExtraCombo
    {
        int Field = -1;
        QLabel* Label = nullptr;
        QComboBox* Combo = nullptr;
    };

    void FormShow();
    void AddExtraCombos();
    bool ReadColumnNames();
    void RestoreChoices();
    void SelectFirstFound(QComboBox* combo, const QStringList& names);
    void OKBtnClick();
    void StoreChoices();
    void Fail(QComboBox* combo, const QString& message);
    QList<QLabel*> ComboLabels() const;

    QString FFileName;
    const TSpreadsheetReader* FWorksheet = nullptr;
    TExtraFields* FExtraFields = nullptr;
    TMemIniFile* FSettings = nullptr;
    bool FExaminers = false;
    bool FShown = false;
    QString FSection;
    QStringList FFields;
    QList<TExtraCombo> FExtraCombos;
    QGridLayout* FExtraGrid = nullptr;
    TImportColumns FColumns;
};
