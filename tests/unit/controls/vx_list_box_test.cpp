// The list box of the entry-control family: the virtual mode with 100000 rows (texts asked only
// for painted rows, in UTF-16 for every reader, the scrolling told per list), bad requests, the
// count while the form stream is read, Enter and the colours.
#include "entry_form.h"
#include "ui_robot.h"
#include "vx_list_box.h"

#include <doctest/doctest.h>

#include <set>
#include <vector>

using namespace vcl;
using entry_test::press;
using entry_test::ShownForm;

namespace {

// One OnGetData call: the row, the column, and whether a colour pointer was passed.
struct Request {
    int index;
    int column;
    bool colour;
};

// A virtual list whose rows are "Zürich <index>", recording every request.
struct VirtualList {
    VX_list_box* list;
    std::vector<Request> requests;
    std::vector<std::pair<int, int>> scrolls;

    // For a list 150 by 200, count rows defaults to 100000.
    VirtualList(ShownForm& shown, int left, int count = 100000)
    {
        list = shown.add<VX_list_box>(left, 8, 150, 200);
        list->set_virtual(true);
        list->set_count(count);
        // Every call is recorded before it is answered. Row 5 gets "Zürich 5", which is 8 UTF-16
        // characters, and row 41 gets "Zürich 41", which is 9.
        list->OnGetData = [this](TObject* sender, int index, int column, AnsiString& data, TColor* colour) {
            CHECK(sender == list);
            requests.push_back({index, column, colour != nullptr});
            data = AnsiString(UnicodeString(L"Z\u00fcrich ") + UnicodeString(index));
        };
        // Each scroll is stored as the pair (old top, new top).
        list->OnTopIndexChanged = [this](TObject*, int oldTop, int newTop) { scrolls.emplace_back(oldTop, newTop); };
    }
    // The client height divided by the row height gives the whole rows; +1 allows for a partly
    // shown last row. For example, 196 / 16 = 12, which gives 13.
    int visibleRows() { return list->ClientHeight() / int(SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0)) + 1; }
};

// A list read from a form stream: the reader marks it and calls Loaded at the end.
struct StreamedList : VX_list_box {
    using VX_list_box::VX_list_box;
    using TComponent::SetLoading;
    using TControl::Loaded;
};

// RDW_UPDATENOW paints synchronously, so the OnGetData calls happen before the function returns.
// The short pump then handles any messages posted by the paint.
void repaint_now(TWinControl* control)
{
    RedrawWindow(control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ui_test::pump_for(30);
}

} // namespace

TEST_CASE("a virtual list of 100000 rows asks only for the painted rows, column 0, without a colour")
{
    ShownForm shown;
    VirtualList v(shown, 8);
    shown.form->Show();
    // The test waits for the first paint, then clears the list, so the checks see only what one
    // repaint asks for.
    REQUIRE(ui_test::pump_until([&] { return !v.requests.empty(); }));
    v.requests.clear();
    repaint_now(v.list);
    REQUIRE_FALSE(v.requests.empty());
    const int rows = v.visibleRows();
    for (const Request& r : v.requests) {
        CHECK(r.index >= 0);
        // The top row is 0, so only rows 0 to rows-1 can be painted.
        CHECK(r.index < rows);
        CHECK(r.column == 0);
        CHECK_FALSE(r.colour);
    }
    // LBS_NODATA means the window holds no strings itself, and every text comes from OnGetData.
    CHECK((GetWindowLongW(v.list->Handle(), GWL_STYLE) & LBS_NODATA) != 0);
    CHECK(SendMessageW(v.list->Handle(), LB_GETCOUNT, 0, 0) == 100000);
    CHECK(v.list->get_count() == 100000);

    // Every reader gets the whole text in UTF-16: Items, LB_GETTEXTLEN in characters, GetString.
    CHECK(v.list->Items()->Count() == 100000);
    CHECK(v.list->Items()->Strings(99999) == L"Z\u00fcrich 99999");
    // The length is counted in characters, so "Zürich 5" is 8 even though ü is not ASCII.
    CHECK(SendMessageW(v.list->Handle(), LB_GETTEXTLEN, 5, 0) == 8);
    wchar_t buffer[32];
    // Filling the buffer with '#' makes a missing terminator show up as extra characters in the
    // comparison.
    wmemset(buffer, L'#', 32);
    CHECK(SendMessageW(v.list->Handle(), LB_GETTEXT, 5, LPARAM(buffer)) == 8);
    CHECK(std::wstring(buffer) == L"Z\u00fcrich 5");
    TColor colour = clRed;
    CHECK(v.list->GetString(7, 2, &colour) == AnsiString(UnicodeString(L"Z\u00fcrich 7")));
    // GetString passes its column and colour pointer through to OnGetData.
    CHECK(v.requests.back().column == 2);
    CHECK(v.requests.back().colour);
}

