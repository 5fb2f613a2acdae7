#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "foundation/StringList.h"
#include "model/SheetDefTypes.h"

// A list of sheet or client definitions keyed by their descriptions; the list owns its definitions.
template <class T> class TDefinitionList : public TStringList<T>
{
public:
    // A description and its definition, as lists to choose from hold them.
    using TEntry = QPair<QString, T*>;

    // The first definition whose file name equals the name, ignoring case; null when none does.
    T* Find(const QString& fileName) const
    {
        for (int i = 0; i < this->Count(); ++i) {
            T* definition = this->Objects(i);
            if (definition != nullptr && definition->fFileName.compare(fileName, Qt::CaseInsensitive) == 0) {
                return definition;
            }
        }
        return nullptr;
    }

    // Replaces the entries with the active definitions in list order, and the hidden one named by unhide (ignoring
    // case) in its place, so that a definition already chosen stays selectable.
    void AssignActive(QList<TEntry>& to, const QString& unhide) const
    {
        to.clear();
        for (int i = 0; i < this->Count(); ++i) {
            T* definition = this->Objects(i);
            if (definition == nullptr) {
                continue;
            }
            if (definition->fStatus == ssActive
                || (!unhide.isEmpty() && definition->fFileName.compare(unhide, Qt::CaseInsensitive) == 0)) {
                to.append({this->Strings(i), definition});
            }
        }
    }
};
