#include "data/ProgramSession.h"

#include <algorithm>

#include <QCryptographicHash>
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
    // Between the beginning of a user's name cut short and the key of the whole name; percent-encoding never
    // leaves it as it is.
    constexpr char16_t CutNameMark = u'*';
    constexpr qsizetype UserNameKeyLength = 8;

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

QString ProgramUserNameKey(const QString& userName)
{
    // 48 bits: two of a database's users whose names begin alike meet on one key about once in 10^14 pairs.
    const QByteArray digest =
        QCryptographicHash::hash(userName.toCaseFolded().toUtf8(), QCryptographicHash::Sha256).left(6);
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString ProgramSessionName(const TProgramSession& session)
{
    const QString run = SessionProduct + u'/' + session.Run + u'/';
    const qsizetype names = SessionNameLimit - run.size() - 1;
    const qsizetype userLimit = std::max(SessionUserNameLimit, names - PercentEncoded(session.Computer).size());
    QString user = PercentEncoded(session.UserName);
    if (user.size() > userLimit) {
        user = PercentEncodedWithin(session.UserName, userLimit - 1 - UserNameKeyLength) + CutNameMark
               + ProgramUserNameKey(session.UserName);
    }
    return run + user + u'/' + PercentEncodedWithin(session.Computer, names - user.size());
}

std::optional<TProgramSession> ProgramSessionOf(const QString& name)
{
    const QStringList parts = name.split(u'/');
    if (parts.size() != 4 || parts[0] != SessionProduct || !IsProgramRun(parts[1])) {
        return std::nullopt;
    }
    QString user = parts[2];
    QString key;
    if (const qsizetype mark = user.indexOf(CutNameMark); mark >= 0) {
        key = user.mid(mark + 1);
        user.truncate(mark);
        if (key.size() != UserNameKeyLength) {
            return std::nullopt;
        }
    }
    return TProgramSession {
        parts[1], QUrl::fromPercentEncoding(user.toLatin1()), QUrl::fromPercentEncoding(parts[3].toLatin1()), key};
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
