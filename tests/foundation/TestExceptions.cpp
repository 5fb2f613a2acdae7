/*
 * Checks that an exception caught through its base type keeps a non-ASCII message, with what()
 * giving it as UTF-8.
 */
#include <gtest/gtest.h>

#include "foundation/Exceptions.h"

TEST(Exceptions, MessageKeepsUnicode)
{
    const QString text = QStringLiteral("Station \u00e9t\u00e9 could not be saved");
    try {
        throw EDatabaseError(text);
    } catch (const ETwError& e) {
        EXPECT_EQ(e.Message(), text);
        EXPECT_EQ(QString::fromStdString(e.what()), text);
    }
}
