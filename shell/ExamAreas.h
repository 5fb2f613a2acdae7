#pragma once

class TClientDef;
class TSheetDef;

// Gives an examination type the areas of the sheet type that it does not define itself: for every area kind the
// client definition holds none of (as counted when it was loaded), copies of the sheet definition's areas of that
// kind are appended, and for response areas also its grade areas, so that every sheet of the examination can be
// laid out.
void CompleteClientAreas(TClientDef& client, const TSheetDef& sheet);
