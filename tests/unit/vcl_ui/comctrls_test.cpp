#include "ui_test_support.h"

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

#include <doctest/doctest.h>

#include <commctrl.h>
#include <cwctype>
#include <string>

using namespace vcl;

namespace {

struct BarOnForm {
    TForm* form;
    TProgressBar* bar;
    BarOnForm()
    {
        form = New<TForm>(nullptr);
        form->SetBounds(100, 100, 300, 120);
        bar = New<TProgressBar>(form);
        bar->SetParent(form);
        bar->SetBounds(8, 8, 250, 20);
    }
    ~BarOnForm() { form->Free(); }
};

// The file of the module whose code answers the window's messages by default: the window
// library keeps the system control's own procedure in a window property.
std::wstring module_of_default_procedure(HWND window)
{
    auto* procedure = reinterpret_cast<LPCWSTR>(GetPropW(window, L"VclDefaultProc"));
    HMODULE module = nullptr;
    if (!procedure || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, procedure, &module))
        return L"";
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

BOOL CALLBACK count_window(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

} // namespace

TEST_CASE("a progress bar keeps its position within its range, before and after its window exists")
{
    BarOnForm f;
    f.bar->SetRange(0, 100);
    f.bar->SetPosition(150);
    CHECK(f.bar->Position() == 100);
    f.bar->SetPosition(-5);
    CHECK(f.bar->Position() == 0);
    f.bar->SetPosition(42);
    REQUIRE(f.bar->Handle());
    CHECK(SendMessageW(f.bar->Handle(), PBM_GETPOS, 0, 0) == 42);
    CHECK(SendMessageW(f.bar->Handle(), PBM_GETRANGE, TRUE, 0) == 0);
    CHECK(SendMessageW(f.bar->Handle(), PBM_GETRANGE, FALSE, 0) == 100);
    f.bar->SetRange(50, 80);
    CHECK(f.bar->Position() == 50);
    CHECK(SendMessageW(f.bar->Handle(), PBM_GETRANGE, TRUE, 0) == 50);
    CHECK(SendMessageW(f.bar->Handle(), PBM_GETRANGE, FALSE, 0) == 80);
    f.bar->SetPosition(99);
    CHECK(f.bar->Position() == 80);
}

TEST_CASE("asking a control for its window before its parent has one makes one window, not two")
{
    // A second window once left the first one on the form, linked to the control: its paint
    // requests went to the other window and were never answered.
    BarOnForm f;
    HWND bar = f.bar->Handle();
    int children = 0;
    EnumChildWindows(f.form->Handle(), count_window, LPARAM(&children));
    CHECK(children == 1);
    CHECK(GetParent(bar) == f.form->Handle());
    f.form->Show();
    CHECK(ui_test::pump_until([bar] { return !GetUpdateRect(bar, nullptr, FALSE); }, 2000));
}

TEST_CASE("a progress bar is the common control of version 6 when its module carries the manifest")
{
    // Under Wine, as under Windows, version 6 lives in the side-by-side store; version 5 in the
    // system folder. Without the module's own context a plug-in would get the host's choice.
    BarOnForm f;
    std::wstring module = module_of_default_procedure(f.bar->Handle());
    for (auto& c : module)
        c = towlower(c);
    INFO(std::string(module.begin(), module.end()));
    CHECK(module.find(L"microsoft.windows.common-controls") != std::wstring::npos);
    CHECK(module.find(L"_6.0.") != std::wstring::npos);
}

TEST_CASE("the marquee style is switched on the living window and leaves the position kept")
{
    BarOnForm f;
    f.bar->SetPosition(30);
    HWND bar = f.bar->Handle();
    auto marquee = [bar] { return (GetWindowLongPtrW(bar, GWL_STYLE) & PBS_MARQUEE) != 0; };
    CHECK_FALSE(marquee());
    f.bar->SetStyle(pbstMarquee);
    CHECK(f.bar->Style() == pbstMarquee);
    CHECK(marquee());
    f.form->Show();
    ui_test::pump_for(100);
    f.bar->SetStyle(pbstNormal);
    CHECK_FALSE(marquee());
    CHECK(f.bar->Position() == 30);

    SUBCASE("a bar made in the marquee style starts with it")
    {
        BarOnForm g;
        g.bar->SetStyle(pbstMarquee);
        CHECK((GetWindowLongPtrW(g.bar->Handle(), GWL_STYLE) & PBS_MARQUEE) != 0);
    }
}

TEST_CASE("a timer runs its handler on the thread that started it, only while enabled")
{
    TTimer* timer = New<TTimer>(nullptr);
    CHECK(timer->Enabled());
    CHECK(timer->Interval() == 1000);
    timer->SetEnabled(false);
    int ticks = 0;
    DWORD thread = 0;
    timer->OnTimer = [&](TObject* sender) {
        CHECK(sender == timer);
        thread = GetCurrentThreadId();
        ++ticks;
    };
    timer->SetInterval(30);
    ui_test::pump_for(150);
    CHECK(ticks == 0);
    timer->SetEnabled(true);
    CHECK(ui_test::pump_until([&] { return ticks >= 3; }, 5000));
    CHECK(thread == GetCurrentThreadId());
    timer->SetEnabled(false);
    ui_test::pump_for(50); // a tick already queued is dropped by the disabled timer
    const int stopped = ticks;
    ui_test::pump_for(200);
    CHECK(ticks == stopped);
    timer->Free();
}
