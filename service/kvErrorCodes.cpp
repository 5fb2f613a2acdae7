/*
 * Builds a readable line of text from a numeric result code. ErrorDescription formats the number
 * and takes the wording from the file-local ErrorText.
 */
#include "service/kvErrorCodes.h"

namespace kvErrorCodes
{
    namespace
    {
        // A code added to the header needs a case here too, otherwise it reads as "Unknown error";
        // the switch is over a plain int, so no enum check points out a gap.
        QString ErrorText(int code)
        {
            switch (code) {
            case ecNoError:
                return QStringLiteral("No error");
            case ecCancelled:
                return QStringLiteral("Cancelled");
            case ecInternalError:
                return QStringLiteral("Internal error");
            case ecInvalidKey:
                return QStringLiteral("Invalid key");
            case ecUnhandledException:
                return QStringLiteral("Unhandled exception");
            case ecFailedToLoadResources:
                return QStringLiteral("Failed to load resources");
            case ecResourceError:
                return QStringLiteral("Resource error");
            case ecInvalidArgument:
                return QStringLiteral("Invalid argument");
            case ecUpdateAvailable:
                return QStringLiteral("Update available");
            case ecUpdateNotAvailable:
                return QStringLiteral("Update not available");
            case ecUpdateError:
                return QStringLiteral("Update error");
            case ecTooManyUpdateErrors:
                return QStringLiteral("Too many consequent errors while checking for updates");
            default:
                return QStringLiteral("Unknown error");
            }
        }
    } // namespace

    QString ErrorDescription(int code)
    {
        // Code 5 gives "Error 5: Invalid key"; 4, which has no case, gives "Error 4: Unknown
        // error".
        return QStringLiteral("Error %1: %2").arg(code).arg(ErrorText(code));
    }
} // namespace kvErrorCodes
