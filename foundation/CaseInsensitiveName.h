#pragma once

#include <cstddef>

#include <QString>

// A name as a hash key that finds it whatever its case: two keys are equal when QString::compare without regard
// to case says so, and the hash folds case the same way. The name keeps its spelling.
struct TCaseInsensitiveName
{
    QString Name;
};

bool operator==(const TCaseInsensitiveName& a, const TCaseInsensitiveName& b) noexcept;
size_t qHash(const TCaseInsensitiveName& key, size_t seed = 0) noexcept;
