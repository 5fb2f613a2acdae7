// make-user-guide FOLDER PDF: writes the user guide's PDF from its HTML pages at build time. Exit code 0 when the PDF
// was written, 1 with the reason on standard error.
#include <cstdio>

#include <QGuiApplication>
#include <QStringList>

#include "platform/base/TwError.h"
#include "foundation/VersionTable.h"
#include "tools/userguide/UserGuide.h"

int main(int argc, char* argv[])
{
    // The pages are laid out with fonts, which need the application of a display; none is needed to build.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 2) {
        std::fputs("usage: make-user-guide FOLDER PDF\n", stderr);
        return 1;
    }
    try {
        UserGuide::WritePdf(arguments.at(0),
                            arguments.at(1),
                            QString::fromLatin1(VersionTable::ProductName) + QStringLiteral(" User Guide"));
    } catch (const ETwError& error) {
        std::fprintf(stderr, "make-user-guide: %s\n", qPrintable(error.Message()));
        return 1;
    }
    return 0;
}
