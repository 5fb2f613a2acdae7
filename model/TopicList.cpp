/*
 * Adds topics to the list and finds them by number through a linear search.
 */
#include "model/TopicList.h"

TTopic& TTopicList::AddTopic(int number, const QString& name)
{
    auto topic = std::make_unique<TTopic>();
    topic->fNumber = number;
    topic->fName = name;
    // The reference is taken from the stored object, as the local pointer is empty after the move.
    return *Objects(AddObject(name, std::move(topic)));
}

int TTopicList::IndexOfTopic(int topicNo) const
{
    for (int i = 0; i < Count(); ++i) {
        // Entries without an object are skipped, so GetTopicName can use the object found without
        // a check.
        if (const TTopic* topic = Objects(i); topic != nullptr && topic->fNumber == topicNo) {
            return i;
        }
    }
    return -1;
}

QString TTopicList::GetTopicName(int topicNo) const
{
    const int index = IndexOfTopic(topicNo);
    return index < 0 ? QString() : Objects(index)->fName;
}
