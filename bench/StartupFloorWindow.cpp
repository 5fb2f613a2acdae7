// The plainest Qt Widgets program that shows the window the examination manager first shows: a dialog with the
// log-on's controls (two labelled edits, a line of text, a note and two buttons), laid out and shown, nothing else.
// bench_Startup starts it as a process beside the program; it ends when its window is closed.

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Floor Log On"));
    auto* edits = new QFormLayout;
    edits->addRow(QStringLiteral("Login Name"), new QLineEdit);
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    edits->addRow(QStringLiteral("Password"), password);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Note - Passwords are case sensitive.")));
    bottom->addWidget(new QPushButton(QStringLiteral("&OK")));
    bottom->addWidget(new QPushButton(QStringLiteral("&Cancel")));
    auto* main = new QVBoxLayout(&dialog);
    main->addLayout(edits);
    main->addWidget(new QLabel(QStringLiteral("Database")));
    main->addLayout(bottom);
    dialog.show();
    return QApplication::exec();
}
