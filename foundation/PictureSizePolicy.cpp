/*
 * Decides from a policy whether a rich text of a given size is compressed, questioned or refused,
 * words the message shown for it, and carries the policy between the settings and memory. Action 2
 * takes part in both the compression and the size check, while 1 only compresses and 3 only
 * checks. Both tests use whole kilobytes and meet at the same limit.
 */
#include "foundation/PictureSizePolicy.h"

#include "foundation/MemIniFile.h"
#include "foundation/NumberFormat.h"

TPictureSizePolicy PictureSizePolicy;

bool IsPictureCheckActive(const TPictureSizePolicy& policy)
{
    return policy.Action == 2 || policy.Action == 3;
}

bool IsCompressionDue(const TPictureSizePolicy& policy, qint64 sizeInBytes)
{
    // Integer division drops the part kilobyte: with a limit of 2048, 2,097,151 bytes count as
    // 2047 and stay as they are, while 2,097,152 bytes reach the limit.
    return (policy.Action == 1 || policy.Action == 2) && sizeInBytes / 1024 >= policy.SizeLimit;
}

bool IsPictureSizeAccepted(const TPictureSizePolicy& policy, qint64 sizeInBytes)
{
    return !IsPictureCheckActive(policy) || sizeInBytes / 1024 < policy.SizeLimit;
}

QString PictureSizeMessage(const TPictureSizePolicy& policy, const QString& text)
{
    QString message = text + QStringLiteral("When saved to the database, the picture will be over ")
                      + FormatFloatText(policy.SizeLimit / 1024.0, 2); // "0.##" in the user's format
    if (policy.Action == 3) {
        return message + QStringLiteral("MB, and will not be saved.");
    }
    return message
           + QStringLiteral("MB, and may affect the performance of the application.\r\nDo you want to continue?");
}

TPictureSizePolicy ReadPictureSizePolicy(const TMemIniFile& settings)
{
    const QString section = QString::fromLatin1(PictureSizeSection);
    int action = settings.ReadInteger(section, QString::fromLatin1(PictureSizeActionKey), PictureSizeActionDefault);
    // Checked while still an int: narrowed to eight bits first, a stored 256 would pass as 0.
    if (action < 0 || action > 3) {
        action = PictureSizeActionDefault;
    }
    TPictureSizePolicy policy;
    policy.Action = static_cast<std::uint8_t>(action);
    policy.SizeLimit = settings.ReadInteger(section, QString::fromLatin1(PictureSizeLimitKey), PictureSizeLimitDefault);
    return policy;
}

void WritePictureSizePolicy(TMemIniFile& settings, const TPictureSizePolicy& policy)
{
    const QString section = QString::fromLatin1(PictureSizeSection);
    settings.WriteInteger(section, QString::fromLatin1(PictureSizeActionKey), policy.Action);
    settings.WriteInteger(section, QString::fromLatin1(PictureSizeLimitKey), policy.SizeLimit);
}
