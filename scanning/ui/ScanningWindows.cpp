#include "scanning/ui/ScanningWindows.h"

#include <QPointer>

#include "scanning/ui/frmComConfig.h"
#include "scanning/ui/frmOMRConfig.h"
#include "scanning/ui/frmScanOptions.h"

namespace
{
    // The three dialogs embedded in the host; they belong to their group boxes.
    class TScanOptionPages final : public IScanOptionPages
    {
    public:
        TScanOptionPages(QWidget* portGroup, QWidget* scannerGroup, QWidget* errorGroup, const TScanOptionsStore& store)
            : FPort(new TfrmComConfig(portGroup))
            , FScanner(new TfrmOMRConfig(scannerGroup))
            , FErrors(new TfrmScanOptions(errorGroup))
        {
            FPort->SetShowAutoDetect(true);
            FPort->EmbedInto(portGroup);
            FScanner->EmbedInto(scannerGroup);
            FErrors->Options().Connection = store.Connection;
            FErrors->Options().Root = store.Root;
            FErrors->EmbedInto(errorGroup);
        }

        void Initialize() override
        {
            FPort->Initialize();
            FScanner->Initialize();
            FErrors->Initialize();
            for (QWidget* page : {static_cast<QWidget*>(FPort.data()),
                                  static_cast<QWidget*>(FScanner.data()),
                                  static_cast<QWidget*>(FErrors.data())}) {
                page->setVisible(true);
            }
        }

        void ConfirmPage(TPage page) override
        {
            switch (page) {
            case opPort:
                FPort->btnOKClick();
                break;
            case opScanner:
                FScanner->btnOKClick();
                break;
            case opErrorHandling:
                FErrors->Save();
                break;
            }
        }

    private:
        QPointer<TfrmComConfig> FPort;
        QPointer<TfrmOMRConfig> FScanner;
        QPointer<TfrmScanOptions> FErrors;
    };
} // namespace

std::unique_ptr<IScanOptionPages> TScanningWindows::CreateOptionPages(QWidget* portGroup,
                                                                      QWidget* scannerGroup,
                                                                      QWidget* errorGroup,
                                                                      const TScanOptionsStore& store)
{
    return std::make_unique<TScanOptionPages>(portGroup, scannerGroup, errorGroup, store);
}
