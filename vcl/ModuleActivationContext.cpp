#include "vcl/ModuleActivationContext.h"

#include "vcl/SysInit.h"

#include <mutex>

namespace vcl {

namespace {

// A DLL does not get the common controls of its manifest by itself: the process's default
// context is the host's, which may name version 5. The context is made once from the module's
// own manifest resource and lives as long as the module.
class ModuleContext {
public:
    HANDLE get()
    {
        std::call_once(once_, [this] { create(); });
        return context_;
    }
    ~ModuleContext()
    {
        if (context_ != INVALID_HANDLE_VALUE)
            ReleaseActCtx(context_);
    }

private:
    void create()
    {
        const HMODULE module = HInstance();
        if (!FindResourceW(module, MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(24)))
            return; // no manifest of our own: the process's context stays in force
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(module, path, MAX_PATH);
        ACTCTXW request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = path;
        request.hModule = module;
        request.lpResourceName = MAKEINTRESOURCEW(2);
        context_ = CreateActCtxW(&request);
    }

    std::once_flag once_;
    HANDLE context_ = INVALID_HANDLE_VALUE;
};

ModuleContext moduleContext;

} // namespace

ModuleContextScope::ModuleContextScope()
{
    const HANDLE context = moduleContext.get();
    if (context != INVALID_HANDLE_VALUE && !ActivateActCtx(context, &cookie_))
        cookie_ = 0;
}

ModuleContextScope::~ModuleContextScope()
{
    if (cookie_)
        DeactivateActCtx(0, cookie_);
}

} // namespace vcl
