/*
 * Drives a TDateTimePicker on a shown form and reads the common control's own value back with
 * DTM_GETSYSTEMTIME, so the checks compare the control's properties with what its window holds.
 * The value is set before the window exists, and SetKind recreates the window, which must receive
 * the current value again. The subcases cover clamping by MinDate and MaxDate, a
 * DTN_DATETIMECHANGE notification sent to the parent form as if the user had edited the value, and
 * the check box that makes the window report no value.
 */
#include "ui_test_support.h"

#include "vcl/ComCtrlsDateTimePicker.h"
#include "vcl/Forms.h"

#include <doctest/doctest.h>

#include <commctrl.h>

using namespace vcl;

namespace {

SYSTEMTIME window_time(TDateTimePicker* picker, DWORD* result = nullptr)
{
    SYSTEMTIME time{};
    // The returned code is GDT_VALID or GDT_NONE, which the check-box subcase reads through
    // result.
    const DWORD answer = DWORD(SendMessageW(picker->Handle(), DTM_GETSYSTEMTIME, 0, LPARAM(&time)));
    if (result)
        *result = answer;
    return time;
}

} // namespace

TEST_CASE("a date picker shows its value, keeps it in a new window and reports the user's changes")
{
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 120);
    auto* picker = New<TDateTimePicker>(form);
    picker->SetParent(form);
    picker->SetBounds(8, 8, 180, 21);
    picker->SetDateTime(EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 0, 0));
    int changes = 0;
    picker->OnChange = [&](TObject*) { ++changes; };
    form->Show();

    SYSTEMTIME shown = window_time(picker);
    CHECK(shown.wYear == 2024);
    CHECK(shown.wMonth == 2);
    CHECK(shown.wDay == 29);
    CHECK(shown.wHour == 13);

    picker->SetDate(EncodeDate(2025, 1, 15));
    // Setting only the date keeps the time of day.
    CHECK(picker->Time() == doctest::Approx(EncodeTime(13, 45, 0, 0)));
    picker->SetKind(dtkTime); // a new window
    shown = window_time(picker);
    CHECK(shown.wYear == 2025);
    CHECK(shown.wMinute == 45);

    SUBCASE("bounds keep the value inside them")
    {
        picker->SetMinDate(EncodeDate(2025, 6, 1));
        // Raising MinDate above the value moves the value up to it; lowering MaxDate below it
        // moves it down in the same way.
        CHECK(picker->Date() == EncodeDate(2025, 6, 1));
        picker->SetDateTime(EncodeDate(2030, 1, 1));
        picker->SetMaxDate(EncodeDate(2026, 1, 1));
        CHECK(picker->DateTime() == EncodeDate(2026, 1, 1));
    }
    SUBCASE("a change in the window is the control's value")
    {
        SYSTEMTIME chosen{};
        chosen.wYear = 2023;
        chosen.wMonth = 12;
        chosen.wDay = 24;
        chosen.wHour = 18;
        NMDATETIMECHANGE change{};
        change.nmhdr.hwndFrom = picker->Handle();
        change.nmhdr.idFrom = UINT_PTR(GetDlgCtrlID(picker->Handle()));
        change.nmhdr.code = DTN_DATETIMECHANGE;
        change.dwFlags = GDT_VALID;
        change.st = chosen;
        // The notification goes to the parent form, as the common control would send it; the form
        // must pass it on to the picker, which then takes the new value and fires OnChange once.
        SendMessageW(form->Handle(), WM_NOTIFY, change.nmhdr.idFrom, LPARAM(&change));
        CHECK(changes == 1);
        CHECK(picker->DateTime() == doctest::Approx(EncodeDate(2023, 12, 24) + EncodeTime(18, 0, 0, 0)));
    }
    SUBCASE("with a check box the value can be switched off")
    {
        picker->SetShowCheckbox(true);
        picker->SetChecked(false);
        DWORD result = 0;
        window_time(picker, &result);
        CHECK(result == GDT_NONE);
        picker->SetChecked(true);
        window_time(picker, &result);
        CHECK(result == GDT_VALID);
    }
    form->Free();
}