TEST_CASE("a virtual list answers bad text requests with LB_ERR without asking its owner")
{
    ShownForm shown;
    VirtualList v(shown, 8, 10);
    shown.form->Show();
    ui_test::pump_for(50);
    wchar_t buffer[32];
    const struct {
        const char* what;
        UINT msg;
        WPARAM index;
        LPARAM buffer;
    } cases[] = {
        {"index -1", LB_GETTEXT, WPARAM(-1), LPARAM(buffer)},
        {"index = count", LB_GETTEXT, 10, LPARAM(buffer)},
        {"far past the end", LB_GETTEXTLEN, 5000, 0},
        {"length of -1", LB_GETTEXTLEN, WPARAM(-1), 0},
        {"no buffer", LB_GETTEXT, 3, 0},
    };
    // Bad requests are answered with LB_ERR and never reach OnGetData: an index below 0 or at or
    // past the count, or a null buffer.
    for (const auto& c : cases) {
        CAPTURE(c.what);
        v.requests.clear();
        CHECK(SendMessageW(v.list->Handle(), c.msg, c.index, c.buffer) == LB_ERR);
        CHECK(v.requests.empty());
    }
    // A negative count is stored as 0.
    v.list->set_count(-5);
    CHECK(v.list->get_count() == 0);
    CHECK(SendMessageW(v.list->Handle(), LB_GETCOUNT, 0, 0) == 0);
    // Without OnGetData there is no text at all.
    v.list->set_count(3);
    v.list->OnGetData = nullptr;
    // Without a handler, even a valid row has no length.
    CHECK(SendMessageW(v.list->Handle(), LB_GETTEXTLEN, 1, 0) == LB_ERR);
}

TEST_CASE("OnTopIndexChanged tells each list its own scrolling, once")
{
    ShownForm shown(500, 300);
    VirtualList a(shown, 8), b(shown, 200);
    shown.form->Show();
    ui_test::pump_for(50);
    // Repaints that do not scroll report nothing.
    for (int i = 0; i < 3; ++i) {
        repaint_now(a.list);
        repaint_now(b.list);
    }
    CHECK(a.scrolls.empty());
    CHECK(b.scrolls.empty());

    SendMessageW(a.list->Handle(), LB_SETTOPINDEX, 500, 0);
    repaint_now(a.list);
    repaint_now(b.list);
    repaint_now(a.list);
    // The scroll from 0 to 500 is reported once, even though a is repainted twice and b in
    // between.
    CHECK(a.scrolls == std::vector<std::pair<int, int>>{{0, 500}});
    CHECK(b.scrolls.empty());
    // b's texts are not blocked by a's handler either.
    CHECK(b.list->Items()->Strings(3) == L"Z\u00fcrich 3");

    // A handler that reads texts of its own list gets none while it runs (no re-entry).
    int lengthInside = 0;
    // This handler asks its own list for a text while the event is running.
    b.list->OnTopIndexChanged = [&](TObject*, int, int) {
        lengthInside = int(SendMessageW(b.list->Handle(), LB_GETTEXTLEN, 0, 0));
    };
    SendMessageW(b.list->Handle(), LB_SETTOPINDEX, 40, 0);
    repaint_now(b.list);
    CHECK(lengthInside == LB_ERR);
    // After the handler returns, texts are served again: "Zürich 41" has 9 characters.
    CHECK(SendMessageW(b.list->Handle(), LB_GETTEXTLEN, 41, 0) == 9);
}

