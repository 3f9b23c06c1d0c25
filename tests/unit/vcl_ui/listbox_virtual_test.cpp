// The virtual list box: the window holds a count, the texts come from OnData when a row is drawn
// or read, and re-creating the window copies nothing.
#include "ui_test_support.h"

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <set>

using namespace vcl;

namespace {

// Large enough that asking OnData for every row would show in the call counts checked below.
constexpr int rows = 100000;

// Owns the form and the list box and frees the form in its destructor. Doctest runs the test case
// again for each SUBCASE, so each subcase gets fresh windows and fresh counters.
struct VirtualList {
    TForm* form = New<TForm>(nullptr);
    TListBox* list = New<TListBox>(form);
    // A set, so a row asked for twice counts once, while calls counts every request.
    std::set<int> asked; // the rows OnData was asked for
    int calls = 0;

    VirtualList()
    {
        form->SetBounds(60, 60, 300, 260);
        list->SetParent(form);
        list->SetBounds(8, 8, 200, 200);
        list->SetStyle(lbVirtual);
        // Row 12345 gives "Row 12345", 9 characters, which is the length the LB_GETTEXTLEN check
        // expects.
        list->OnData = [this](TWinControl* control, int index, UnicodeString& data) {
            CHECK(control == list);
            ++calls;
            asked.insert(index);
            data = L"Row " + UnicodeString(index);
        };
        list->SetCount(rows);
        form->Show();
        redraw();
    }
    ~VirtualList() { form->Free(); }

    void redraw()
    {
        // RDW_UPDATENOW paints before returning, so OnData has been asked for the visible rows
        // when this call ends.
        RedrawWindow(list->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    // The last row lies inside the client area.
    bool lastRowVisible()
    {
        // A row outside the view can have an empty rect or one outside the client area, so it must
        // have height and lie wholly inside.
        const TRect item = list->ItemRect(rows - 1);
        const TRect client = list->ClientRect();
        return item.Height() > 0 && item.Top >= client.Top && item.Bottom <= client.Bottom;
    }
};

} // namespace

TEST_CASE("a virtual list box holds 100,000 rows without strings and asks OnData only for what it shows")
{
    VirtualList v;
    const LONG style = GetWindowLongW(v.list->Handle(), GWL_STYLE);
    CHECK((style & LBS_NODATA) != 0);
    CHECK((style & LBS_OWNERDRAWFIXED) != 0);
    CHECK((style & (LBS_HASSTRINGS | LBS_SORT)) == 0);
    CHECK(SendMessageW(v.list->Handle(), LB_GETCOUNT, 0, 0) == rows);
    CHECK(v.list->Count() == rows);
    CHECK(v.list->Items()->Count() == rows);
    // Painted: the first rows, each asked when drawn, no more than a screenful.
    CHECK(v.asked.count(0) == 1);
    // Fewer than 100 calls out of 100,000 rows shows that only the visible rows were asked for.
    CHECK(v.calls < 100);

    SUBCASE("Items and LB_GETTEXT read a row's text through OnData")
    {
        CHECK(v.list->Items()->Strings(rows - 1) == L"Row 99999");
        wchar_t text[32] = {};
        CHECK(SendMessageW(v.list->Handle(), LB_GETTEXTLEN, 12345, 0) == 9);
        CHECK(SendMessageW(v.list->Handle(), LB_GETTEXT, 12345, LPARAM(text)) == 9);
        CHECK(UnicodeString(text) == L"Row 12345");
        // Index rows is one past the last row, so the window reports LB_ERR.
        CHECK(SendMessageW(v.list->Handle(), LB_GETTEXTLEN, rows, 0) == LB_ERR);
    }
    SUBCASE("LB_SETTOPINDEX to the end shows and draws the last row")
    {
        v.asked.clear();
        v.list->SetTopIndex(rows - 1);
        v.redraw();
        // A list box may move the top row back so that the last page fills the box, hence a range
        // rather than rows - 1 exactly.
        CHECK(v.list->TopIndex() > rows - 20);
        CHECK(v.lastRowVisible());
        CHECK(v.asked.count(rows - 1) == 1);
        // Cleared before scrolling, so row 0's absence shows that only the newly visible rows were
        // asked for.
        CHECK(v.asked.count(0) == 0);
    }
    SUBCASE("the End key selects the last row and scrolls it into view")
    {
        v.list->SetFocus();
        v.asked.clear();
        v.list->SetItemIndex(0);
        ui_test::post_key(v.list->Handle(), VK_END);
        // The key is posted, not sent, so the pump must run until the selection reaches the last
        // row.
        CHECK(ui_test::pump_until([&] { return v.list->ItemIndex() == rows - 1; }));
        v.redraw();
        CHECK(v.lastRowVisible());
        CHECK(v.asked.count(rows - 1) == 1);
    }
    SUBCASE("RecreateWnd keeps the count, the selection and the top row without asking for any text")
    {
        v.list->SetItemIndex(rows - 2);
        v.list->SetTopIndex(rows - 5);
        const int top = v.list->TopIndex();
        v.calls = 0;
        // calls was reset just above, so it counts only what the new window asks for.
        v.list->SetBorderStyle(bsNone); // re-creates the window
        // At most the rows the new window draws (Wine draws the selected row at once).
        CHECK(v.calls < 20);
        CHECK(SendMessageW(v.list->Handle(), LB_GETCOUNT, 0, 0) == rows);
        CHECK(v.list->ItemIndex() == rows - 2);
        CHECK(v.list->TopIndex() == top);
    }
    SUBCASE("a new count reaches the window")
    {
        v.list->SetCount(3);
        CHECK(SendMessageW(v.list->Handle(), LB_GETCOUNT, 0, 0) == 3);
        // A negative count is taken as 0.
        v.list->SetCount(-5);
        CHECK(v.list->Count() == 0);
    }
}

TEST_CASE("Count can be set only on a virtual list box")
{
    TForm* form = New<TForm>(nullptr);
    TListBox* list = New<TListBox>(form);
    list->SetParent(form);
    list->Items()->Add(L"a");
    // On a list box that is not virtual, SetCount throws and leaves the single added item in
    // place.
    CHECK_THROWS_AS(list->SetCount(10), Exception);
    CHECK(list->Count() == 1);
    form->Free();
}
