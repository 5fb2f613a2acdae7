#include <functional>

#include <gtest/gtest.h>

#include "platform/base/TwError.h"
#include "platform/registry/RegistryError.h"
#include "platform/sql/SqlError.h"

namespace
{
    struct TThrowCase
    {
        const char* Name;
        std::function<void()> Throw;
    };

    // The layers below the foundation raise their own errors; one catch of the base takes each of them with its
    // message, so a command's single catch never lets one through.
    TEST(ErrorRoot, EveryLayersErrorIsCaughtAsTheBase)
    {
        const QString text = QStringLiteral("Station \u00e9t\u00e9 could not be saved");
        const TThrowCase cases[] = {
            {"base", [&] { throw ETwError(text); }},
            {"SQL", [&] { throw ESqlError(text, QStringLiteral("SELECT 1")); }},
            {"registry", [&] { throw ERegistryError(text); }},
        };
        for (const TThrowCase& row : cases) {
            SCOPED_TRACE(row.Name);
            try {
                row.Throw();
                ADD_FAILURE() << "nothing thrown";
            } catch (const ETwError& e) {
                EXPECT_EQ(e.Message(), text);
                EXPECT_EQ(QString::fromStdString(e.what()), text);
            }
        }
    }

    TEST(ErrorRoot, SqlErrorKeepsItsStatement)
    {
        try {
            throw ESqlError(QStringLiteral("no such table"), QStringLiteral("SELECT * FROM nowhere"));
        } catch (const ETwError& e) {
            const auto* sql = dynamic_cast<const ESqlError*>(&e);
            ASSERT_NE(sql, nullptr);
            EXPECT_EQ(sql->Statement(), QStringLiteral("SELECT * FROM nowhere"));
        }
    }
} // namespace
