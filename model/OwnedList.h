#pragma once

#include <memory>
#include <vector>

// An ordered list that owns its elements. Assign replaces the content by copies of the source's
// elements (each element's own Assign), so a copy never shares or doubles elements.
template <typename T> class TOwnedList
{
public:
    TOwnedList() = default;
    TOwnedList(const TOwnedList&) = delete;
    TOwnedList& operator=(const TOwnedList&) = delete;
    TOwnedList(TOwnedList&&) noexcept = default;
    TOwnedList& operator=(TOwnedList&&) noexcept = default;

    void Assign(const TOwnedList& source)
    {
        if (&source == this) {
            return;
        }
        FItems.clear();
        for (const auto& item : source.FItems) {
            Add().Assign(*item);
        }
    }

    // Appends a new element and returns it.
    T& Add()
    {
        FItems.push_back(std::make_unique<T>());
        return *FItems.back();
    }

    void Clear()
    {
        FItems.clear();
    }

    int Count() const
    {
        return static_cast<int>(FItems.size());
    }

    T& operator[](int index)
    {
        return *FItems.at(static_cast<std::size_t>(index));
    }

    const T& operator[](int index) const
    {
        return *FItems.at(static_cast<std::size_t>(index));
    }

    auto begin() const
    {
        return FItems.begin();
    }

    auto end() const
    {
        return FItems.end();
    }

private:
    std::vector<std::unique_ptr<T>> FItems;
};
