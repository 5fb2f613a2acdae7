/*
 * Checks how image tags are picked out of HTML, how their attributes are decoded, and how one list
 * is appended to another.
 */
#include <gtest/gtest.h>

#include "foundation/HTMLImageList.h"

TEST(HTMLImageList, CollectsImageTagsBySource)
{
    THTMLImageList images(QStringLiteral("/tmp/export"), QStringLiteral("img"), true);
    // Only two of the four tags count: one has no src and the last is never closed. In the
    // sources, "%20" becomes a space, "%u00e9" one character, and "%C3" the character U+00C3
    // rather than part of a UTF-8 sequence.
    images.AddFrom(QStringLiteral("<p>x</p><img src=\"pics/a%20b.PNG\" width=\"40\"><IMG alt=\"none\">"
                                  "<img height=\"7\" src=\"%u00e9t%C3.jpeg\"/><img src=\"c.gif\""));
    ASSERT_EQ(images.Count(), 2);
    EXPECT_EQ(images.Strings(0), QStringLiteral("pics\\a b.PNG"));
    EXPECT_EQ(images.Objects(0)->Width(), QStringLiteral("40"));
    EXPECT_EQ(images.Objects(0)->Height(), QStringLiteral("auto"));
    EXPECT_EQ(images.Objects(0)->Mime(), QStringLiteral("image/png"));
    EXPECT_EQ(images.Strings(1), QStringLiteral("\u00e9t\u00c3.jpeg"));
    EXPECT_EQ(images.Objects(1)->Height(), QStringLiteral("7"));
    EXPECT_EQ(images.Objects(1)->Mime(), QStringLiteral("image/jpeg"));
    EXPECT_EQ(THTMLImage(QStringLiteral("<img src=\"x.bmp\">")).Mime(), QStringLiteral("image/bmp"));
    EXPECT_EQ(THTMLImage(QStringLiteral("<img src=\"x.svg\">")).Mime(), QStringLiteral("application/octet-stream"));

    THTMLImageList copy(QString(), QString(), false);
    copy.Append(images);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Objects(1)->Tag(), images.Objects(1)->Tag());
    // Append makes new objects with equal tags, so the lists share none.
    EXPECT_NE(copy.Objects(1), images.Objects(1));
    EXPECT_EQ(images.Dir(), QStringLiteral("/tmp/export"));
}
