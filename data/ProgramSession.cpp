#include "data/ProgramSession.h"

#include <algorithm>

#include <QRandomGenerator>
#include <QUrl>

#include "platform/base/SystemNames.h"
#include "platform/sql/SqlDialect.h"
#include "foundation/DatabaseErrors.h"

namespace
{
    const QString SessionProduct = QStringLiteral("Vantrel");
    constexpr qsizetype SessionNameLimit = 63;
    // What the user's name may take at least, where both names together are too long: the computer keeps the rest.
    constexpr qsizetype SessionUserNameLimit = 28;

    QString PercentEncoded(const QString& text)
    {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    }

    // The text's encoding, cut by whole characters to the limit.
    QString PercentEncodedWithin(QString text, qsizetype limit)
    {
        QString encoded = PercentEncoded(text);
        while (encoded.size() > limit) {
            text.chop(text.size() > 1 && text.back().isLowSurrogate() ? 2 : 1);
            encoded = PercentEncoded(text);
        }
        return encoded;
    }

    bool IsProgramRun(const QString& text)
    {
        bool hex = false;
        text.toUInt(&hex, 16);
        return hex && text.size() == 8;
    }
} // namespace

QString ProgramSessionName(const TProgramSession& session)
{
    const QString run = SessionProduct + u'/' + session.Run + u'/';
    const qsizetype names = SessionNameLimit - run.size() - 1;
    const QString user = PercentEncodedWithin(
        session.UserName, std::max(SessionUserNameLimit, names - PercentEncoded(session.Computer).size()));
    return run + user + u'/' + PercentEncodedWithin(session.Computer, names - user.size());
}

std::optional<TProgramSession> ProgramSessionOf(const QString& name)
{
    const QStringList parts = name.split(u'/');
    if (parts.size() != 4 || parts[0] != SessionProduct || !IsProgramRun(parts[1])) {
        return std::nullopt;
    }
    return TProgramSession {
        parts[1], QUrl::fromPercentEncoding(parts[2].toLatin1()), QUrl::fromPercentEncoding(parts[3].toLatin1())};
}

QString ThisProgramRun()
{
    static const QString run =
        QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return run;
}

void NameProgramSession(const QString& userName, const QList<QSqlDatabase>& open)
{
    const QString name = ProgramSessionName({ThisProgramRun(), userName, SystemComputerName()});
    SetSqlApplicationName(name);
    WithDatabaseErrors([&] {
        for (QSqlDatabase db : open) {
            if (db.isOpen()) {
                SqlDialectOf(db).SetApplicationName(db, name);
            }
        }
    });
}
