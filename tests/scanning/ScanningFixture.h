#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "tests/support/TestEnvironment.h"

// A temporary home with the shared data folders and both registry hives inside it, the OMR settings file located
// afresh, and a scripted prompt that records every box.
class TScanningFixture : public ::testing::Test
{
protected:
    TScanningFixture();
    ~TScanningFixture() override;

    QString Home() const;
    // The folder where the settings file is found first: the maker's shared folder.
    QString SharedFolder() const;
    QString IniFileName() const;

    static QByteArray ReadFile(const QString& fileName);
    static void WriteFile(const QString& fileName, const QByteArray& bytes);
    static void SetMachineValue(const QString& key, const QString& name, const QString& value);
    static void SetUserValue(const QString& key, const QString& name, const QString& value);

    TestSupport::TTempHome FHome;
    TScriptedPrompt FPrompt;

private:
    TPromptScope FPromptScope {FPrompt};
};
