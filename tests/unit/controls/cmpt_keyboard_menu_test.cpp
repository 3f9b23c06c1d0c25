// Keys handed to a real window with a made-up shift state, the translation of a virtual key in
// the current keyboard state, and the fallback of an owner-draw menu handler to the default look.
#include "cmpt_common.h"

#include "drawing_test_support.h"
#include "vcl/Forms.h"

#include <doctest/doctest.h>

#include <array>
#include <string>
#include <vector>

using namespace vcl;
using drawing_test::make_bitmap;
using drawing_test::pixel;

namespace {

struct KeySeen {
    UINT msg;
    WPARAM key;
    LPARAM lparam;
    // Whether these keys were down when the window asked GetKeyState.
    bool shift, alt, ctrl, left, right, middle, marker;
};

constexpr int markerKey = VK_F7;

// A form that records the key messages reaching its window and keeps them from the default
// handling (an Alt key would otherwise look for a menu).
class KeyRecorder : public TForm {
public:
    explicit KeyRecorder(TComponent* owner) : TForm(owner, 0) {}
    std::vector<KeySeen> seen;

protected:
    void WndProc(TMessage& m) override
    {
        // The characters that translating the keys makes are not recorded.
        const bool key = m.Msg == WM_KEYDOWN || m.Msg == WM_KEYUP || m.Msg == WM_SYSKEYDOWN || m.Msg == WM_SYSKEYUP;
        if (key) {
            auto down = [](int key) { return GetKeyState(key) < 0; };
            seen.push_back({m.Msg, m.WParam, m.LParam, down(VK_SHIFT), down(VK_MENU), down(VK_CONTROL),
                            down(VK_LBUTTON), down(VK_RBUTTON), down(VK_MBUTTON), down(markerKey)});
            m.Result = 0;
            return;
        }
        TForm::WndProc(m);
    }
};

using KeyboardState = std::array<BYTE, 256>;

KeyboardState keyboard_state()
{
    KeyboardState state{};
    GetKeyboardState(state.data());
    return state;
}

// A recognisable state of the caller's: a marker key down and Caps Lock toggled.
KeyboardState set_marker_state()
{
    KeyboardState state{};
    state[markerKey] = 0x80;
    state[VK_CAPITAL] = 0x01;
    SetKeyboardState(state.data());
    return keyboard_state();
}

} // namespace

