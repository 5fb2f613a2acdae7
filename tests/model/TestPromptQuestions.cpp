/*
 * Runs the free prompt functions against a scripted prompt that hands out queued answers in order
 * and records each message put to it. The functions take no prompt argument: the TPromptScope
 * built at the start of a test makes them reach the script, so it has to exist before the first
 * question. The tests check the returned answer and also the recorded messages, because Count()
 * shows whether a question was really asked.
 */
#include <gtest/gtest.h>

#include "foundation/Exceptions.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"

// What scanning asks of the prompt: help contexts, Retry/Cancel, the question for many records whose "to all"
// answer holds for a run, error details and an input box.
namespace
{
    TEST(PromptQuestions, AToAllAnswerHoldsForTheRun)
    {
        TScriptedPrompt prompt;
        TPromptScope scope(prompt);
        prompt.AddYesNoToAllAnswers({ynNo, ynYesToAll, ynNo});
        // This variable carries the standing answer from call to call. ynNo settles sheet 1 only,
        // while ynYesToAll from sheet 2 answers sheets 3 to 5 without a message, so the count
        // stays at 2.
        TYesNoToAll run = ynNone;
        EXPECT_EQ(PromptCheckYesNoToAll(QStringLiteral("Overwrite sheet 1?"), run), ynNo);
        EXPECT_EQ(PromptCheckYesNoToAll(QStringLiteral("Overwrite sheet 2?"), run), ynYesToAll);
        for (int sheet = 3; sheet < 6; ++sheet) {
            EXPECT_EQ(PromptCheckYesNoToAll(QStringLiteral("Overwrite sheet %1?").arg(sheet), run), ynYesToAll);
        }
        EXPECT_EQ(prompt.Count(), 2);
        EXPECT_EQ(prompt.LastText(), QStringLiteral("Overwrite sheet 2?"));
        // Asking unconditionally asks again and replaces the kept answer; a new run starts without one.
        EXPECT_EQ(PromptYesNoToAll(QStringLiteral("Again?"), run), ynNo);
        EXPECT_EQ(run, ynNo);
        EXPECT_EQ(prompt.Count(), 3);
    }

    TEST(PromptQuestions, AnInputBoxGivesTheTextOrLeavesTheValueOnCancel)
    {
        TScriptedPrompt prompt;
        TPromptScope scope(prompt);
        // std::nullopt plays Cancel: the second call returns false and value keeps the 1234 of the
        // first.
        prompt.AddInputAnswers({QStringLiteral("1234"), std::nullopt});
        QString value = QStringLiteral("12");
        EXPECT_TRUE(PromptInput(QStringLiteral("Candidate"), QStringLiteral("Candidate number:"), value));
        EXPECT_EQ(value, QStringLiteral("1234"));
        EXPECT_FALSE(PromptInput(QStringLiteral("Candidate"), QStringLiteral("Candidate number:"), value));
        EXPECT_EQ(value, QStringLiteral("1234"));
        EXPECT_EQ(prompt.Messages().last().Title, QStringLiteral("Candidate"));
        EXPECT_EQ(prompt.LastText(), QStringLiteral("Candidate number:"));
        // With the script used up the prefilled value is confirmed.
        EXPECT_TRUE(PromptInput(QStringLiteral("Candidate"), QStringLiteral("Candidate number:"), value));
        EXPECT_EQ(value, QStringLiteral("1234"));
    }

    TEST(PromptQuestions, RetryCancelAndErrorDetails)
    {
        TScriptedPrompt prompt;
        TPromptScope scope(prompt);
        // Used up in order: Retry and Cancel by the two retry questions, Yes and OK by the first
        // error (question, then details), No by the second.
        prompt.AddAnswers({pbRetry, pbCancel, pbYes, pbOK, pbNo});
        EXPECT_TRUE(PromptRetry(QStringLiteral("Not responding"), 8001));
        EXPECT_FALSE(PromptRetry(QStringLiteral("Not responding")));
        EXPECT_EQ(prompt.Messages().at(0).Buttons, (TPromptButtons {pbRetry, pbCancel}));
        EXPECT_EQ(prompt.Messages().at(0).HelpContext, 8001);

        const ETwError error(QStringLiteral("Row 300, Track 2"));
        PromptErrorDetails(QStringLiteral("An error occurred during decoding"), &error);
        ASSERT_EQ(prompt.Count(), 4);
        EXPECT_EQ(prompt.Messages().at(2).Text,
                  QStringLiteral("An error occurred during decoding\r\n\r\nDo you want to see the details of this "
                                 "problem ?"));
        EXPECT_EQ(prompt.LastText(), QStringLiteral("Row 300, Track 2"));
        PromptErrorDetails(QStringLiteral("Again"), &error);
        EXPECT_EQ(prompt.Count(), 5); // No: the details are not shown
        // Without an error object there are no details to offer, so the message has only an OK
        // button.
        PromptErrorDetails(QStringLiteral("Plain"), nullptr);
        EXPECT_EQ(prompt.Messages().last().Buttons, TPromptButtons {pbOK});
    }
} // namespace
