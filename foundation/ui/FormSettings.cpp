/*
 * Captures a window's placement, applies it to a window again and moves it to and from an ini
 * section. Right and bottom are stored as left plus width and top plus height, one past the last
 * pixel, and the methods here rely on that. The options steer only how a placement is applied;
 * they are not written to the ini section.
 */
#include "foundation/ui/FormSettings.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "foundation/MemIniFile.h"

QRect TFormSettings::Bounds() const
{
    // QRect takes inclusive corners, hence the minus one: Left 10 and Right 110 give a right edge
    // of 109 and a width of 100.
    return QRect(QPoint(FLeft, FTop), QPoint(FRight - 1, FBottom - 1));
}

int TFormSettings::WindowState() const
{
    return FWindowState;
}

TFormSettingsOptions TFormSettings::Options() const
{
    return FOptions;
}

void TFormSettings::SetOptions(TFormSettingsOptions options)
{
    FOptions = options;
}

void TFormSettings::Assign(const QWidget* form)
{
    // The position is the frame's (what move() takes), the size the client area's (what resize() takes), so
    // that restoring a placement does not drift by the frame's width.
    QPoint position = form->pos();
    QSize size = form->size();
    if (form->isWindow() && (form->isMaximized() || form->isMinimized()) && form->normalGeometry().isValid()) {
        // normalGeometry() leaves out the frame, so the frame's present offset is taken off. With
        // pos() at (100, 100), the client area at (108, 131) and a normal geometry at (208, 231),
        // the stored position is (200, 200).
        const QPoint frameOffset = form->geometry().topLeft() - form->pos();
        position = form->normalGeometry().topLeft() - frameOffset;
        size = form->normalGeometry().size();
    }
    FLeft = position.x();
    FTop = position.y();
    FRight = position.x() + size.width();
    FBottom = position.y() + size.height();
    FWindowState = form->isMinimized() ? 1 : (form->isMaximized() ? 2 : 0);
}

void TFormSettings::Assign(const TFormSettings& source)
{
    *this = source;
}

void TFormSettings::AssignTo(QWidget* form) const
{
    // Back to normal first, so that the size and position below apply to the normal window; the
    // stored state comes last and leaves them as the bounds to restore to.
    form->setWindowState(Qt::WindowNoState);
    // Equal minimum and maximum sizes mean a fixed-size window, which keeps its own size unless
    // fsoForceSize is set.
    const bool sizeable = form->minimumSize() != form->maximumSize();
    if (FOptions.testFlag(fsoForceSize) || sizeable) {
        form->resize(FRight - FLeft, FBottom - FTop);
    }
    if (FOptions.testFlag(fsoForcePosition)) {
        QPoint position(FLeft, FTop);
        const QList<QScreen*> screens = QGuiApplication::screens();
        // Only the top-left corner is tested. Centring uses the form's size after the resize
        // above: 800 x 600 on a 1920 x 1080 primary screen starting at (0, 0) goes to (560, 240).
        const bool onSomeScreen = std::any_of(screens.begin(), screens.end(), [&position](QScreen* screen) {
            return screen->geometry().contains(position);
        });
        if (!onSomeScreen && !screens.isEmpty()) {
            // Centred on the primary screen, wherever that screen starts.
            const QRect primary = QGuiApplication::primaryScreen()->geometry();
            position = QPoint(primary.left() + (primary.width() - form->width()) / 2,
                              primary.top() + (primary.height() - form->height()) / 2);
        }
        form->move(position);
    }
    if (FWindowState == 1) {
        form->setWindowState(Qt::WindowMinimized);
    } else if (FWindowState == 2) {
        form->setWindowState(Qt::WindowMaximized);
    }
}

void TFormSettings::ReadIni(const TMemIniFile& ini, const QString& section)
{
    // Each current value is passed as the default for its entry.
    FLeft = ini.ReadInteger(section, QStringLiteral("Left"), FLeft);
    FTop = ini.ReadInteger(section, QStringLiteral("Top"), FTop);
    FRight = ini.ReadInteger(section, QStringLiteral("Right"), FRight);
    FBottom = ini.ReadInteger(section, QStringLiteral("Bottom"), FBottom);
    FWindowState = ini.ReadInteger(section, QStringLiteral("WindowState"), FWindowState);
}

void TFormSettings::WriteIni(TMemIniFile& ini, const QString& section) const
{
    ini.WriteInteger(section, QStringLiteral("Left"), FLeft);
    ini.WriteInteger(section, QStringLiteral("Top"), FTop);
    ini.WriteInteger(section, QStringLiteral("Right"), FRight);
    ini.WriteInteger(section, QStringLiteral("Bottom"), FBottom);
    ini.WriteInteger(section, QStringLiteral("WindowState"), FWindowState);
}
