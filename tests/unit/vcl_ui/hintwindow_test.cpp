#include "ui_test_support.h"

#include "vcl/Forms.h"
#include "vcl/HintWindow.h"

#include <doctest/doctest.h>

using namespace vcl;

TEST_CASE("a hint window shows above the others without taking the activation")
{
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    form->Show();
    SetForegroundWindow(form->Handle());
    ui_test::pump_for(100);
    const HWND active = GetActiveWindow();

    auto* hint = New<THintWindow>(form);
    const TRect small = hint->CalcHintRect(400, L"Short", nullptr);
    const TRect wrapped = hint->CalcHintRect(60, L"A much longer hint that has to wrap", nullptr);
    CHECK(small.Width() > 10);
    CHECK(wrapped.Width() <= 60 + 8);
    CHECK(wrapped.Height() > small.Height());

    TRect at = small;
    at.Offset(150, 120);
    hint->ActivateHint(at, L"Short");
    ui_test::pump_for(100);
    REQUIRE(hint->HandleAllocated());
    CHECK(hint->Active());
    CHECK(IsWindowVisible(hint->Handle()));
    CHECK((GetWindowLongW(hint->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
    CHECK(GetActiveWindow() == active);
    RECT r{};
    GetWindowRect(hint->Handle(), &r);
    CHECK(r.left == 150);
    CHECK(r.top == 120);

    SUBCASE("a hint past the screen's edge is moved onto it")
    {
        TRect off = small;
        off.Offset(GetSystemMetrics(SM_CXSCREEN) - 5, 10);
        hint->ActivateHint(off, L"Short");
        GetWindowRect(hint->Handle(), &r);
        CHECK(r.right <= GetSystemMetrics(SM_CXSCREEN));
    }
    hint->ReleaseHandle();
    CHECK_FALSE(hint->Active());
    CHECK_FALSE(hint->HandleAllocated());
    form->Free();
}
