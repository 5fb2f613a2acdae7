#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the user guide's pages name of the screen, as they mark it: menu paths, window titles, buttons and fields,
// and quoted messages.
namespace GuideMarks
{
    enum TMarkKind
    {
        mkMenu,
        mkTitle,
        mkButton,
        mkField,
        mkMessage
    };

    struct TMark
    {
        QString Page;
        TMarkKind Kind = mkMenu;
        // The marked text as the reader sees it: tags gone, entities read, blanks collapsed.
        QString Text;
        // The window a button, field or pop-up menu item belongs to (its data-window attribute); empty for a menu
        // path of the main window, a title or a message.
        QString Window;
        // Who may use the command or button, as the page says (its data-who attribute, comma-separated): the
        // kinds of user of WhoKinds().
        QStringList Who;
        // The endings of the files the file dialog offers that the command or button opens, as the page says (its
        // data-files attribute, blank-separated: "csv", "xlsx xls csv"); all files ("*") go unsaid.
        QStringList Files;
    };

    // The kinds of user a page may name in data-who: "administrator" (the administrator's level), "edit users" and
    // "backup" (a user with that privilege), "everyone" (a viewer, the least user).
    const QStringList& WhoKinds();

    // Every mark of the pages of the folder, page by page in name order.
    QList<TMark> ReadMarks(const QString& guideFolder);

    // A caption as the reader sees it: accelerator ampersands gone ("&&" stays one "&"), blanks collapsed, and a
    // label's trailing colon dropped.
    QString CleanCaption(const QString& caption);

    // The program's own texts: each string literal, and the literals of one statement joined, the code between
    // them (a term, a name, a number) and the placeholders %1..%9 standing as wildcards; the strings of the .ui
    // files too. Read from the source folders given.
    class TProgramTexts final
    {
    public:
        explicit TProgramTexts(const QString& sourceFolder, const QStringList& folders);

        // Whether a message, "..." or "…" standing for any text the guide leaves out, can be one of the program's
        // texts: its words match a text's own, and what stands in the program's wildcards is no more than a few
        // words (a term, a name, a number).
        bool Contains(const QString& message) const;

        qsizetype Count() const;

    private:
        void AddSource(const QString& text);
        void AddUi(const QString& text);

        // Wildcards as '\x01'.
        QStringList FTemplates;
    };
} // namespace GuideMarks
