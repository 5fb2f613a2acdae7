/*
 * Makes the list a plain child widget and counts nested update locks; a surplus EndLock leaves the
 * count at zero.
 */
#include "foundation/ui/frmBaseChild.h"

TfrmBaseChild::TfrmBaseChild(QWidget* parent)
    : TfrmBase(parent)
{
    setWindowFlags(Qt::Widget);
}

void TfrmBaseChild::BeginLock()
{
    ++FLocked;
}

void TfrmBaseChild::EndLock()
{
    if (FLocked > 0) {
        --FLocked;
    }
}

bool TfrmBaseChild::IsLocked() const
{
    return FLocked > 0;
}

void TfrmBaseChild::RefreshData(QObject*) {}

void TfrmBaseChild::SetActions() {}
