#include "BenchSupport.h"

QByteArray BenchRtf(const QByteArray& text)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 " + text + "\\par}";
}
