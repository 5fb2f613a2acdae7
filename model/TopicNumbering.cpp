#include "model/TopicNumbering.h"

#include <algorithm>
#include <vector>

#include "model/TopicList.h"

int GetNextNo(const TTopicList& topics)
{
    std::vector<int> numbers;
    numbers.reserve(size_t(topics.Count()));
    for (int i = 0; i < topics.Count(); ++i) {
        if (const TTopic* topic = topics.Objects(i)) {
            numbers.push_back(topic->fNumber);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    int next = 1;
    for (const int number : numbers) {
        if (number > next) {
            break;
        }
        // Numbers below 1 or used twice do not take a number from the new topic.
        if (number == next) {
            ++next;
        }
    }
    return next;
}
