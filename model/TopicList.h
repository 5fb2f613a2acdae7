#pragma once

#include <QString>

#include "model/OwnedList.h"
#include "model/Topic.h"

// The topics of an examination in list order; the list owns its topics. Topic numbers in one list are
// unique and at least 1.
class TTopicList final : public TOwnedList<TTopic>
{
public:
    using TOwnedList<TTopic>::Add;
    TTopic& Add(int number, const QString& name);

    // The position of the first topic with that number, -1 when there is none.
    int IndexOfTopic(int topicNo) const;
    // That topic's name, empty when there is none.
    QString GetTopicName(int topicNo) const;
};
