#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

class TCustomOSCEResponse;

// One importance group while a station's maximum is shared out: its name, its share of the maximum and the
// number of responses in it.
struct TResponseGroup
{
    QString Text;
    float Score = 0;
    int Count = 0;
};

// The importance groups of one calculation, numbered from 1 in the order of the importance texts.
class TResponseGroups final
{
public:
    // A group for each text, weighted by the score at the same position. A score that is not a number raises
    // EConvertError, a text without a score EListError.
    TResponseGroups(const QStringList& texts, const QStringList& scores);

    // Each group's score becomes maxScore x its weight / the weights' total. False, changing nothing, when the
    // weights add up to 0: there is nothing to share by.
    bool Share(float maxScore);
    // Sets every count to 0.
    void ResetCounts();
    // Adds the response to the count of its group; a group beyond the texts raises EListError.
    void Count(const TCustomOSCEResponse& response);
    // Rescales the response to its group's share divided over the responses counted in the group.
    void Rescale(TCustomOSCEResponse& response) const;

    const std::vector<TResponseGroup>& Groups() const;

private:
    // The position of the response's group; raises EListError for a group beyond the texts.
    std::size_t GroupIndex(const TCustomOSCEResponse& response) const;

    std::vector<TResponseGroup> FGroups;
    double FTotal = 0;
};