TEST_CASE("an exception of OnTopIndexChanged is shown by the application and blocks no later text")
{
    ShownForm shown;
    VirtualList v(shown, 8);
    // Only the first call throws: every message box of the case is one the robot answers.
    int calls = 0;
    // Only the first call throws, so exactly one message box appears.
    v.list->OnTopIndexChanged = [&calls](TObject*, int, int) {
        if (++calls == 1)
            throw Exception(L"scroll handler failed");
    };
    shown.form->Show();
    ui_test::pump_for(50);
    // The robot watches this thread and answers the message box with IDOK, waiting up to 10 s.
    ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()),
                                ui_robot::Options(IDOK, std::chrono::seconds(10)));
    SendMessageW(v.list->Handle(), LB_SETTOPINDEX, 100, 0);
    repaint_now(v.list);
    const ui_robot::DialogSeen& seen = robot.result();
    CHECK(seen.found);
    // The application shows the exception's own message.
    CHECK(seen.text == L"scroll handler failed");
    CHECK(calls == 1);
    ui_test::pump_for(50);
    // Row 101 is visible after the scroll to 100, and its text is served after the exception.
    CHECK(v.list->Items()->Strings(101) == L"Z\u00fcrich 101");
}

TEST_CASE("the count set while the form stream is read reaches the window when it is made")
{
    ShownForm shown;
    auto* list = shown.add<StreamedList>(8, 8, 150, 200);
    list->set_virtual(true);
    list->set_count(5);
    shown.form->Show();
    REQUIRE(SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0) == 5);
    // While loading, set_count only stores the count, and toggling set_virtual does not carry it
    // to the window.
    list->SetLoading();
    list->set_count(7);
    list->set_virtual(false);
    list->set_virtual(true);
    CHECK(SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0) == 5);
    list->Loaded();
    // After Loaded, the next window made gets the stored count of 7.
    list->RecreateWnd();
    CHECK(SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0) == 7);
    // Column 0 is 50 wide; the out-of-range columns -1 and 1 report 0.
    CHECK(list->get_col_widths(0) == 50);
    CHECK(list->get_col_widths(-1) == 0);
    CHECK(list->get_col_widths(1) == 0);
}

TEST_CASE("a list box takes its active colours with the focus and moves on with Enter")
{
    ShownForm shown;
    auto* list = shown.add<VX_list_box>(8, 8, 150, 100);
    auto* next = shown.add<TEdit>(8, 120);
    list->Items()->Add(L"one");
    list->Items()->Add(L"two");
    // Slots 0 and 1 give the font and back colours without the focus, and slots 2 and 3 give them
    // with the focus.
    list->set_color(0, TColor(0x000080));
    list->set_color(1, TColor(0xE0E0E0));
    list->set_color(2, TColor(0x008000));
    list->set_color(3, TColor(0xC0FFC0));
    list->set_color(4, clRed);
    // Slot 4 is out of range, so the set is ignored and get_color reports clNone.
    CHECK(list->get_color(4) == clNone);
    shown.show(list);
    CHECK(list->Color() == TColor(0xC0FFC0));
    CHECK(list->Font()->Color() == TColor(0x008000));
    CHECK(list->GetString(1, 0, nullptr) == AnsiString("two"));
    // Row 2 is past the two items, so its text is empty.
    CHECK(list->GetString(2, 0, nullptr).IsEmpty());
    press(list->Handle(), VK_RETURN);
    CHECK(ui_test::pump_until([&] { return next->Focused(); }));
    CHECK(list->Color() == TColor(0xE0E0E0));
    CHECK(list->Font()->Color() == TColor(0x000080));
}
