/*
 * Checks that topics are found by their number and that assigning a list gives an independent
 * copy.
 */
#include <gtest/gtest.h>

#include "model/TopicList.h"

namespace
{
    void FillAnatomyPhysiology(TTopicList& topics)
    {
        // The numbers 1 and 4 differ from the positions 0 and 1, so mixing up number and index
        // would show.
        topics.AddTopic(1, QStringLiteral("Anatomy"));
        topics.AddTopic(4, QStringLiteral("Physiology"));
    }
} // namespace

TEST(TopicList, LooksUpByNumber)
{
    TTopicList topics;
    FillAnatomyPhysiology(topics);
    EXPECT_EQ(topics.IndexOfTopic(4), 1);
    EXPECT_EQ(topics.IndexOfTopic(2), -1);
    EXPECT_EQ(topics.GetTopicName(1), QStringLiteral("Anatomy"));
    EXPECT_EQ(topics.GetTopicName(2), QString());
}

TEST(TopicList, AssignGivesTheCopyItsOwnTopicsAndReplacesItsContent)
{
    TTopicList source;
    FillAnatomyPhysiology(source);
    source.Objects(0)->fScore = 2.5f;
    TTopicList copy;
    copy.AddTopic(9, QStringLiteral("Old"));
    copy.Assign(source);
    // Assigning twice shows that the content is replaced, not appended: the count stays 2 and the
    // old topic 9 is gone.
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Strings(0), QStringLiteral("Anatomy"));
    EXPECT_EQ(copy.Objects(0)->fNumber, 1);
    EXPECT_EQ(copy.Objects(0)->fScore, 2.5f);
    // Changes to the copy must not reach the source, which they would if both lists held the same
    // topic objects.
    copy.Objects(0)->fScore = 7;
    copy.Objects(1)->fCount = 3;
    EXPECT_EQ(source.Objects(0)->fScore, 2.5f);
    EXPECT_EQ(source.Objects(1)->fCount, 0);
}
