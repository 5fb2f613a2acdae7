// The PostgreSQL client functions the program calls itself, bound to libpq when the first of them is called rather
// than when the program starts: libpq brings some twenty libraries of its own (TLS, Kerberos, LDAP), which every start
// would otherwise load and relocate, also on the embedded SQLite database. By the time the program calls libpq, Qt's
// PostgreSQL driver has loaded it already. Hidden, so that the driver's own calls still go straight to libpq.

#include <libpq-fe.h>

#include "platform/base/RuntimeLibrary.h"

namespace
{
    // The name carries the ABI number, since an unversioned libpq.so usually comes only with
    // development packages.
    constexpr const char* LibpqName = "libpq.so.5";

    // Adding a function takes three steps: a member here, a BindLibpq line in Libpq() and a
    // wrapper below. A member left unbound stays null and crashes at its first call.
    struct TLibpqCalls
    {
        // decltype does not evaluate its operand: it takes only the signature from libpq-fe.h, so
        // the pointers follow the header and need no linked libpq.
        decltype(&::PQclear) Clear = nullptr;
        decltype(&::PQresultStatus) ResultStatus = nullptr;
        decltype(&::PQftype) Ftype = nullptr;
        decltype(&::PQfinish) Finish = nullptr;
        decltype(&::PQstatus) Status = nullptr;
        decltype(&::PQnfields) Nfields = nullptr;
        decltype(&::PQgetvalue) Getvalue = nullptr;
        decltype(&::PQgetlength) Getlength = nullptr;
        decltype(&::PQgetisnull) Getisnull = nullptr;
        decltype(&::PQgetResult) GetResult = nullptr;
        decltype(&::PQerrorMessage) ErrorMessage = nullptr;
        decltype(&::PQtransactionStatus) TransactionStatus = nullptr;
        decltype(&::PQsetSingleRowMode) SetSingleRowMode = nullptr;
        decltype(&::PQsetClientEncoding) SetClientEncoding = nullptr;
        decltype(&::PQsendQueryParams) SendQueryParams = nullptr;
        decltype(&::PQresultErrorMessage) ResultErrorMessage = nullptr;
        decltype(&::PQparameterStatus) ParameterStatus = nullptr;
        decltype(&::PQexec) Exec = nullptr;
        decltype(&::PQconninfoFree) ConninfoFree = nullptr;
        decltype(&::PQconninfo) Conninfo = nullptr;
        decltype(&::PQconnectdbParams) ConnectdbParams = nullptr;
        decltype(&::PQclientEncoding) ClientEncoding = nullptr;
        decltype(&::pg_encoding_to_char) EncodingToChar = nullptr;
    };

    // The pointer type is deduced from the member, but nothing checks that the name belongs to it:
    // a wrong string would bind a function of another signature unnoticed.
    template <typename TFunction> void BindLibpq(TFunction& function, void* library, const char* name)
    {
        function = RuntimeLibraryFunction<TFunction>(library, LibpqName, name);
    }

    // Bound once; a failure raises at the call and the next call tries again.
    const TLibpqCalls& Libpq()
    {
        // The initialization of a local static is thread-safe: threads arriving together wait for
        // one binding, and none sees a half-filled table.
        static const TLibpqCalls calls = [] {
            // The handle is not kept, yet the pointers hold only while the library stays loaded,
            // so it must not be unloaded.
            void* library = LoadRuntimeLibrary(LibpqName);
            TLibpqCalls bound;
            BindLibpq(bound.Clear, library, "PQclear");
            BindLibpq(bound.ResultStatus, library, "PQresultStatus");
            BindLibpq(bound.Ftype, library, "PQftype");
            BindLibpq(bound.Finish, library, "PQfinish");
            BindLibpq(bound.Status, library, "PQstatus");
            BindLibpq(bound.Nfields, library, "PQnfields");
            BindLibpq(bound.Getvalue, library, "PQgetvalue");
            BindLibpq(bound.Getlength, library, "PQgetlength");
            BindLibpq(bound.Getisnull, library, "PQgetisnull");
            BindLibpq(bound.GetResult, library, "PQgetResult");
            BindLibpq(bound.ErrorMessage, library, "PQerrorMessage");
            BindLibpq(bound.TransactionStatus, library, "PQtransactionStatus");
            BindLibpq(bound.SetSingleRowMode, library, "PQsetSingleRowMode");
            BindLibpq(bound.SetClientEncoding, library, "PQsetClientEncoding");
            BindLibpq(bound.SendQueryParams, library, "PQsendQueryParams");
            BindLibpq(bound.ResultErrorMessage, library, "PQresultErrorMessage");
            BindLibpq(bound.ParameterStatus, library, "PQparameterStatus");
            BindLibpq(bound.Exec, library, "PQexec");
            BindLibpq(bound.ConninfoFree, library, "PQconninfoFree");
            BindLibpq(bound.Conninfo, library, "PQconninfo");
            BindLibpq(bound.ConnectdbParams, library, "PQconnectdbParams");
            BindLibpq(bound.ClientEncoding, library, "PQclientEncoding");
            // The one name without the PQ prefix.
            BindLibpq(bound.EncodingToChar, library, "pg_encoding_to_char");
            return bound;
        }();
        return calls;
    }
} // namespace

