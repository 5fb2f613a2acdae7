// make-definition-archive ARCHIVE DEFINITION-INI AREA-LIST [COMPANION...]: packs a definition archive from its
// readable sources at build time. Exit code 0 when the archive was written, 1 with the reason on standard error.
#include <cstdio>

#include <QGuiApplication>
#include <QStringList>

#include "platform/base/TwError.h"
#include "tools/definitionarchive/DefinitionArchive.h"

int main(int argc, char* argv[])
{
    // The form picture is drawn with fonts, which need the application of a display; none is needed to build.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 3) {
        std::fputs("usage: make-definition-archive ARCHIVE DEFINITION-INI AREA-LIST [COMPANION...]\n", stderr);
        return 1;
    }
    try {
        MakeDefinitionArchive(arguments.at(0), arguments.at(1), arguments.at(2), arguments.mid(3));
    } catch (const ETwError& error) {
        std::fprintf(stderr, "make-definition-archive: %s\n", qPrintable(error.Message()));
        return 1;
    }
    return 0;
}
