// The FreeXL functions the program calls, bound to the library when the first of them is called rather than when the
// program starts: only the import of an .xls workbook reads through it. Hidden, so that nothing outside the program
// takes them for FreeXL's own.

#include <freexl.h>

#include "platform/base/RuntimeLibrary.h"

namespace
{
    constexpr const char* FreexlName = "libfreexl.so.1";

    struct TFreexlCalls
    {
        decltype(&::freexl_open) freexl_open = nullptr;
        decltype(&::freexl_close) freexl_close = nullptr;
        decltype(&::freexl_select_active_worksheet) freexl_select_active_worksheet = nullptr;
        decltype(&::freexl_worksheet_dimensions) freexl_worksheet_dimensions = nullptr;
        decltype(&::freexl_get_cell_value) freexl_get_cell_value = nullptr;
    };

    template <typename TFunction> void BindFreexl(TFunction& function, void* library, const char* name)
    {
        function = RuntimeLibraryFunction<TFunction>(library, FreexlName, name);
    }

    // Bound once; a failure raises at the call and the next call tries again.
    const TFreexlCalls& Freexl()
    {
        static const TFreexlCalls calls = [] {
            void* library = LoadRuntimeLibrary(FreexlName);
            TFreexlCalls bound;
            BindFreexl(bound.freexl_open, library, "freexl_open");
            BindFreexl(bound.freexl_close, library, "freexl_close");
            BindFreexl(bound.freexl_select_active_worksheet, library, "freexl_select_active_worksheet");
            BindFreexl(bound.freexl_worksheet_dimensions, library, "freexl_worksheet_dimensions");
            BindFreexl(bound.freexl_get_cell_value, library, "freexl_get_cell_value");
            return bound;
        }();
        return calls;
    }
} // namespace

#define VT_FREEXL_CALL extern "C" __attribute__((visibility("hidden")))

VT_FREEXL_CALL int freexl_open(const char* path, const void** xls_handle)
{
    return Freexl().freexl_open(path, xls_handle);
}

VT_FREEXL_CALL int freexl_close(const void* xls_handle)
{
    return Freexl().freexl_close(xls_handle);
}

VT_FREEXL_CALL int freexl_select_active_worksheet(const void* xls_handle, unsigned short sheet_index)
{
    return Freexl().freexl_select_active_worksheet(xls_handle, sheet_index);
}

VT_FREEXL_CALL int freexl_worksheet_dimensions(const void* xls_handle, unsigned int* rows, unsigned short* columns)
{
    return Freexl().freexl_worksheet_dimensions(xls_handle, rows, columns);
}

VT_FREEXL_CALL int
freexl_get_cell_value(const void* xls_handle, unsigned int row, unsigned short column, FreeXL_CellValue* value)
{
    return Freexl().freexl_get_cell_value(xls_handle, row, column, value);
}

#undef VT_FREEXL_CALL