TEST_CASE("PostKeyEx: a window sees the key down and up with the given shift keys; the state is put back")
{
    auto* form = New<KeyRecorder>(nullptr);
    form->SetBounds(40, 40, 200, 120);
    form->Show();
    Application->ProcessMessages();

    struct Case {
        const char* name;
        WORD key;
        TShiftState shift;
    };
    const Case cases[] = {
        {"no shift key", 'K', {}},
        {"shift", 'K', {ssShift}},
        {"control", VK_F2, {ssCtrl}},
        {"alt: the system key messages", 'K', {ssAlt}},
        {"shift, control and alt", VK_DOWN, {ssShift, ssCtrl, ssAlt}},
        {"mouse buttons", 'Q', {ssLeft, ssRight, ssMiddle}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        form->seen.clear();
        const KeyboardState before = set_marker_state();
        PostKeyEx(form, c.key, c.shift);
        // The queue was processed inside the call.
        REQUIRE(form->seen.size() == 2);
        CHECK(keyboard_state() == before);

        const bool alt = c.shift.Contains(ssAlt);
        const UINT scan = MapVirtualKeyW(c.key, MAPVK_VK_TO_VSC);
        CHECK(scan != 0);
        const DWORD down = (scan << 16) | (alt ? 0x20000000u : 0u);
        const KeySeen& d = form->seen[0];
        const KeySeen& u = form->seen[1];
        CHECK(d.msg == UINT(alt ? WM_SYSKEYDOWN : WM_KEYDOWN));
        CHECK(u.msg == UINT(alt ? WM_SYSKEYUP : WM_KEYUP));
        CHECK(d.key == c.key);
        CHECK(u.key == c.key);
        CHECK(DWORD(d.lparam) == down);
        CHECK(DWORD(u.lparam) == (down | 0xC0000000u));
        for (const KeySeen& k : form->seen) {
            CHECK(k.shift == c.shift.Contains(ssShift));
            CHECK(k.alt == alt);
            CHECK(k.ctrl == c.shift.Contains(ssCtrl));
            CHECK(k.left == c.shift.Contains(ssLeft));
            CHECK(k.right == c.shift.Contains(ssRight));
            CHECK(k.middle == c.shift.Contains(ssMiddle));
            // The made-up state starts from nothing: the caller's keys are up meanwhile.
            CHECK_FALSE(k.marker);
        }
    }

    SUBCASE("a null control: nothing posted, the keyboard state untouched")
    {
        form->seen.clear();
        const KeyboardState before = set_marker_state();
        PostKeyEx(nullptr, 'K', {ssShift, ssAlt});
        CHECK(keyboard_state() == before);
        Application->ProcessMessages();
        CHECK(form->seen.empty());
    }

    KeyboardState none{};
    SetKeyboardState(none.data());
    form->Free();
}

TEST_CASE("GetCharFromVirtualKey: the character of a key in the current keyboard state")
{
    struct Case {
        WORD key;
        bool shift;
        WORD expected;
    };
    const Case cases[] = {
        {'A', false, 'a'}, {'A', true, 'A'}, {'1', false, '1'}, {'1', true, '!'},
        {VK_SPACE, false, ' '}, {VK_F1, false, 0}, {VK_LEFT, true, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.key);
        CAPTURE(c.shift);
        KeyboardState state{};
        if (c.shift)
            state[VK_SHIFT] = 0x80;
        SetKeyboardState(state.data());
        CHECK(GetCharFromVirtualKey(c.key) == c.expected);
    }
    KeyboardState none{};
    SetKeyboardState(none.data());
}

TEST_CASE("DrawDefaultMenuItem: the default look from inside the owner-draw handler, the handler kept")
{
    auto* item = New<TMenuItem>(nullptr);
    item->SetCaption(L"&Open");
    int calls = 0;
    item->OnAdvancedDrawItem = [&](TObject*, TCanvas* canvas, TRect rect, UINT state) {
        ++calls;
        DrawDefaultMenuItem(item, canvas, rect, state);
    };

    struct Case {
        const char* name;
        UINT state;
        bool enabled;
        TColor background;
        TColor text;
    };
    const Case cases[] = {
        {"normal", 0, true, clMenu, clMenuText},
        {"selected", ODS_SELECTED, true, clHighlight, clHighlightText},
        {"disabled", 0, false, clMenu, clGrayText},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        item->SetEnabled(c.enabled);
        calls = 0;
        auto bitmap = make_bitmap(120, 24, 0x5A5A5A);
        item->AdvancedDrawItem(bitmap->Canvas(), TRect(0, 0, 120, 20), c.state, false);
        CHECK(calls == 1);
        CHECK(item->OnAdvancedDrawItem);
        const unsigned background = unsigned(ColorToRGB(c.background));
        const unsigned text = unsigned(ColorToRGB(c.text));
        REQUIRE(background != text);
        // The item's rectangle in the background colour, nothing outside it.
        CHECK(pixel(*bitmap, 0, 0) == background);
        CHECK(pixel(*bitmap, 119, 19) == background);
        CHECK(pixel(*bitmap, 0, 20) == 0x5A5A5Au);
        // The caption in the text colour, right of the check-mark column, with "O" underlined.
        int textPixels = 0, leftmost = 120;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 120; ++x)
                if (pixel(*bitmap, x, y) == text) {
                    ++textPixels;
                    leftmost = std::min(leftmost, x);
                }
        CHECK(textPixels > 20);
        CHECK(leftmost >= GetSystemMetrics(SM_CXMENUCHECK));
    }

    SUBCASE("a checked item gets its mark in the check-mark column")
    {
        item->SetEnabled(true);
        item->SetChecked(true);
        auto bitmap = make_bitmap(120, 20, 0x5A5A5A);
        item->AdvancedDrawItem(bitmap->Canvas(), TRect(0, 0, 120, 20), ODS_CHECKED, false);
        const unsigned text = unsigned(ColorToRGB(clMenuText));
        int mark = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < GetSystemMetrics(SM_CXMENUCHECK) + 2; ++x)
                mark += pixel(*bitmap, x, y) == text;
        CHECK(mark > 3);
    }
    item->Free();
}
