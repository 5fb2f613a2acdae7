#include <QApplication>
#include <QMainWindow>

#include "foundation/VersionTable.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(VersionTable::CompanyName));
    QApplication::setApplicationName(QString::fromLatin1(VersionTable::ProductName));
    QApplication::setApplicationVersion(QString::fromLatin1(VersionTable::ProductVersion));

    QMainWindow window;
    window.setWindowTitle(QApplication::applicationName());
    window.resize(1024, 720);
    window.show();
    return QApplication::exec();
}
