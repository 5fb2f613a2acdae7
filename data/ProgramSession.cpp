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

    // The encoding of the text's end, cut by whole characters from its beginning to the limit.
    QString PercentEncodedEndWithin(QString text, qsizetype limit)
    {
        QString encoded = PercentEncoded(text);
        while (encoded.size() > limit) {
            text.remove(0, text.size() > 1 && text.front().isHighSurrogate() ? 2 : 1);
            encoded = PercentEncoded(text);
        }
        return encoded;
    }

    // The computer's name within the limit: whole, or its beginning and its end around the mark. The end takes a
    // third of the room: the numbers that tell the computers of one room apart are kept with the words before them.
    QString ComputerWithin(const QString& computer, qsizetype limit)
    {
        const QString whole = PercentEncoded(computer);
        if (whole.size() <= limit) {
            return whole;
        }
        const qsizetype room = limit - 1;
        const QString end = PercentEncodedEndWithin(computer, room / 3);
        return PercentEncodedWithin(computer, room - end.size()) + CutNameMark + end;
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
    return run + user + u'/' + ComputerWithin(session.Computer, names - user.size());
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
    const QStringList computer = parts[3].split(CutNameMark);
    if (computer.size() > 2) {
        return std::nullopt;
    }
    const auto decoded = [](const QString& text) { return QUrl::fromPercentEncoding(text.toLatin1()); };
    return TProgramSession {parts[1],
                            decoded(user),
                            decoded(computer.constFirst()),
                            key,
                            computer.size() == 2,
                            computer.size() == 2 ? decoded(computer.constLast()) : QString()};
}

QString ProgramSessionComputerText(const TProgramSession& session)
{
    return session.ComputerCut ? session.Computer + QChar(0x2026) + session.ComputerEnd : session.Computer;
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
