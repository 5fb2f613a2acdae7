#pragma once

#include <cstdint>

#include <QString>

class TMemIniFile;

// How large pictures in rich text are handled when the text is saved to the database; the user sets it in the
// options, and it is kept in the application settings, section "Compress".
struct TPictureSizePolicy
{
    // 0 off; 1 compress large values and save without asking; 2 compress and ask before keeping a large
    // picture; 3 refuse large pictures (no compression).
    std::uint8_t Action = 0;
    // The limit in kilobytes (1 KB = 1024 bytes).
    std::int32_t SizeLimit = 1024;
};

// The program-wide policy, loaded with the other settings at start-up.
extern TPictureSizePolicy PictureSizePolicy;

// The settings section and keys of the policy, and the values used when a key is missing.
inline constexpr char PictureSizeSection[] = "Compress";
inline constexpr char PictureSizeActionKey[] = "Action";
inline constexpr char PictureSizeLimitKey[] = "Size";
inline constexpr int PictureSizeActionDefault = 2;
inline constexpr int PictureSizeLimitDefault = 2048;

// True when a large picture has to be confirmed or is refused (Action 2 or 3).
bool IsPictureCheckActive(const TPictureSizePolicy& policy);

// True when a stored value of this size is compressed (Action 1 or 2 and size div 1024 at least the limit).
bool IsCompressionDue(const TPictureSizePolicy& policy, qint64 sizeInBytes);

// True when a rich text of this size passes without a question: the check is off or size div 1024 is below the limit.
bool IsPictureSizeAccepted(const TPictureSizePolicy& policy, qint64 sizeInBytes);

// The question (Action 2) or the refusal (Action 3) shown for a rich text over the limit; Text comes first.
QString PictureSizeMessage(const TPictureSizePolicy& policy, const QString& text);

// Reads the policy from the settings, section "Compress" ("Action" 2 and "Size" 2048 when missing; an action
// outside 0..3 counts as missing).
TPictureSizePolicy ReadPictureSizePolicy(const TMemIniFile& settings);
// Writes the policy into the settings.
void WritePictureSizePolicy(TMemIniFile& settings, const TPictureSizePolicy& policy);
