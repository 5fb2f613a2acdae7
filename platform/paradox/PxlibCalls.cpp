// The pxlib functions the program calls, bound to the library when the first of them is called rather than when the
// program starts: pxlib brings the GNOME structured-file stack (gsf, gio, gobject, libxml2), which every start would
// otherwise load and relocate, though only the conversion of a legacy database and the definition archives read or
// write Paradox tables. Hidden, so that nothing outside the program takes them for pxlib's own.

// pxlib's header declares its C functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include "platform/base/RuntimeLibrary.h"

namespace
{
    // The versioned name is the one a runtime installation provides; a plain "libpx.so" usually
    // comes only with the development files.
    constexpr const char* PxlibName = "libpx.so.0";

    // One pointer for each pxlib function the program uses. The types are taken from paradox.h by
    // decltype, which only inspects the declaration, so a changed signature shows up as a compile
    // error in the forwarder below. A further function needs three additions: a field here, a
    // BindPxlib line and a forwarder.
    struct TPxlibCalls
    {
        decltype(&::PX_GregorianToSdn) GregorianToSdn = nullptr;
        decltype(&::PX_SdnToGregorian) SdnToGregorian = nullptr;
        decltype(&::PX_boot) Boot = nullptr;
        decltype(&::PX_close) Close = nullptr;
        decltype(&::PX_create_file) CreateFile = nullptr;
        decltype(&::PX_delete) Delete = nullptr;
        decltype(&::PX_delete_record) DeleteRecord = nullptr;
        decltype(&::PX_get_data_bcd) GetDataBcd = nullptr;
        decltype(&::PX_get_fields) GetFields = nullptr;
        decltype(&::PX_get_num_fields) GetNumFields = nullptr;
        decltype(&::PX_get_num_records) GetNumRecords = nullptr;
        decltype(&::PX_get_record2) GetRecord2 = nullptr;
        decltype(&::PX_get_recordsize) GetRecordsize = nullptr;
        decltype(&::PX_insert_record) InsertRecord = nullptr;
        decltype(&::PX_new) New = nullptr;
        decltype(&::PX_new3) New3 = nullptr;
        decltype(&::PX_open_file) OpenFile = nullptr;
        decltype(&::PX_set_blob_file) SetBlobFile = nullptr;
        decltype(&::PX_strdup) Strdup = nullptr;
    };

    // TFunction is deduced from the field, so the looked-up symbol gets exactly that field's type.
    // The compiler cannot check the name against the field: a wrong pairing compiles and then
    // calls a function through the wrong signature.
    template <typename TFunction> void BindPxlib(TFunction& function, void* library, const char* name)
    {
        function = RuntimeLibraryFunction<TFunction>(library, PxlibName, name);
    }

    // Bound once; a failure raises at the call and the next call tries again.
    const TPxlibCalls& Pxlib()
    {
        // The language lets one thread run this initializer while others wait, and leaves the
        // static uninitialized when the lambda throws. Since the table is filled in a local and
        // returned at the end, no caller sees it half bound. All names are looked up on the first
        // call, whichever function that call is for.
        static const TPxlibCalls calls = [] {
            void* library = LoadRuntimeLibrary(PxlibName);
            TPxlibCalls bound;
            BindPxlib(bound.GregorianToSdn, library, "PX_GregorianToSdn");
            BindPxlib(bound.SdnToGregorian, library, "PX_SdnToGregorian");
            BindPxlib(bound.Boot, library, "PX_boot");
            BindPxlib(bound.Close, library, "PX_close");
            BindPxlib(bound.CreateFile, library, "PX_create_file");
            BindPxlib(bound.Delete, library, "PX_delete");
            BindPxlib(bound.DeleteRecord, library, "PX_delete_record");
            BindPxlib(bound.GetDataBcd, library, "PX_get_data_bcd");
            BindPxlib(bound.GetFields, library, "PX_get_fields");
            BindPxlib(bound.GetNumFields, library, "PX_get_num_fields");
            BindPxlib(bound.GetNumRecords, library, "PX_get_num_records");
            BindPxlib(bound.GetRecord2, library, "PX_get_record2");
            BindPxlib(bound.GetRecordsize, library, "PX_get_recordsize");
            BindPxlib(bound.InsertRecord, library, "PX_insert_record");
            BindPxlib(bound.New, library, "PX_new");
            BindPxlib(bound.New3, library, "PX_new3");
            BindPxlib(bound.OpenFile, library, "PX_open_file");
            BindPxlib(bound.SetBlobFile, library, "PX_set_blob_file");
            BindPxlib(bound.Strdup, library, "PX_strdup");
            return bound;
        }();
        return calls;
    }
} // namespace

