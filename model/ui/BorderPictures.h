#pragma once

#include <QIcon>
#include <QPixmap>

#include "model/ModelDefs.h"
#include "model/ModelSets.h"

// Pictures of the border buttons and of the response box choices, drawn in the palette of the widget given.

// A square whose sides in the set are drawn bold and the others faint.
QIcon BorderSidesIcon(TBorder sides, const QPalette& palette);
// Three response boxes as the choice draws them: boxed together, each boxed, not boxed or underlined.
QPixmap ResponseBoxPicture(TResponseBorderStyle style, const QPalette& palette);
