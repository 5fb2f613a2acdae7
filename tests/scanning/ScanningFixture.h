#pragma once

#include <gtest/gtest.h>

#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "tests/scanning/ScanEnvironment.h"

// The scanning environment with a scripted prompt that records every box.
class TScanningFixture : public ::testing::Test, public TScanEnvironment
{
protected:
    static void WriteFile(const QString& fileName, const QByteArray& bytes)
    {
        ASSERT_TRUE(TScanEnvironment::WriteFile(fileName, bytes));
    }

    TScriptedPrompt FPrompt;

private:
    TPromptScope FPromptScope {FPrompt};
};