// C linkage gives the definitions the plain names that callers of paradox.h link against. Hidden
// visibility keeps them out of the dynamic symbol table, so calls inside libpx to its own PX_
// functions cannot be bound to these forwarders.
#define VT_PXLIB_CALL extern "C" __attribute__((visibility("hidden")))

// This and the following definitions repeat the signatures of paradox.h. Functions with C linkage
// cannot be overloaded, so a parameter list that differs from the header is rejected by the
// compiler. A failure to load the library leaves through the forwarder as an exception, not as a
// pxlib return code.
VT_PXLIB_CALL long int PX_GregorianToSdn(int year, int month, int day)
{
    return Pxlib().GregorianToSdn(year, month, day);
}

VT_PXLIB_CALL void PX_SdnToGregorian(long int sdn, int* pYear, int* pMonth, int* pDay)
{
    Pxlib().SdnToGregorian(sdn, pYear, pMonth, pDay);
}

// Loading the library does not include this step: Pxlib() only fills the table, and pxlib's own
// set-up runs when a caller asks for it here.
VT_PXLIB_CALL void PX_boot(void)
{
    Pxlib().Boot();
}

VT_PXLIB_CALL void PX_close(pxdoc_t* pxdoc)
{
    Pxlib().Close(pxdoc);
}

VT_PXLIB_CALL int PX_create_file(pxdoc_t* pxdoc, pxfield_t* pxf, int numfields, const char* filename, int type)
{
    return Pxlib().CreateFile(pxdoc, pxf, numfields, filename, type);
}

// Goes through the same table as PX_new and PX_new3, so the library that allocated the document
// also frees it.
VT_PXLIB_CALL void PX_delete(pxdoc_t* pxdoc)
{
    Pxlib().Delete(pxdoc);
}

VT_PXLIB_CALL int PX_delete_record(pxdoc_t* pxdoc, int recno)
{
    return Pxlib().DeleteRecord(pxdoc, recno);
}

VT_PXLIB_CALL int PX_get_data_bcd(pxdoc_t* pxdoc, unsigned char* data, int len, char** value)
{
    return Pxlib().GetDataBcd(pxdoc, data, len, value);
}

// The array belongs to the document, so the caller must not free it or use it after PX_delete.
VT_PXLIB_CALL pxfield_t* PX_get_fields(pxdoc_t* pxdoc)
{
    return Pxlib().GetFields(pxdoc);
}

VT_PXLIB_CALL int PX_get_num_fields(pxdoc_t* pxdoc)
{
    return Pxlib().GetNumFields(pxdoc);
}

VT_PXLIB_CALL int PX_get_num_records(pxdoc_t* pxdoc)
{
    return Pxlib().GetNumRecords(pxdoc);
}

// The caller provides the data buffer, which must hold at least PX_get_recordsize bytes.
VT_PXLIB_CALL char* PX_get_record2(pxdoc_t* pxdoc, int recno, char* data, int* deleted, pxdatablockinfo_t* pxdbinfo)
{
    return Pxlib().GetRecord2(pxdoc, recno, data, deleted, pxdbinfo);
}

VT_PXLIB_CALL int PX_get_recordsize(pxdoc_t* pxdoc)
{
    return Pxlib().GetRecordsize(pxdoc);
}

VT_PXLIB_CALL int PX_insert_record(pxdoc_t* pxdoc, pxval_t** dataptr)
{
    return Pxlib().InsertRecord(pxdoc, dataptr);
}

VT_PXLIB_CALL pxdoc_t* PX_new(void)
{
    return Pxlib().New();
}

// pxlib keeps the handlers and the user pointer in the document, so they have to stay valid until
// PX_delete has returned.
VT_PXLIB_CALL pxdoc_t* PX_new3(void (*errorhandler)(pxdoc_t* p, int type, const char* msg, void* data),
                               void* (*allocproc)(pxdoc_t* p, size_t size, const char* caller),
                               void* (*reallocproc)(pxdoc_t* p, void* mem, size_t size, const char* caller),
                               void (*freeproc)(pxdoc_t* p, void* mem),
                               void* errorhandler_user_data)
{
    return Pxlib().New3(errorhandler, allocproc, reallocproc, freeproc, errorhandler_user_data);
}

VT_PXLIB_CALL int PX_open_file(pxdoc_t* pxdoc, const char* filename)
{
    return Pxlib().OpenFile(pxdoc, filename);
}

VT_PXLIB_CALL int PX_set_blob_file(pxdoc_t* pxdoc, const char* filename)
{
    return Pxlib().SetBlobFile(pxdoc, filename);
}

// The copy comes from the document's allocator. Strings that pxlib frees itself, such as the field
// names given to PX_create_file, have to be made this way.
VT_PXLIB_CALL char* PX_strdup(pxdoc_t* pxdoc, const char* str)
{
    return Pxlib().Strdup(pxdoc, str);
}

#undef VT_PXLIB_CALL
