// The combo edit on a real form, typed into through the system's input queue: completion, the
// popup's size and place measured here, opening above, a click on an item, the wheel, and a list
// that never opens without the edit button.
#include "entry_form.h"
#include "ui_robot.h"
#include "vx_combo_edit.h"

#include <doctest/doctest.h>

#include <vector>

using namespace vcl;
using entry_test::press;
using entry_test::ShownForm;

namespace {

// Characters as the keyboard sends them (a key-down, then the character), so the control sees
// the key before the text changes.
void type_keys(const wchar_t* text)
{
    std::vector<INPUT> inputs;
    for (const wchar_t* c = text; *c; ++c) {
        for (DWORD flags : {DWORD(KEYEVENTF_UNICODE), DWORD(KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = *c;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    }
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    ui_test::pump_for(150);
}

VX_combo_edit* cities(ShownForm& shown, int top = 8)
{
    auto* combo = shown.add<VX_combo_edit>(8, top, 120, 24);
    combo->SetWantReturns(false);
    combo->SetWordWrap(false);
    for (const wchar_t* city : {L"Berlin", L"Bern", L"Bratislava"})
        combo->List()->Items()->Add(city);
    return combo;
}

// The height that an item text takes in the list's font, as the popup measures it.
int measured(VX_combo_edit* combo, const wchar_t* text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, combo->List()->Font()->Handle());
    RECT r{0, 0, combo->Width() - 6, 1000};
    DrawTextW(dc, text, int(wcslen(text)), &r, DT_CALCRECT | DT_WORDBREAK);
    SelectObject(dc, old);
    DeleteDC(dc);
    return r.bottom - r.top + 6;
}

} // namespace

TEST_CASE("typing completes with the first item that begins with the text, case-sensitive")
{
    ShownForm shown;
    auto* combo = cities(shown);
    shown.show(combo);
    type_keys(L"Ber");
    CHECK(combo->Text() == L"Berlin");
    CHECK(combo->SelStart() == 3);
    CHECK(combo->SelLength() == 3);
    // Backspace removes the completed part and completes nothing anew.
    press(combo->Handle(), VK_BACK);
    CHECK(combo->Text() == L"Ber");
    combo->SetText(L"");
    type_keys(L"ber");
    CHECK(combo->Text() == L"ber");
    CHECK(combo->findItem(L"") == -1);
    CHECK(combo->findItem(L"Bra") == 2);
    CHECK(combo->findItem(L"Berlinx") == -1);
}

TEST_CASE("the list opens only with the edit button, 251 pixels wide and as high as its measured items")
{
    ShownForm shown;
    auto* combo = cities(shown);
    combo->SetAutoDropDown(true);
    shown.show(combo);
    combo->setDroppedDown(true);
    press(combo->Handle(), VK_F4);
    CHECK_FALSE(combo->DroppedDown());
    CHECK_FALSE(combo->Popup()->Visible());

    combo->set_show_button(true);
    press(combo->Handle(), VK_F4);
    REQUIRE(combo->DroppedDown());
    CHECK(IsWindowVisible(combo->Popup()->Handle()));
    RECT popup{};
    GetWindowRect(combo->Popup()->Handle(), &popup);
    CHECK(popup.right - popup.left == 251);
    const int height = measured(combo, L"Berlin") + measured(combo, L"Bern") + measured(combo, L"Bratislava") + 3;
    CHECK(popup.bottom - popup.top == height);
    const TPoint below = combo->ClientToScreen(TPoint(-1, combo->Height() - 1));
    CHECK(popup.left == below.X);
    CHECK(popup.top == below.Y);
    press(combo->Handle(), VK_F4);
    CHECK_FALSE(combo->DroppedDown());

    // No room for any item: a popup of 3 pixels.
    combo->SetDropDownCount(0);
    combo->setDroppedDown(true);
    GetWindowRect(combo->Popup()->Handle(), &popup);
    CHECK(popup.bottom - popup.top == 3);
    combo->setDroppedDown(false);
}

TEST_CASE("near the bottom of the screen the list opens above the control")
{
    ShownForm shown;
    shown.form->SetBounds(60, GetSystemMetrics(SM_CYVIRTUALSCREEN) - 70, 300, 100);
    auto* combo = cities(shown);
    combo->set_show_button(true);
    shown.show(combo);
    combo->setDroppedDown(true);
    RECT popup{}, control{};
    GetWindowRect(combo->Popup()->Handle(), &popup);
    GetWindowRect(combo->Handle(), &control);
    // The items do not fit below.
    REQUIRE(control.bottom + (popup.bottom - popup.top) > GetSystemMetrics(SM_CYVIRTUALSCREEN));
    CHECK(popup.bottom <= control.top + 1);
    combo->setDroppedDown(false);
}

TEST_CASE("clicking an item takes its text, keeps the focus and closes the list without an exit")
{
    ShownForm shown;
    auto* combo = cities(shown);
    combo->set_show_button(true);
    int exits = 0;
    combo->OnExit = [&](TObject*, bool&) { ++exits; };
    shown.show(combo);
    combo->setDroppedDown(true);
    ui_test::pump_for(100);
    const TRect item = combo->List()->ItemRect(2);
    const TPoint point = combo->List()->ClientToScreen(TPoint(item.Left + 10, (item.Top + item.Bottom) / 2));
    REQUIRE(ui_robot::click_at(POINT{point.X, point.Y}));
    CHECK(ui_test::pump_until([&] { return !combo->DroppedDown(); }, 3000));
    ui_test::pump_for(100);
    CHECK(combo->Text() == L"Bratislava");
    CHECK(entry_test::has_focus(combo));
    CHECK(exits == 0);
}

TEST_CASE("the wheel scrolls the list")
{
    ShownForm shown;
    auto* combo = cities(shown);
    for (int i = 0; i < 40; ++i)
        combo->List()->Items()->Add(UnicodeString(L"More ") + UnicodeString(i));
    combo->set_show_button(true);
    combo->SetDropDownCount(5);
    shown.show(combo);
    combo->setDroppedDown(true);
    ui_test::pump_for(50);
    const int top = combo->List()->TopIndex();
    SendMessageW(combo->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    CHECK(combo->List()->TopIndex() == top + 1);
    SendMessageW(combo->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    CHECK(combo->List()->TopIndex() == top);
    combo->setDroppedDown(false);
}

TEST_CASE("an open combo edit with two columns and a coloured item")
{
    ShownForm shown(420, 300);
    auto* combo = shown.add<VX_combo_edit>(8, 8, 200, 24);
    combo->set_show_button(true);
    VX_list_box* list = combo->List();
    list->set_virtual(true);
    list->set_count(6);
    list->set_col_count(2);
    list->set_col_widths(1, 90);
    list->OnGetData = [](TObject*, int index, int column, AnsiString& data, TColor* colour) {
        data = AnsiString(UnicodeString(column == 0 ? L"Storey " : L"Level ") + UnicodeString(index + 1));
        if (colour && index == 2)
            *colour = TColor(0x40E0FF);
    };
    // The pointer away from the list, which selects the item under it.
    ui_robot::move_mouse(POINT{GetSystemMetrics(SM_CXVIRTUALSCREEN) - 5, GetSystemMetrics(SM_CYVIRTUALSCREEN) - 5});
    shown.show(combo);
    combo->setDroppedDown(true);
    ui_test::pump_for(200);
    REQUIRE(IsWindowVisible(combo->Popup()->Handle()));
    REQUIRE(list->ItemIndex() != 2);
    REQUIRE(list->ItemIndex() != 4);

    // The coloured item is filled from its colour (a warm yellow), the others from the white.
    auto middle = [&](int index) {
        const TRect r = list->ItemRect(index);
        return entry_test::client_pixel(list->Handle(), r.Left + 2, (r.Top + r.Bottom) / 2);
    };
    const COLORREF coloured = middle(2), plain = middle(4);
    CHECK(GetBValue(coloured) < GetRValue(coloured));
    CHECK(GetBValue(plain) > 200);
    // And the screen shows it, not what was beneath the popup.
    const TRect item = list->ItemRect(2);
    CHECK(entry_test::screen_pixel(list->Handle(), item.Left + 2, (item.Top + item.Bottom) / 2) == coloured);

    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder = exe;
    folder.resize(folder.find_last_of(L'\\') + 1);
    folder += L"screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    CHECK(ui_robot::save_screenshot(shown.form->Handle(), folder + L"\\combo_edit_form.png"));
    combo->setDroppedDown(false);
}
