#pragma once

// The item defaults of a station (maximum, weighted score, pass mark) beside the examination's: the editor shows
// the examination's value where the station has none of its own, and stores a value as its own only where it
// differs from the examination's, so that a later change of the examination's default reaches the station.

// The station's own value, else (NaN) the examination's.
float ShownItemDefault(float own, float exam);
// NaN (not set) unless the value differs from the examination's; a NaN examination value counts as equal.
float StoredItemDefault(float value, float exam);
