#include "sheets/ui/UnfitTextsPrompt.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "foundation/ui/MessageBox.h"

namespace
{
    QString List(const QStringList& texts)
    {
        return (texts.size() == 1 ? QStringLiteral("This text does not fit whole in its box")
                                  : QStringLiteral("These %1 texts do not fit whole in their boxes").arg(texts.size()))
               + QStringLiteral(" on the sheet, even in the smallest legible size and broken with hyphens; ")
               + (texts.size() == 1 ? QStringLiteral("it prints") : QStringLiteral("they print"))
               + QStringLiteral(" only as far as the box goes:\n\n") + texts.join(u'\n');
    }
} // namespace

bool ConfirmUnfitTexts(QWidget* parent, const QStringList& alike, const QStringList& texts)
{
    if (alike.isEmpty() && texts.isEmpty()) {
        return true;
    }
    QStringList parts;
    if (!alike.isEmpty()) {
        parts.append((alike.size() == 1 ? QStringLiteral("These labels print alike")
                                        : QStringLiteral("These %1 sets of labels print alike").arg(alike.size()))
                     + QStringLiteral(" on the sheet, so that an examiner cannot tell their boxes apart:\n\n")
                     + alike.join(u'\n'));
    }
    if (!texts.isEmpty()) {
        parts.append(List(texts));
    }
    const auto captions = [](QMessageBox& box) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Print Anyway"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Go Back"));
    };
    return TMessageBox::Show(
               parent,
               QMessageBox::Warning,
               alike.isEmpty() ? QStringLiteral("Texts That Do Not Fit") : QStringLiteral("Labels That Print Alike"),
               parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\nPrint anyway, or go back and edit them?"),
               QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No,
               captions)
           == QMessageBox::Yes;
}

QString UnfitTextsWarning(const QStringList& texts)
{
    return List(texts) + QStringLiteral("\n\nShorten them, or give them fewer words, so that they print whole.");
}
