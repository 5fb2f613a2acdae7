/*
 * Turns commands and side bar indexes into icons by way of lists of theme icon names, taking the
 * first name the theme can supply. CommandIcon looks its list up in a map and SideBarImage in an
 * array, and both hand the list to the same search. UseProgramIconTheme settles which themes that
 * search sees, so it has to run before icons are asked for.
 */
#include "shell/ui/ProgramIcons.h"

#include <map>
#include <vector>

#include <QStringList>

namespace
{
    // Held as a vector: the map's entries outlive the braces they are written in, which an initializer_list's
    // array does not.
    using TNames = std::vector<const char*>;

    // The first of the names that a theme holds; the later names stand in where a theme lacks the first.
    QIcon FirstThemeIcon(const TNames& names)
    {
        // The order of the names is the order of preference: for Lock, system-lock-screen is tried
        // only when neither the theme nor its fallback has changes-prevent. When no name is found
        // the result is a null icon.
        for (const char* name : names) {
            const QString themeName = QString::fromLatin1(name);
            if (QIcon::hasThemeIcon(themeName)) {
                return QIcon::fromTheme(themeName);
            }
        }
        return {};
    }

    // Lists used in more than one place are named once: a view's command and its side bar image
    // take the same list, so the two cannot drift apart.
    const TNames Examinations {"x-office-calendar"};
    const TNames Stations {"x-office-document"};
    const TNames Candidates {"x-office-address-book"};
    const TNames Examiners {"contact-new"};
    const TNames Users {"system-users"};
    const TNames Lock {"changes-prevent", "system-lock-screen"};
    const TNames Unlock {"changes-allow", "edit-undo"};

    const std::map<TActionId, TNames>& CommandNames()
    {
        static const std::map<TActionId, TNames> names {
            {actLogOff, {"system-log-out"}},
            {actFileExit, {"application-exit", "system-shutdown"}},
            {actViewExams, Examinations},
            {actViewStations, Stations},
            {actViewCands, Candidates},
            {actViewExaminers, Examiners},
            {actViewUsers, Users},
            {actExamNew, {"document-new"}},
            {actExamOpen, {"document-open"}},
            {actExamEdit, {"document-properties"}},
            {actExamDelete, {"edit-delete"}},
            {actExamLock, Lock},
            {actExamUnlock, Unlock},
            {actExamLoadFromBN, {"document-import", "go-bottom"}},
            {actStationAdd, {"list-add"}},
            {actStationDelete, {"list-remove"}},
            {actStationUp, {"go-up"}},
            {actStationDown, {"go-down"}},
            {actStationOpen, {"document-open"}},
            {actStationEdit, {"document-properties"}},
            {actStationPrint, {"document-print"}},
            {actStationScan, {"scanner", "document-print-preview"}},
            {actStationExamLock, Lock},
            {actStationExamUnlock, Unlock},
            {actCandsAdd, {"contact-new"}},
            {actCandsDelete, {"edit-delete"}},
            {actCandsEdit, {"document-properties"}},
            {actCandsScores, {"x-office-spreadsheet"}},
            {actCandsImport, {"document-import", "document-open"}},
            {actCandsList, {"x-office-document"}},
            {actCandsCheckList, {"document-print"}},
            {actUserAdd, {"contact-new"}},
            {actUserDelete, {"edit-delete"}},
            {actUserEdit, {"document-properties"}},
            {actToolsOptions, {"preferences-system"}},
            {actHelp, {"help-browser"}},
        };
        return names;
    }
} // namespace

void UseProgramIconTheme()
{
    // The program's theme is the system's package, under the system's icon folder even where the session's data
    // folders leave that out.
    const QString systemIcons = QStringLiteral("/usr/share/icons");
    // The folder goes last, so those already listed are searched before it; the check keeps a
    // repeated call from adding it twice.
    if (QStringList paths = QIcon::themeSearchPaths(); !paths.contains(systemIcons)) {
        paths << systemIcons;
        QIcon::setThemeSearchPaths(paths);
    }
    QIcon::setFallbackThemeName(ProgramIconTheme);
    const QString desktopTheme = QIcon::themeName();
    // A desktop with a theme of its own keeps it and gains only the fallback; an empty name or
    // hicolor is replaced.
    if (desktopTheme.isEmpty() || desktopTheme == QStringLiteral("hicolor")) {
        QIcon::setThemeName(ProgramIconTheme);
    }
}

QIcon CommandIcon(TActionId id)
{
    const auto& names = CommandNames();
    const auto found = names.find(id);
    return found != names.end() ? FirstThemeIcon(found->second) : QIcon();
}

QIcon SideBarImage(int image)
{
    // The order gives the index its meaning: 0 is Users and 4 is Examiners, while -1 and 5 fall
    // outside and give a null icon.
    static const TNames images[] = {Users, Stations, Examinations, Candidates, Examiners};
    return image >= 0 && image < int(std::size(images)) ? FirstThemeIcon(images[image]) : QIcon();
}