// C linkage gives the wrappers the very names that libpq-fe.h declares, so other files call them
// as usual and the linker finds them here. An exported definition could take precedence over
// libpq's own for the driver too.
#define VT_LIBPQ_CALL extern "C" __attribute__((visibility("hidden")))

// The wrappers go through the table, as calling the PQ name inside would recurse. Each may raise a
// C++ exception when libpq cannot be bound, which callers of a C function may not expect.
VT_LIBPQ_CALL void PQclear(PGresult* res)
{
    Libpq().Clear(res);
}

VT_LIBPQ_CALL ExecStatusType PQresultStatus(const PGresult* res)
{
    return Libpq().ResultStatus(res);
}

VT_LIBPQ_CALL Oid PQftype(const PGresult* res, int field_num)
{
    return Libpq().Ftype(res, field_num);
}

// Needed also for a connection that failed to open; the pointer is dead afterwards.
VT_LIBPQ_CALL void PQfinish(PGconn* conn)
{
    Libpq().Finish(conn);
}

VT_LIBPQ_CALL ConnStatusType PQstatus(const PGconn* conn)
{
    return Libpq().Status(conn);
}

VT_LIBPQ_CALL int PQnfields(const PGresult* res)
{
    return Libpq().Nfields(res);
}

// The text belongs to the result and dies with PQclear. A NULL reads as an empty string, so
// PQgetisnull has to tell them apart.
VT_LIBPQ_CALL char* PQgetvalue(const PGresult* res, int tup_num, int field_num)
{
    return Libpq().Getvalue(res, tup_num, field_num);
}

// Needed for binary values, where a zero byte does not end the data.
VT_LIBPQ_CALL int PQgetlength(const PGresult* res, int tup_num, int field_num)
{
    return Libpq().Getlength(res, tup_num, field_num);
}

VT_LIBPQ_CALL int PQgetisnull(const PGresult* res, int tup_num, int field_num)
{
    return Libpq().Getisnull(res, tup_num, field_num);
}

// To be called until it returns null before the connection takes another command; each result
// needs its own PQclear.
VT_LIBPQ_CALL PGresult* PQgetResult(PGconn* conn)
{
    return Libpq().GetResult(conn);
}

// The text belongs to the connection and changes with later calls, so copy it at once, as
// HeardWords does.
VT_LIBPQ_CALL char* PQerrorMessage(const PGconn* conn)
{
    return Libpq().ErrorMessage(conn);
}

VT_LIBPQ_CALL PGTransactionStatusType PQtransactionStatus(const PGconn* conn)
{
    return Libpq().TransactionStatus(conn);
}

// Works only between PQsendQueryParams and the first PQgetResult. Returns 1 on success.
VT_LIBPQ_CALL int PQsetSingleRowMode(PGconn* conn)
{
    return Libpq().SetSingleRowMode(conn);
}

// Returns 0 on success, the reverse of PQsetSingleRowMode.
VT_LIBPQ_CALL int PQsetClientEncoding(PGconn* conn, const char* encoding)
{
    return Libpq().SetClientEncoding(conn, encoding);
}

// Returns once the command is sent; a failure of the statement itself shows only in what
// PQgetResult delivers.
VT_LIBPQ_CALL int PQsendQueryParams(PGconn* conn,
                                    const char* command,
                                    int nParams,
                                    const Oid* paramTypes,
                                    const char* const* paramValues,
                                    const int* paramLengths,
                                    const int* paramFormats,
                                    int resultFormat)
{
    return Libpq().SendQueryParams(
        conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat);
}

// Belongs to the result, so copy it before PQclear.
VT_LIBPQ_CALL char* PQresultErrorMessage(const PGresult* res)
{
    return Libpq().ResultErrorMessage(res);
}

// Null for a parameter the server has not reported.
VT_LIBPQ_CALL const char* PQparameterStatus(const PGconn* conn, const char* paramName)
{
    return Libpq().ParameterStatus(conn, paramName);
}

VT_LIBPQ_CALL PGresult* PQexec(PGconn* conn, const char* query)
{
    return Libpq().Exec(conn, query);
}

// Frees the array that PQconninfo returns.
VT_LIBPQ_CALL void PQconninfoFree(PQconninfoOption* connOptions)
{
    Libpq().ConninfoFree(connOptions);
}

VT_LIBPQ_CALL PQconninfoOption* PQconninfo(PGconn* conn)
{
    return Libpq().Conninfo(conn);
}

// Both arrays run in parallel and the keywords end with a null. A failed attempt still returns an
// object, so check PQstatus rather than the pointer.
VT_LIBPQ_CALL PGconn* PQconnectdbParams(const char* const* keywords, const char* const* values, int expand_dbname)
{
    return Libpq().ConnectdbParams(keywords, values, expand_dbname);
}

VT_LIBPQ_CALL int PQclientEncoding(const PGconn* conn)
{
    return Libpq().ClientEncoding(conn);
}

// Turns the number from PQclientEncoding into a name; the string is static and must not be freed.
VT_LIBPQ_CALL const char* pg_encoding_to_char(int encoding)
{
    return Libpq().EncodingToChar(encoding);
}

#undef VT_LIBPQ_CALL
