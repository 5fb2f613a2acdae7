// The libzip functions the program calls, bound to the library when the first of them is called rather than when the
// program starts: libzip brings OpenSSL's libcrypto, which every start would otherwise load and relocate, though only
// archives, definition imports and workbooks use it. Hidden, so that nothing outside the program takes them for
// libzip's own.

// Declared without libzip's own visibility, which would contradict the hidden definitions below; kept out of the
// unity batch so that no earlier include declares them first.
#define ZIP_EXTERN
#include <zip.h>

#include "platform/base/RuntimeLibrary.h"

namespace
{
    // The soname carries the library's ABI number. The pointer types below come from the zip.h
    // used for compiling, so header and loaded library have to agree on that ABI.
    constexpr const char* LibzipName = "libzip.so.4";

    // One pointer for each libzip function forwarded below, named after it. decltype takes the
    // signature from zip.h without calling or linking anything, and the :: is needed because the
    // member's own name hides the global function inside the struct. A new function needs a member
    // here, a BindLibzip line and a forwarder.
    struct TLibzipCalls
    {
        decltype(&::zip_close) zip_close = nullptr;
        decltype(&::zip_discard) zip_discard = nullptr;
        decltype(&::zip_error_fini) zip_error_fini = nullptr;
        decltype(&::zip_error_init_with_code) zip_error_init_with_code = nullptr;
        decltype(&::zip_error_strerror) zip_error_strerror = nullptr;
        decltype(&::zip_fclose) zip_fclose = nullptr;
        decltype(&::zip_file_add) zip_file_add = nullptr;
        decltype(&::zip_file_get_error) zip_file_get_error = nullptr;
        decltype(&::zip_file_set_encryption) zip_file_set_encryption = nullptr;
        decltype(&::zip_fopen) zip_fopen = nullptr;
        decltype(&::zip_fopen_index) zip_fopen_index = nullptr;
        decltype(&::zip_fread) zip_fread = nullptr;
        decltype(&::zip_get_error) zip_get_error = nullptr;
        decltype(&::zip_get_name) zip_get_name = nullptr;
        decltype(&::zip_get_num_entries) zip_get_num_entries = nullptr;
        decltype(&::zip_name_locate) zip_name_locate = nullptr;
        decltype(&::zip_open) zip_open = nullptr;
        decltype(&::zip_set_default_password) zip_set_default_password = nullptr;
        decltype(&::zip_set_file_compression) zip_set_file_compression = nullptr;
        decltype(&::zip_source_file) zip_source_file = nullptr;
        decltype(&::zip_source_free) zip_source_free = nullptr;
        decltype(&::zip_stat) zip_stat = nullptr;
        decltype(&::zip_stat_init) zip_stat_init = nullptr;
        decltype(&::zip_strerror) zip_strerror = nullptr;
    };

    // TFunction is deduced from the member passed in, so the looked-up address gets that member's
    // exact type. The compiler cannot check the text in name against the member: a line pairing
    // zip_fopen with "zip_fclose" would build and then call the wrong function.
    template <typename TFunction> void BindLibzip(TFunction& function, void* library, const char* name)
    {
        function = RuntimeLibraryFunction<TFunction>(library, LibzipName, name);
    }

    // Bound once; a failure raises at the call and the next call tries again.
    const TLibzipCalls& Libzip()
    {
        // Initialization of a local static runs in one thread while others wait, and an exception
        // thrown out of it leaves the static uninitialized, which is why a later call starts over.
        static const TLibzipCalls calls = [] {
            void* library = LoadRuntimeLibrary(LibzipName);
            // Filled locally and returned whole, so no forwarder sees a partly bound table. All
            // names are looked up even when the caller needs one, so a name whose lookup raises
            // stops every libzip call, not just its own.
            TLibzipCalls bound;
            BindLibzip(bound.zip_close, library, "zip_close");
            BindLibzip(bound.zip_discard, library, "zip_discard");
            BindLibzip(bound.zip_error_fini, library, "zip_error_fini");
            BindLibzip(bound.zip_error_init_with_code, library, "zip_error_init_with_code");
            BindLibzip(bound.zip_error_strerror, library, "zip_error_strerror");
            BindLibzip(bound.zip_fclose, library, "zip_fclose");
            BindLibzip(bound.zip_file_add, library, "zip_file_add");
            BindLibzip(bound.zip_file_get_error, library, "zip_file_get_error");
            BindLibzip(bound.zip_file_set_encryption, library, "zip_file_set_encryption");
            BindLibzip(bound.zip_fopen, library, "zip_fopen");
            BindLibzip(bound.zip_fopen_index, library, "zip_fopen_index");
            BindLibzip(bound.zip_fread, library, "zip_fread");
            BindLibzip(bound.zip_get_error, library, "zip_get_error");
            BindLibzip(bound.zip_get_name, library, "zip_get_name");
            BindLibzip(bound.zip_get_num_entries, library, "zip_get_num_entries");
            BindLibzip(bound.zip_name_locate, library, "zip_name_locate");
            BindLibzip(bound.zip_open, library, "zip_open");
            BindLibzip(bound.zip_set_default_password, library, "zip_set_default_password");
            BindLibzip(bound.zip_set_file_compression, library, "zip_set_file_compression");
            BindLibzip(bound.zip_source_file, library, "zip_source_file");
            BindLibzip(bound.zip_source_free, library, "zip_source_free");
            BindLibzip(bound.zip_stat, library, "zip_stat");
            BindLibzip(bound.zip_stat_init, library, "zip_stat_init");
            BindLibzip(bound.zip_strerror, library, "zip_strerror");
            return bound;
        }();
        return calls;
    }
} // namespace

