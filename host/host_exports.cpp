// The host's plug-in interface, exported by name from lumora.exe, where the plug-in's binding
// looks for it (the process's main module).
#include "host_impl.h"
#include "journal.h"

#include <type_traits>

#define HOST_UNPAREN(...) __VA_ARGS__

#define HOST_EXPORT(R, name, P, A)                                                                 \
    extern "C" __declspec(dllexport) R VIEWER_CALL name P                                          \
    {                                                                                              \
        Journal::instance().call(#name, HOST_UNPAREN A);                                           \
        if (host_impl().name)                                                                      \
            return host_impl().name A;                                                             \
        return std::type_identity_t<R>();                                                          \
    }

VIEWER_HOST_FUNCTIONS(HOST_EXPORT, HOST_EXPORT)
VIEWER_OPTIONAL_FUNCTIONS(HOST_EXPORT, HOST_EXPORT)

HostImpl& host_impl()
{
    static HostImpl impl;
    return impl;
}
