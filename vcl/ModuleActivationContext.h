// The activation context of the module's own manifest, for windows that must be version 6 of the
// common controls (the progress bar's marquee, check boxes drawn on their parent's face).
#pragma once

#include <windows.h>

namespace vcl {

// The module's context (made once from its manifest resource ISOLATIONAWARE_MANIFEST_RESOURCE_ID)
// is active on this thread while the scope lasts; without such a resource the process's context
// stays in force.
class ModuleContextScope {
public:
    ModuleContextScope();
    ~ModuleContextScope();
    ModuleContextScope(const ModuleContextScope&) = delete;
    ModuleContextScope& operator=(const ModuleContextScope&) = delete;

private:
    ULONG_PTR cookie_ = 0;
};

} // namespace vcl
