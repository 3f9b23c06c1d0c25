/*
 * Finds the module that holds this code by asking Windows which module contains the address of
 * HInstance.
 */
#include "vcl/SysInit.h"

namespace vcl {

HINSTANCE HInstance()
{
    HMODULE module = nullptr;
    // The unchanged-refcount flag means the returned handle needs no FreeLibrary.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&HInstance), &module);
    return module;
}

} // namespace vcl
