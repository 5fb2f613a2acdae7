#pragma once

class TTopicList;

// The number for a new topic: the lowest number from 1 that no topic of the list uses (1 for an empty list).
int GetNextNo(const TTopicList& topics);
