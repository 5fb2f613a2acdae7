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

bool ConfirmUnfitTexts(QWidget* parent, const QStringList& texts)
{
    if (texts.isEmpty()) {
        return true;
    }
    const auto captions = [](QMessageBox& box) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Print Anyway"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Go Back"));
    };
    return TMessageBox::Show(parent,
                             QMessageBox::Warning,
                             QStringLiteral("Texts That Do Not Fit"),
                             List(texts) + QStringLiteral("\n\nPrint anyway, or go back and edit them?"),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No,
                             captions)
           == QMessageBox::Yes;
}

QString UnfitTextsWarning(const QStringList& texts)
{
    return List(texts) + QStringLiteral("\n\nShorten them, or give them fewer words, so that they print whole.");
}
