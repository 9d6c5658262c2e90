/*
 * Maps the platform's library loading onto dlopen and symbol lookup onto dlsym.
 */
#include "platform/Library.h"

#include "platform/FileErrors.h"
#include "platform/LastError.h"

#include <dlfcn.h>

HMODULE LoadLibrary(const CString& path)
{
    const std::string name = path.ToUtf8();
    // RTLD_NOW makes unresolved symbols fail the load here rather than at first use.
    void* module = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        FailWithCode(ERROR_MOD_NOT_FOUND);
    return module;
}

void* GetProcAddress(HMODULE module, const char* name)
{
    return module == nullptr ? nullptr : dlsym(module, name);
}
