// Stand-in for the VCL's SysInit unit: what a module knows about itself.
#pragma once

#include <windows.h>

namespace vcl {

// The module the stand-in is linked into, found from the address of its own code: the plug-in
// DLL inside a host, the executable in tests. Never GetModuleHandle(nullptr), which is the host's
// executable: window classes, dialog templates and resources of ours are registered with and
// looked up in our own module.
HINSTANCE HInstance();

} // namespace vcl
