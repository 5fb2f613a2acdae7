#pragma once

// The flat C interface of the service library. Texts are single-byte, zero-terminated Windows-1252; window handles
// are WId values of the host's own windows; every function returns an integer result code (0 = success unless said
// otherwise) and never lets an exception out (result 6, the text in GetLastError). A text handed out stays owned by
// the library until the same function is called again. A background update check still running ends before the
// host's application quits or the library is unloaded.

#include <cstdint>

#if defined(CORBELIN_BUILDING)
#define CORBELIN_EXPORT __attribute__((visibility("default")))
#else
#define CORBELIN_EXPORT
#endif

extern "C" {
// The window handle type of the host (QWidget::winId()).
typedef std::uintptr_t TkvWindowHandle;

// Called with the splash window's handle when its components button is pressed.
typedef void (*TkvSplashButtonCallback)(TkvWindowHandle splash);

// Called with the check's user value, its flags, the message (valid during the call) and the result code, on the
// thread that ran the check: the caller's thread for a check in the foreground, the library's own worker thread
// for a check in the background (flag 4), where it must not touch the host's windows (post to them instead).
// Whatever it throws is caught by the library and becomes the last error.
typedef void (*TkvUpdateCallback)(std::intptr_t userValue, int flags, const char* message, int code);

CORBELIN_EXPORT int ShowSplashAbout(TkvWindowHandle parent, int flags);
CORBELIN_EXPORT int HideSplashAbout(int flags);
CORBELIN_EXPORT int CheckForUpdates(std::intptr_t userValue, TkvWindowHandle parent, int flags);
CORBELIN_EXPORT int GetErrorDescription(int code, const char** text);
CORBELIN_EXPORT int GetLastError(const char** text);
CORBELIN_EXPORT int GetVersionText(const char* item, const char** text);
CORBELIN_EXPORT int SetResourceLibrary(const char* fileName);
CORBELIN_EXPORT int SetAppName(const char* value);
CORBELIN_EXPORT int SetVendor(const char* value);
CORBELIN_EXPORT int SetAppVersion(const char* value);
CORBELIN_EXPORT int SetSplashCredits(const char* value);
CORBELIN_EXPORT int SetSplashImageResource(const char* value);
CORBELIN_EXPORT int SetSplashBeta(const char* value);
CORBELIN_EXPORT int SetSplashModules(const char* value);
CORBELIN_EXPORT int SetSplashVersion(const char* value);
CORBELIN_EXPORT int SetSplashButtonCallback(TkvSplashButtonCallback callback);
CORBELIN_EXPORT int SetUpdateAppCode(const char* value);
CORBELIN_EXPORT int SetUpdateVersion(const char* value);
CORBELIN_EXPORT int SetUpdateCallback(TkvUpdateCallback callback);
// Also exported under the name " SetSplashCopyright" (with a leading blank), the name hosts bind.
CORBELIN_EXPORT int SetSplashCopyright(const char* value);
}
