#pragma once

// A system library that the program loads when it first calls it rather than when it starts: one that only some
// paths need and that brings many libraries of its own (the PostgreSQL client, the Paradox reader), so that a start
// that never takes those paths does not load and relocate them. Both raise ETwError naming the library and what the
// system said when it cannot be loaded or lacks the function; a library loaded already (by a Qt plugin, or by an
// earlier call) is not loaded again.
void* LoadRuntimeLibrary(const char* soname);
void* RuntimeLibrarySymbol(void* library, const char* soname, const char* name);

// The function of that name, as the type its header declares.
template <typename TFunction> TFunction RuntimeLibraryFunction(void* library, const char* soname, const char* name)
{
    return reinterpret_cast<TFunction>(RuntimeLibrarySymbol(library, soname, name));
}
