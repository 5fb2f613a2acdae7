#pragma once

#include <QImage>

class TSheetDef;

// The blank form of a sheet definition, drawn from its decode file as the page picture that the preview shows under
// a station's layout and that an office prints its stock of forms from: the clock track beside every row the reader
// counts, a box on every cell it reads (the digits in the cells of the number grids, captioned), the texts of the grade
// areas that a new station's responses take as printed, the identification row left free for the program's marks. The
// form's rows lie as far apart as its tracks, row 1 on the identification row. Two pixels to 1/100 inch.
QImage DrawFormPicture(const TSheetDef& sheet);
