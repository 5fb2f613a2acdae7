/*
 * Fills the credits dialog once, in its constructor, from the configuration and the resource file.
 * The text is set as plain text, so markup in it shows as typed, and its macros are not replaced.
 */
#include "service/kvCreditsForm.h"

#include "service/kvConfiguration.h"
#include "service/kvResources.h"
#include "ui_kvCreditsForm.h"

TkvCreditsForm::TkvCreditsForm(QWidget* parent)
    : TkvDialog(parent)
    , FUi(std::make_unique<Ui::TkvCreditsForm>())
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("TkvCreditsForm"));
    setWindowTitle(TkvConfiguration::Instance().ConfigValue(QStringLiteral("SplashButtonText")));
    const std::optional<QByteArray> credits = TkvResources::Instance().Data(QStringLiteral("SplashCredits"));
    FUi->reCredits->setPlainText(credits ? QString::fromUtf8(*credits) : QString());
}

// Defined here because the header only declares the Ui class, and the unique_ptr needs the
// complete type to delete it.
TkvCreditsForm::~TkvCreditsForm() = default;

void TkvCreditsForm::ShowCreditsDialog(QWidget* parent)
{
    TkvCreditsForm form(parent);
    form.exec();
}
