#include <gtest/gtest.h>

#include "foundation/TextUtils.h"

TEST(TextUtils, HashStringKeepsItsValues)
{
    EXPECT_EQ(HashString(QString()), 18652613);
    EXPECT_EQ(HashString(QStringLiteral("abc")), 1134309195);
    // Code units above 255 take part whole: the hash differs from the one of their low byte.
    EXPECT_NE(HashString(QStringLiteral("\u0161")), HashString(QStringLiteral("a")));
    EXPECT_GE(HashString(QStringLiteral("TfrmOSCEMain")), 0);
}

TEST(TextUtils, TruncateAtNull)
{
    QString text = QStringLiteral("abc");
    text.append(QChar(u'\0'));
    text.append(QStringLiteral("def"));
    TruncateAtNull(text);
    EXPECT_EQ(text, QStringLiteral("abc"));
    QString plain = QStringLiteral("plain");
    TruncateAtNull(plain);
    EXPECT_EQ(plain, QStringLiteral("plain"));
}
