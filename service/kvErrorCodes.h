#pragma once

#include <QString>

// The result codes of the library's exports and their descriptions.
namespace kvErrorCodes
{
    inline constexpr int ecNoError = 0;
    inline constexpr int ecCancelled = 1;
    inline constexpr int ecInternalError = 3;
    inline constexpr int ecInvalidKey = 5;
    inline constexpr int ecUnhandledException = 6;
    inline constexpr int ecFailedToLoadResources = 8;
    inline constexpr int ecResourceError = 10;
    inline constexpr int ecInvalidArgument = 11;
    inline constexpr int ecUpdateAvailable = 32;
    inline constexpr int ecUpdateNotAvailable = 33;
    inline constexpr int ecUpdateError = 34;
    inline constexpr int ecTooManyUpdateErrors = 35;

    // "Error ", the code, ": " and the code's text ("Unknown error" for a code not in the table).
    QString ErrorDescription(int code);
} // namespace kvErrorCodes
