#pragma once

#include <QByteArray>
#include <QString>

// The network side of the update check, in a module of its own ("libcorbelinhttp.so", beside the library) that the
// library loads on the first check: the network stack and the libraries it needs are not loaded with the library,
// whose host shows its splash screen before anything else.
namespace kvHttpModule
{
    // The module's file name.
    inline constexpr char FileName[] = "libcorbelinhttp.so";
    // The name of its one function, of the type below.
    inline constexpr char GetFunction[] = "CorbelinHttpGet";
    // One GET of the address (http or https, already checked); the answer's bytes in answer. True when the server
    // answered without error.
    using TGet = bool (*)(const QString& address, QByteArray& answer);
} // namespace kvHttpModule
