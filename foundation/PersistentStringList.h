#pragma once

#include <memory>

#include "foundation/StringList.h"

// A TStringList<T> that can copy another: the strings and a copy of every object, made with T's parameterless
// constructor and T::Assign, so the two lists never share an object.
template <class T> class TPersistentStringList : public TStringList<T>
{
public:
    // Replaces the entries by those of the source, under this list's sort and duplicate rules.
    void Assign(const TStringList<T>& source)
    {
        if (&source == this) {
            return;
        }
        this->Clear();
        for (int i = 0; i < source.Count(); ++i) {
            std::unique_ptr<T> copy;
            if (const T* object = source.Objects(i)) {
                copy = std::make_unique<T>();
                copy->Assign(*object);
            }
            this->AddObject(source.Strings(i), std::move(copy));
        }
    }
};
