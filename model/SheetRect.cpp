/*
 * Tests a sheet rectangle for the unset state and puts it back into it.
 */
#include "model/SheetRect.h"

bool IsZeroRect(const TSheetRect& rect)
{
    return rect.Left == 0 && rect.Top == 0 && rect.Right == 0 && rect.Bottom == 0;
}

void ClearRect(TSheetRect& rect)
{
    rect = TSheetRect();
}
