/*
 * Both tests must pass, so even the chosen station is refused when it is a test station and
 * includeTest is false.
 */
#include "reporting/FeedbackStations.h"

#include "reporting/StationScores.h"

bool IsFeedbackStation(const TStationScores& station, bool includeTest, int chosenStation)
{
    return (!station.fTestQuestion || includeTest) && (chosenStation == -1 || chosenStation == station.fStationNo);
}
