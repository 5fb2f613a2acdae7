/*
 * Follows a message box from the Prompt functions to whichever prompt is installed and back as an
 * answer. TPromptScope installs a TScriptedPrompt, which records each message and replies from its
 * queued answers. The remaining tests cover the button chosen when nobody answers, the one Escape
 * stands for, and the nesting of scopes. The installed prompt is shared state, so each test sets
 * what it needs first.
 */
#include <gtest/gtest.h>

#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"

namespace
{
    TEST(ModelPrompt, TheCommonBoxesReachTheInstalledPrompt)
    {
        TScriptedPrompt prompt;
        // Declared after the prompt, the scope is destroyed before it, so the installed prompt
        // does not outlive its object.
        TPromptScope scope(prompt);
        // Every box takes the next answer, as preset message-box answers do.
        prompt.AddAnswers({pbOK, pbOK, pbOK, pbNo});
        PromptInformation(QStringLiteral("info"));
        PromptWarning(QStringLiteral("warn"));
        PromptError(QStringLiteral("error"));
        EXPECT_FALSE(PromptConfirm(QStringLiteral("sure?")));
        // Four answers were queued for five boxes: the notices used three and the first
        // confirmation took pbNo. This call finds the queue empty and still returns true.
        EXPECT_TRUE(PromptConfirm(QStringLiteral("again?")));
        // Stops here on a wrong count, because the at() calls below need those entries to exist.
        ASSERT_EQ(prompt.Count(), 5);
        const QList<TPromptMessage>& shown = prompt.Messages();
        EXPECT_EQ(shown.at(0).Kind, pkInformation);
        EXPECT_EQ(shown.at(1).Kind, pkWarning);
        EXPECT_EQ(shown.at(2).Kind, pkError);
        EXPECT_EQ(shown.at(2).Buttons, TPromptButtons {pbOK});
        EXPECT_EQ(shown.at(3).Kind, pkConfirmation);
        EXPECT_EQ(shown.at(3).Buttons, (TPromptButtons {pbYes, pbNo}));
        EXPECT_EQ(prompt.LastText(), QStringLiteral("again?"));
    }

    TEST(ModelPrompt, AQuestionCarriesItsCaptions)
    {
        TScriptedPrompt prompt;
        TPromptScope scope(prompt);
        prompt.AddAnswers({pbRetry});
        const TPromptButton answer = PromptQuestion(QStringLiteral("Reader not ready"),
                                                    {pbRetry, pbCancel},
                                                    pbCancel,
                                                    {{pbRetry, QStringLiteral("Try again")}});
        EXPECT_EQ(answer, pbRetry);
        EXPECT_EQ(prompt.Messages().last().Captions.value(pbRetry), QStringLiteral("Try again"));
        EXPECT_EQ(prompt.Messages().last().DefaultButton, pbCancel);
    }

    TEST(ModelPrompt, DefaultAndEscapeAnswers)
    {
        TPromptMessage message;
        message.Buttons = {pbYes, pbNo, pbCancel};
        EXPECT_EQ(DefaultAnswer(message), pbYes);
        message.DefaultButton = pbCancel;
        EXPECT_EQ(DefaultAnswer(message), pbCancel);
        message.DefaultButton = pbRetry; // not among the buttons
        EXPECT_EQ(DefaultAnswer(message), pbYes);
        // Cancel wins over No, No over Yes, and Abort over Retry and Ignore. A lone button is
        // returned whatever it is.
        EXPECT_EQ(EscapeButton({pbYes, pbNo, pbCancel}), pbCancel);
        EXPECT_EQ(EscapeButton({pbYes, pbNo}), pbNo);
        EXPECT_EQ(EscapeButton({pbAbort, pbRetry, pbIgnore}), pbAbort);
        EXPECT_EQ(EscapeButton({pbOK}), pbOK);
        EXPECT_EQ(EscapeButton({pbRetry}), pbRetry);
    }

    TEST(ModelPrompt, WithoutAPromptTheDefaultAnswers)
    {
        // Clears the shared prompt so the result does not depend on what was installed before.
        SetModelPrompt(nullptr);
        EXPECT_EQ(PromptQuestion(QStringLiteral("go on?"), {pbYes, pbNo}, pbNo), pbNo);
        EXPECT_TRUE(PromptConfirm(QStringLiteral("sure?")));
    }

    TEST(ModelPrompt, AScopePutsThePreviousPromptBack)
    {
        TScriptedPrompt outer;
        TPromptScope outerScope(outer);
        {
            TScriptedPrompt inner;
            TPromptScope innerScope(inner);
            PromptInformation(QStringLiteral("inner"));
            EXPECT_EQ(inner.Count(), 1);
        }
        PromptInformation(QStringLiteral("outer"));
        // A count of 1 shows that the inner box did not also reach the outer prompt.
        EXPECT_EQ(outer.Count(), 1);
        EXPECT_EQ(outer.LastText(), QStringLiteral("outer"));
    }
} // namespace