#define VT_LIBZIP_CALL extern "C" __attribute__((visibility("hidden")))

// The call goes through the member pointer of the same name, not back into this function; the
// forwarders below work alike. After a non-zero result libzip keeps the archive open, and the
// caller still has to discard it.
VT_LIBZIP_CALL int zip_close(zip_t* archive)
{
    return Libzip().zip_close(archive);
}

// Callable from a destructor: a non-null archive came from zip_open, so the library is bound by
// then and the first-call exception cannot arise here.
VT_LIBZIP_CALL void zip_discard(zip_t* archive)
{
    Libzip().zip_discard(archive);
}

VT_LIBZIP_CALL void zip_error_fini(zip_error_t* error)
{
    Libzip().zip_error_fini(error);
}

// For codes of the system kind libzip also takes the current errno, so this belongs right after
// the failed call.
VT_LIBZIP_CALL void zip_error_init_with_code(zip_error_t* error, int code)
{
    Libzip().zip_error_init_with_code(error, code);
}

VT_LIBZIP_CALL const char* zip_error_strerror(zip_error_t* error)
{
    return Libzip().zip_error_strerror(error);
}

VT_LIBZIP_CALL int zip_fclose(zip_file_t* file)
{
    return Libzip().zip_fclose(file);
}

// On success the archive owns the source; on a negative result the caller still does and has to
// free it.
VT_LIBZIP_CALL zip_int64_t zip_file_add(zip_t* archive, const char* name, zip_source_t* source, zip_flags_t flags)
{
    return Libzip().zip_file_add(archive, name, source, flags);
}

VT_LIBZIP_CALL zip_error_t* zip_file_get_error(zip_file_t* file)
{
    return Libzip().zip_file_get_error(file);
}

VT_LIBZIP_CALL int
zip_file_set_encryption(zip_t* archive, zip_uint64_t index, zip_uint16_t method, const char* password)
{
    return Libzip().zip_file_set_encryption(archive, index, method, password);
}

VT_LIBZIP_CALL zip_file_t* zip_fopen(zip_t* archive, const char* name, zip_flags_t flags)
{
    return Libzip().zip_fopen(archive, name, flags);
}

VT_LIBZIP_CALL zip_file_t* zip_fopen_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags)
{
    return Libzip().zip_fopen_index(archive, index, flags);
}

VT_LIBZIP_CALL zip_int64_t zip_fread(zip_file_t* file, void* buffer, zip_uint64_t length)
{
    return Libzip().zip_fread(file, buffer, length);
}

VT_LIBZIP_CALL zip_error_t* zip_get_error(zip_t* archive)
{
    return Libzip().zip_get_error(archive);
}

VT_LIBZIP_CALL const char* zip_get_name(zip_t* archive, zip_uint64_t index, zip_flags_t flags)
{
    return Libzip().zip_get_name(archive, index, flags);
}

VT_LIBZIP_CALL zip_int64_t zip_get_num_entries(zip_t* archive, zip_flags_t flags)
{
    return Libzip().zip_get_num_entries(archive, flags);
}

VT_LIBZIP_CALL zip_int64_t zip_name_locate(zip_t* archive, const char* name, zip_flags_t flags)
{
    return Libzip().zip_name_locate(archive, name, flags);
}

VT_LIBZIP_CALL zip_t* zip_open(const char* path, int flags, int* error)
{
    return Libzip().zip_open(path, flags, error);
}

VT_LIBZIP_CALL int zip_set_default_password(zip_t* archive, const char* password)
{
    return Libzip().zip_set_default_password(archive, password);
}

VT_LIBZIP_CALL int zip_set_file_compression(zip_t* archive, zip_uint64_t index, zip_int32_t method, zip_uint32_t level)
{
    return Libzip().zip_set_file_compression(archive, index, method, level);
}

VT_LIBZIP_CALL zip_source_t* zip_source_file(zip_t* archive, const char* path, zip_uint64_t start, zip_int64_t length)
{
    return Libzip().zip_source_file(archive, path, start, length);
}

// Only for a source that zip_file_add has not taken over; one it accepted is released with the
// archive.
VT_LIBZIP_CALL void zip_source_free(zip_source_t* source)
{
    Libzip().zip_source_free(source);
}

VT_LIBZIP_CALL int zip_stat(zip_t* archive, const char* name, zip_flags_t flags, zip_stat_t* stat)
{
    return Libzip().zip_stat(archive, name, flags, stat);
}

VT_LIBZIP_CALL void zip_stat_init(zip_stat_t* stat)
{
    Libzip().zip_stat_init(stat);
}

// The text belongs to the archive: copy it before the next failing call or before the archive is
// closed or discarded.
VT_LIBZIP_CALL const char* zip_strerror(zip_t* archive)
{
    return Libzip().zip_strerror(archive);
}

#undef VT_LIBZIP_CALL
