#include "model/TopicList.h"

TTopic& TTopicList::Add(int number, const QString& name)
{
    TTopic& topic = Add();
    topic.fNumber = number;
    topic.fName = name;
    return topic;
}

int TTopicList::IndexOfTopic(int topicNo) const
{
    for (int i = 0; i < Count(); ++i) {
        if ((*this)[i].fNumber == topicNo) {
            return i;
        }
    }
    return -1;
}

QString TTopicList::GetTopicName(int topicNo) const
{
    const int index = IndexOfTopic(topicNo);
    return index < 0 ? QString() : (*this)[index].fName;
}
