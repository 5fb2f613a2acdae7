/*
 * Gives the exception for a silent reader its fixed message text.
 */
#include "scanning/ScanningErrors.h"

EScNoResponse::EScNoResponse()
    : ETwError(QStringLiteral("Scanner is not responding"))
{}
