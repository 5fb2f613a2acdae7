#include <gtest/gtest.h>

#include "model/TopicList.h"

namespace
{
    void FillAnatomyPhysiology(TTopicList& topics)
    {
        topics.Add(1, QStringLiteral("Anatomy"));
        topics.Add(4, QStringLiteral("Physiology"));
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
    source[0].fScore = 2.5f;
    TTopicList copy;
    copy.Add(9, QStringLiteral("Old"));
    copy.Assign(source);
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[0].fNumber, 1);
    EXPECT_EQ(copy[0].fScore, 2.5f);
    copy[0].fScore = 7;
    copy[1].fCount = 3;
    EXPECT_EQ(source[0].fScore, 2.5f);
    EXPECT_EQ(source[1].fCount, 0);
}
