/*
 * Tests TListView against the list view window itself, reading the item count, texts and state
 * images back with LVM_ messages. ListFixture builds the whole list before any window exists, so
 * every test shows the form first and checks what reached the window. Setting HideSelection
 * recreates the window, and the texts, selection and state images must carry over. Further tests
 * cover hit testing on the state image against the rest of the row, a real click through the
 * list's mouse loop with the events it fires, and OnCustomDrawItem.
 */
#include "ui_test_support.h"

#include "vcl/ComCtrlsListView.h"
#include "vcl/Forms.h"

#include <doctest/doctest.h>

#include <set>
#include <string>

using namespace vcl;

namespace {

// A list as the column dialogs build it: report style, read-only, row select, a 25-pixel state
// image column and an auto-sized caption column, state images 0..3 (checked or not, grey or not).
struct ListFixture {
    TForm* form = New<TForm>(nullptr);
    TImageList* checks = New<TImageList>(form);
    TListView* list = New<TListView>(form);

    ListFixture()
    {
        form->SetBounds(100, 100, 320, 260);
        checks->SetWidth(13);
        checks->SetHeight(13);
        // A single 52 x 13 strip added to a 13 x 13 image list is split into four state images.
        TBitmap strip(13 * 4, 13);
        strip.Canvas()->Brush()->SetColor(clGray);
        strip.Canvas()->FillRect(TRect(0, 0, 52, 13));
        checks->Add(&strip, nullptr);
        list->SetParent(form);
        list->SetBounds(8, 8, 280, 200);
        list->SetViewStyle(vsReport);
        list->SetReadOnly(true);
        list->SetRowSelect(true);
        list->SetColumnClick(false);
        list->SetDoubleBuffered(true);
        list->SetStateImages(checks);
        // Column 0's minimum and maximum equal its width, so it cannot be resized.
        TListColumn* image = list->Columns()->Add();
        image->SetWidth(25);
        image->SetMinWidth(25);
        image->SetMaxWidth(25);
        TListColumn* name = list->Columns()->Add();
        name->SetCaption(L"Name");
        name->SetAutoSize(true);
        const wchar_t* names[] = {L"Id", L"Name", L"Size", L"Date"};
        for (int i = 0; i < 4; ++i) {
            TListItem* item = list->Items()->Add();
            item->SubItems()->Add(names[i]);
            // Items 0 to 3 get state indexes 3, 1, 0 and 1.
            item->SetStateIndex(i == 0 ? 3 : i % 2);
            // Data holds the item's original position as a pointer-sized integer.
            item->SetData(reinterpret_cast<void*>(std::intptr_t(i)));
        }
    }
    ~ListFixture() { form->Free(); }
};

UnicodeString window_text(TListView* list, int item, int subItem)
{
    // Text longer than 63 characters would be cut to fit the buffer.
    wchar_t text[64] = {};
    LVITEMW info{};
    info.iSubItem = subItem;
    info.pszText = text;
    info.cchTextMax = 64;
    SendMessageW(list->Handle(), LVM_GETITEMTEXTW, WPARAM(item), LPARAM(&info));
    return text;
}

int window_state_image(TListView* list, int item)
{
    // The state image sits in bits 12 to 15 of the item state, one above the VCL's StateIndex:
    // index 3 reads 4 and index 1 reads 2.
    return int((SendMessageW(list->Handle(), LVM_GETITEMSTATE, WPARAM(item), LVIS_STATEIMAGEMASK) >> 12) & 0xF);
}

} // namespace

TEST_CASE("a list view made before its window shows its columns and items, and keeps them in a new window")
{
    ListFixture f;
    f.form->Show();
    TListView* list = f.list;
    REQUIRE(list->HandleAllocated());
    CHECK(SendMessageW(list->Handle(), LVM_GETITEMCOUNT, 0, 0) == 4);
    CHECK(window_text(list, 2, 1) == L"Size");
    CHECK(window_state_image(list, 0) == 4); // state index 3
    CHECK(window_state_image(list, 1) == 2); // state index 1
    CHECK(list->Columns()->Items(0)->Width() == 25);
    RECT client{};
    GetClientRect(list->Handle(), &client);
    // The auto-sized column fills whatever client width the fixed 25-pixel column leaves.
    CHECK(list->Columns()->Items(1)->Width() == client.right - 25);

    list->Items()->Item(2)->SetSelected(true);
    list->Items()->Item(3)->SubItems()->SetStrings(0, L"Modified");
    list->SetHideSelection(false); // a new window
    CHECK(SendMessageW(list->Handle(), LVM_GETITEMCOUNT, 0, 0) == 4);
    CHECK(window_text(list, 3, 1) == L"Modified");
    CHECK(list->Selected() == list->Items()->Item(2));
    CHECK(window_state_image(list, 0) == 4);

    SUBCASE("the fixed column keeps its width")
    {
        list->Columns()->Items(0)->SetWidth(80);
        // A width above MaxWidth is clamped back to 25.
        CHECK(list->Columns()->Items(0)->Width() == 25);
    }
    SUBCASE("deleting and inserting items keeps window and items in step")
    {
        // After item 0 is deleted, "Name" comes first, and inserting at 1 puts "New" before
        // "Size", leaving four items.
        list->Items()->Delete(0);
        TListItem* inserted = list->Items()->Insert(1);
        inserted->SubItems()->Add(L"New");
        CHECK(list->Items()->Count() == 4);
        CHECK(window_text(list, 1, 1) == L"New");
        CHECK(window_text(list, 0, 1) == L"Name");
        CHECK(inserted->Index() == 1);
        list->Clear();
        // Clear empties the window as well as the item list.
        CHECK(SendMessageW(list->Handle(), LVM_GETITEMCOUNT, 0, 0) == 0);
    }
}

