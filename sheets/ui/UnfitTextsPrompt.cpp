/*
 * Words the two messages about sheets that would not print as meant. ConfirmUnfitTexts asks before
 * printing, with up to two shortened lists and the full ones in the details, while
 * UnfitTextsWarning returns a plain text with every entry. Both take the sentence about cut texts
 * from UnfitHeading, so it reads the same in either place.
 */
#include "sheets/ui/UnfitTextsPrompt.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "foundation/RowListMessage.h"
#include "foundation/ui/MessageBox.h"

namespace
{
    // Expects at least one text, as an empty list would read "These 0 texts". One entry gives the
    // singular in both halves of the sentence.
    QString UnfitHeading(const QStringList& texts)
    {
        return (texts.size() == 1 ? QStringLiteral("This text does not fit whole in its box")
                                  : QStringLiteral("These %1 texts do not fit whole in their boxes").arg(texts.size()))
               + QStringLiteral(" on the sheet, even in the smallest legible size and broken with hyphens; ")
               + (texts.size() == 1 ? QStringLiteral("it prints") : QStringLiteral("they print"))
               + QStringLiteral(" only as far as the box goes:");
    }

    QString List(const QStringList& texts)
    {
        return UnfitHeading(texts) + QStringLiteral("\n\n") + texts.join(u'\n');
    }
} // namespace

bool ConfirmUnfitTexts(QWidget* parent, const QStringList& alike, const QStringList& texts)
{
    if (alike.isEmpty() && texts.isEmpty()) {
        return true;
    }
    // A run over every station may list hundreds: each list names its first few and says how many there are, and
    // its every line is in the details, so that the box fits the screen.
    QList<TRowListMessage> lists;
    if (!alike.isEmpty()) {
        lists.append({(alike.size() == 1 ? QStringLiteral("These labels print alike")
                                         : QStringLiteral("These %1 sets of labels print alike").arg(alike.size()))
                          + QStringLiteral(" on the sheet, so that an examiner cannot tell their boxes apart:"),
                      alike,
                      QString()});
    }
    if (!texts.isEmpty()) {
        lists.append({UnfitHeading(texts), texts, QString()});
    }
    QStringList parts;
    QStringList details;
    for (const TRowListMessage& list : std::as_const(lists)) {
        parts.append(RowListText(list));
        // A list without details adds nothing, which avoids stray blank lines. If neither list has
        // any, the box gets no details section.
        if (const QString listed = RowListDetails(list); !listed.isEmpty()) {
            details.append(listed);
        }
    }
    const QString detailText = details.join(QStringLiteral("\n\n"));
    // Relabels buttons that exist only because Show is asked for Yes and No below;
    // QMessageBox::button returns null for a button that was not added, so the two places must
    // change together.
    const auto prepare = [&detailText](QMessageBox& box) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Print Anyway"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Go Back"));
        if (!detailText.isEmpty()) {
            box.setDetailedText(detailText);
        }
    };
    // Alike labels decide the title even when there are cut texts too. No is the default, so a
    // hasty Enter goes back, and any answer but Yes counts as not printing.
    return TMessageBox::Show(parent,
                             QMessageBox::Warning,
                             alike.isEmpty() ? QStringLiteral("Texts That Do Not Fit")
                                             : QStringLiteral("Labels That Print Alike"),
                             parts.join(QStringLiteral("\r\n\r\n"))
                                 + QStringLiteral("\r\n\r\nPrint anyway, or go back and edit them?"),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No,
                             prepare)
           == QMessageBox::Yes;
}

QString UnfitTextsWarning(const QStringList& texts)
{
    return List(texts) + QStringLiteral("\n\nShorten them, or give them fewer words, so that they print whole.");
}
