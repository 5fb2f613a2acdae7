#pragma once

class TStationScores;

// Whether a feedback report reports a station of its station list: a test station only when the scoring style
// scores test stations, and every station or only the one chosen (-1: all).
bool IsFeedbackStation(const TStationScores& station, bool includeTest, int chosenStation);
