#pragma once

#include <QString>

#include "foundation/PersistentStringList.h"
#include "model/Topic.h"

// The topics of an examination in list order: each entry is a topic's name with the topic as its object;
// the list owns its topics. Topic numbers in one list are unique and at least 1.
class TTopicList final : public TPersistentStringList<TTopic>
{
public:
    // Appends a topic and returns it.
    TTopic& AddTopic(int number, const QString& name);
    // The position of the first topic with that number, -1 when there is none.
    int IndexOfTopic(int topicNo) const;
    // That topic's name, empty when there is none.
    QString GetTopicName(int topicNo) const;
};