TEST_CASE("list view hit tests tell the state image from the rest of the row")
{
    ListFixture f;
    f.form->Show();
    TListView* list = f.list;
    TListItem* item = list->Items()->Item(1);
    const TRect bounds = item->DisplayRect(drBounds);
    REQUIRE(bounds.Height() > 0);
    const int middle = (bounds.Top + bounds.Bottom) / 2;

    // Four pixels in from the row's left edge is on the 13-pixel state image in column 0; 60
    // pixels in is past the 25-pixel column, on the name text.
    const THitTests onState = list->GetHitTestInfoAt(bounds.Left + 4, middle);
    CHECK(onState.Contains(htOnStateIcon));
    CHECK(onState.Contains(htOnItem));
    CHECK(list->GetItemAt(bounds.Left + 4, middle) == item);
    const THitTests onName = list->GetHitTestInfoAt(bounds.Left + 60, middle);
    CHECK(onName.Contains(htOnItem));
    CHECK_FALSE(onName.Contains(htOnStateIcon));
    CHECK(list->GetItemAt(bounds.Left + 60, middle) == item);
    // y = 190 lies below the four rows of the 200-pixel-high list, so no item is hit.
    const THitTests below = list->GetHitTestInfoAt(bounds.Left + 4, 190);
    CHECK(below.Contains(htNowhere));
    CHECK(list->GetItemAt(bounds.Left + 4, 190) == nullptr);
}

TEST_CASE("a click on a list view item selects it, with OnSelectItem, OnClick and OnMouseUp")
{
    ListFixture f;
    f.form->Show();
    TListView* list = f.list;
    std::string events;
    list->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        events += "select " + std::to_string(item->Index()) + (selected ? "+;" : "-;");
    };
    list->OnClick = [&](TObject*) { events += "click;"; };
    list->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        TListItem* at = list->GetItemAt(x, y);
        events += "up " + std::to_string(at ? at->Index() : -1) + ";";
    };
    // Item 0 is selected before the click, so the click must also report its deselection.
    list->SetItemIndex(0);
    events.clear();

    const TRect r = list->Items()->Item(2)->DisplayRect(drBounds);
    POINT screen{r.Left + 60, (r.Top + r.Bottom) / 2};
    ClientToScreen(list->Handle(), &screen);
    SetCursorPos(screen.x, screen.y);
    // The list's own mouse loop ends at the button-up waiting in the queue.
    const LPARAM at = MAKELPARAM(r.Left + 60, (r.Top + r.Bottom) / 2);
    // The button-up is posted before the send because SendMessageW does not return until the
    // list's mouse loop ends, so the button-up must already be in the queue.
    PostMessageW(list->Handle(), WM_LBUTTONUP, 0, at);
    SendMessageW(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ui_test::pump_for(50);
    CHECK(list->ItemIndex() == 2);
    // find is used instead of one exact string, so the checks do not depend on the order of the
    // events.
    CHECK(events.find("select 0-;") != std::string::npos);
    CHECK(events.find("select 2+;") != std::string::npos);
    CHECK(events.find("click;") != std::string::npos);
    CHECK(events.find("up 2;") != std::string::npos);
}

TEST_CASE("a list view asks OnCustomDrawItem for each item it paints")
{
    ListFixture f;
    std::set<int> drawn;
    f.list->OnCustomDrawItem = [&](TCustomListView* sender, TListItem* item, TCustomDrawState, bool&) {
        drawn.insert(item->Index());
        // Only item 0, with state index 3, meets this test in the fixture.
        if (item->StateIndex() >= 2)
            sender->Canvas()->Font()->SetColor(TColor(0x808080));
    };
    f.form->Show();
    f.list->Repaint();
    ui_test::pump_for(50);
    // Repaint followed by the pump must have custom-drawn all four items.
    CHECK(drawn == std::set<int>{0, 1, 2, 3});
}
