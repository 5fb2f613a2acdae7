// The libxlsxwriter functions the program calls, bound to the library when the first of them is called rather than
// when the program starts: libxlsxwriter brings minizip and OpenSSL's libcrypto, which every start would otherwise
// load and relocate, though only the workbook exports write through it. Hidden, so that nothing outside the program
// takes them for libxlsxwriter's own.

#include <xlsxwriter.h>

#include "platform/base/RuntimeLibrary.h"

namespace
{
    constexpr const char* XlsxwriterName = "libxlsxwriter.so.4";

    struct TXlsxwriterCalls
    {
        decltype(&::workbook_new) workbook_new = nullptr;
        decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
        decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
        decltype(&::workbook_close) workbook_close = nullptr;
        decltype(&::workbook_set_custom_property_string) workbook_set_custom_property_string = nullptr;
        decltype(&::lxw_strerror) lxw_strerror = nullptr;
    };

    template <typename TFunction> void BindXlsxwriter(TFunction& function, void* library, const char* name)
    {
        function = RuntimeLibraryFunction<TFunction>(library, XlsxwriterName, name);
    }

    // Bound once; a failure raises at the call and the next call tries again.
    const TXlsxwriterCalls& Xlsxwriter()
    {
        static const TXlsxwriterCalls calls = [] {
            void* library = LoadRuntimeLibrary(XlsxwriterName);
            TXlsxwriterCalls bound;
            BindXlsxwriter(bound.workbook_new, library, "workbook_new");
            BindXlsxwriter(bound.workbook_add_worksheet, library, "workbook_add_worksheet");
            BindXlsxwriter(bound.worksheet_write_string, library, "worksheet_write_string");
            BindXlsxwriter(bound.workbook_close, library, "workbook_close");
            BindXlsxwriter(bound.workbook_set_custom_property_string, library, "workbook_set_custom_property_string");
            BindXlsxwriter(bound.lxw_strerror, library, "lxw_strerror");
            return bound;
        }();
        return calls;
    }
} // namespace

#define VT_XLSXWRITER_CALL extern "C" __attribute__((visibility("hidden")))

VT_XLSXWRITER_CALL lxw_workbook* workbook_new(const char* filename)
{
    return Xlsxwriter().workbook_new(filename);
}

VT_XLSXWRITER_CALL lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* sheetname)
{
    return Xlsxwriter().workbook_add_worksheet(workbook, sheetname);
}

VT_XLSXWRITER_CALL lxw_error
worksheet_write_string(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* string, lxw_format* format)
{
    return Xlsxwriter().worksheet_write_string(worksheet, row, col, string, format);
}

VT_XLSXWRITER_CALL lxw_error workbook_close(lxw_workbook* workbook)
{
    return Xlsxwriter().workbook_close(workbook);
}

VT_XLSXWRITER_CALL lxw_error workbook_set_custom_property_string(lxw_workbook* workbook,
                                                                 const char* name,
                                                                 const char* value)
{
    return Xlsxwriter().workbook_set_custom_property_string(workbook, name, value);
}

VT_XLSXWRITER_CALL char* lxw_strerror(lxw_error error_num)
{
    return Xlsxwriter().lxw_strerror(error_num);
}

#undef VT_XLSXWRITER_CALL
