/*
 * Tests for the standard controls on a form: check boxes and radio buttons with their OnClick,
 * memo lines against text, list box and combo box items, group box layout, Ctl3D borders,
 * CM_CANCELMODE on mouse downs, HideSelection, OnChange counts, owner-draw measuring, canvas fonts
 * and edit AutoSize. FormFixture gives each case a new form that owns and parents the controls and
 * frees them all at the end of the scope. Many checks read the system window through messages,
 * styles or pixels rather than the control's properties, so the framework's state and the window's
 * are seen to agree. Several set a property that re-creates the window and then check that items,
 * text and state were carried over.
 */
#include "ui_test_support.h"

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

struct FormFixture {
    // Made in the member initializer, so the form exists before the constructor body sets its
    // bounds.
    TForm* form = New<TForm>(nullptr);
    FormFixture() { form->SetBounds(50, 50, 400, 300); }
    ~FormFixture() { form->Free(); }
    // The form is both owner and parent, so the control shows on the form and is freed with it.
    template <typename T> T* add(int left, int top, int width, int height)
    {
        T* control = New<T>(form);
        control->SetParent(form);
        control->SetBounds(left, top, width, height);
        return control;
    }
};

// Asks the button window itself for its state, BST_CHECKED, BST_UNCHECKED or BST_INDETERMINATE,
// not the control's property.
int checked_state(TWinControl* control) { return int(SendMessageW(control->Handle(), BM_GETCHECK, 0, 0)); }

} // namespace

TEST_CASE("a check box fires OnClick when Checked changes, from code as from the user")
{
    FormFixture f;
    auto* box = f.add<TCheckBox>(8, 8, 120, 17);
    box->SetCaption(L"Option");
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };

    SUBCASE("before the window exists, and the window shows the state")
    {
        // Set before the form is shown, so the click fires before any window exists, and the
        // window made on Show must take the stored state.
        box->SetChecked(true);
        CHECK(clicks == 1);
        f.form->Show();
        CHECK(checked_state(box) == BST_CHECKED);
    }
    SUBCASE("from code: only a change clicks")
    {
        f.form->Show();
        // The second SetChecked(true) changes nothing, so it fires no click; only actual changes
        // count.
        box->SetChecked(true);
        box->SetChecked(true);
        CHECK(clicks == 1);
        CHECK(checked_state(box) == BST_CHECKED);
        box->SetChecked(false);
        CHECK(clicks == 2);
        CHECK(checked_state(box) == BST_UNCHECKED);
    }
    SUBCASE("the user's clicks go round the states, grayed only when allowed")
    {
        f.form->Show();
        // BM_CLICK acts as a user click: unchecked goes to checked and then back to unchecked.
        SendMessageW(box->Handle(), BM_CLICK, 0, 0);
        CHECK(box->Checked());
        SendMessageW(box->Handle(), BM_CLICK, 0, 0);
        CHECK(box->State() == cbUnchecked);
        // With AllowGrayed the cycle becomes unchecked, grayed, checked. The four BM_CLICK
        // messages give four clicks in all.
        box->SetAllowGrayed(true);
        SendMessageW(box->Handle(), BM_CLICK, 0, 0);
        CHECK(box->State() == cbGrayed);
        CHECK(checked_state(box) == BST_INDETERMINATE);
        SendMessageW(box->Handle(), BM_CLICK, 0, 0);
        CHECK(box->State() == cbChecked);
        CHECK(clicks == 4);
    }
    SUBCASE("the state survives a new window")
    {
        f.form->Show();
        box->SetChecked(true);
        // Re-creating the window must carry the checked state over without firing another click,
        // so clicks stays 1.
        box->SetAlignment(taLeftJustify); // re-creates the window
        CHECK(checked_state(box) == BST_CHECKED);
        CHECK(clicks == 1);
    }
}

TEST_CASE("radio buttons: checking one unchecks its siblings and clicks it")
{
    FormFixture f;
    TRadioButton* radios[3];
    std::string events;
    for (int i = 0; i < 3; ++i) {
        radios[i] = f.add<TRadioButton>(8, 8 + 20 * i, 100, 17);
        // Each handler appends its button's index, so the event string shows which buttons fired,
        // in order.
        radios[i]->OnClick = [&events, i](TObject*) { events += std::to_string(i); };
    }
    // A radio button in another parent is not a sibling.
    auto* group = f.add<TGroupBox>(150, 8, 200, 80);
    // Parented by the group box, so it is in another group and keeps its check when the form's
    // buttons change.
    auto* other = New<TRadioButton>(f.form);
    other->SetParent(group);
    other->SetChecked(true);
    f.form->Show();

    // Checking 0 from code fires "0"; the user's click on 2 fires "2" and unchecks 0 without
    // firing 0's handler, which gives "02".
    radios[0]->SetChecked(true);
    SendMessageW(radios[2]->Handle(), BM_CLICK, 0, 0);
    CHECK(events == "02");
    CHECK_FALSE(radios[0]->Checked());
    CHECK(radios[2]->Checked());
    CHECK(checked_state(radios[0]) == BST_UNCHECKED);
    CHECK(checked_state(radios[2]) == BST_CHECKED);
    CHECK(other->Checked());
    // Clicking the checked one again changes nothing.
    SendMessageW(radios[2]->Handle(), BM_CLICK, 0, 0);
    CHECK(events == "02");
}

TEST_CASE("memo lines are the text's lines")
{
    FormFixture f;
    auto* memo = f.add<TMemo>(8, 8, 200, 100);

    SUBCASE("lines and text agree, before and after the window exists")
    {
        memo->Lines()->Add(L"first");
        memo->Lines()->Add(L"second");
        // Each line ends in CR LF, the last one too, even before the window exists.
        CHECK(memo->Text() == L"first\r\nsecond\r\n");
        f.form->Show();
        CHECK(memo->Lines()->Count() == 2);
        memo->Lines()->Insert(1, L"middle");
        memo->Lines()->Delete(0);
        CHECK(memo->Lines()->Strings(0) == L"middle");
        CHECK(memo->Lines()->Strings(1) == L"second");
        // Text without a final line break still splits into two lines.
        memo->SetText(L"a\r\nb");
        CHECK(memo->Lines()->Count() == 2);
        CHECK(memo->Lines()->Strings(1) == L"b");
        memo->Lines()->Clear();
        CHECK(memo->Lines()->Count() == 0);
        CHECK(memo->Text().IsEmpty());
    }
    SUBCASE("the text survives a new window")
    {
        f.form->Show();
        memo->SetText(L"one\r\ntwo");
        // Turning word wrap off re-creates the window; the text and its two lines must survive it.
        memo->SetWordWrap(false);
        CHECK(memo->Lines()->Count() == 2);
        CHECK(memo->Lines()->Strings(1) == L"two");
    }
    SUBCASE("Enter types a line break only while WantReturns is set")
    {
        f.form->Show();
        memo->SetFocus();
        // Posted, not sent, so the edit handles them in the order a typist would; pump_for lets
        // them arrive.
        PostMessageW(memo->Handle(), WM_CHAR, L'x', 1);
        PostMessageW(memo->Handle(), WM_CHAR, L'\r', 1);
        ui_test::pump_for(100);
        // A last empty line is no line, as in the VCL.
        CHECK(memo->Text() == L"x\r\n");
        CHECK(memo->Lines()->Count() == 1);
        memo->SetWantReturns(false);
        // With WantReturns off, the Enter character is not typed, so the text stays "y".
        memo->SetText(L"");
        PostMessageW(memo->Handle(), WM_CHAR, L'y', 1);
        PostMessageW(memo->Handle(), WM_CHAR, L'\r', 1);
        ui_test::pump_for(100);
        CHECK(memo->Text() == L"y");
    }
}

TEST_CASE("list box items survive a new window, with their objects and the selection")
{
    FormFixture f;
    auto* list = f.add<TListBox>(8, 8, 150, 120);
    TObject tag1, tag2;
    // Added before the window exists.
    list->Items()->AddObject(L"pear", &tag1);
    list->Items()->AddObject(L"apple", &tag2);
    list->Items()->Add(L"fig");
    list->SetItemIndex(1);
    f.form->Show();
    REQUIRE(list->HandleAllocated());
    CHECK(list->Count() == 3);
    CHECK(list->Items()->Strings(1) == L"apple");
    CHECK(list->Items()->Objects(0) == &tag1);
    CHECK(list->ItemIndex() == 1);

    SUBCASE("sorting re-creates the window and sorts the items")
    {
        list->SetItemIndex(2);
        // Sorting re-creates the window: pear, apple, fig become apple, fig, pear, and each object
        // stays with its string, so tag2 moves to index 0.
        list->SetSorted(true);
        CHECK(list->Items()->Strings(0) == L"apple");
        CHECK(list->Items()->Strings(2) == L"pear");
        CHECK(list->Items()->Objects(0) == &tag2);
        // IndexOf ignores case here: "FIG" finds "fig" at index 1.
        CHECK(list->Items()->IndexOf(L"FIG") == 1);
    }
    SUBCASE("owner drawing asks OnDrawItem for every item it paints")
    {
        std::string drawn;
        list->OnDrawItem = [&](TWinControl*, int index, TRect rect, TOwnerDrawState) {
            drawn += std::to_string(index);
            list->Canvas()->FillRect(rect);
        };
        list->SetItemHeight(18);
        // The change of style re-creates the window; the items and the selection must survive it,
        // and each item becomes 18 pixels high.
        list->SetStyle(lbOwnerDrawFixed);
        CHECK(list->Count() == 3);
        CHECK(list->ItemIndex() == 1);
        CHECK(list->ItemRect(1).Height() == 18);
        // Repaint paints at once, so OnDrawItem has run for the visible items before the checks.
        list->Repaint();
        CHECK(drawn.find('0') != std::string::npos);
        CHECK(drawn.find('2') != std::string::npos);
    }
    SUBCASE("a click on an item selects it and fires OnClick")
    {
        int clicks = 0;
        list->OnClick = [&](TObject*) { ++clicks; };
        const TRect r = list->ItemRect(2);
        // Sent, not posted, so the selection and OnClick have happened once these calls return.
        SendMessageW(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.Left + 3, r.Top + 2));
        SendMessageW(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(r.Left + 3, r.Top + 2));
        CHECK(list->ItemIndex() == 2);
        CHECK(clicks == 1);
        CHECK(list->ItemAtPos(TPoint(r.Left + 3, r.Top + 2), true) == 2);
        // y 115 lies below the three items, so with the second argument true there is no item at
        // that point and the answer is -1.
        CHECK(list->ItemAtPos(TPoint(3, 115), true) == -1);
    }
    SUBCASE("an index outside the list raises")
    {
        // The list holds indexes 0 to 2, so 3 and -1 are out of range.
        CHECK_THROWS_AS(list->Items()->Strings(3), EListError);
        CHECK_THROWS_AS(list->Items()->Delete(-1), EListError);
    }
}

TEST_CASE("combo box: items survive a new window, the edit's keys reach the combo box")
{
    FormFixture f;
    auto* combo = f.add<TComboBox>(8, 8, 150, 21);
    combo->Items()->Add(L"red");
    combo->Items()->Add(L"green");
    combo->SetItemIndex(1);
    f.form->Show();
    CHECK(combo->Text() == L"green");

    SUBCASE("a new style keeps the items and the selection")
    {
        // csDropDownList re-creates the window without an edit child, so EditHandle is null while
        // the items, the selection and the text stay.
        combo->SetStyle(csDropDownList);
        CHECK(combo->Items()->Count() == 2);
        CHECK(combo->ItemIndex() == 1);
        CHECK(combo->Text() == L"green");
        CHECK(combo->EditHandle() == nullptr);
    }
    SUBCASE("typing in the edit fires OnKeyDown, OnKeyPress and OnChange of the combo box")
    {
        // Keys are posted to the edit child, yet the handlers belong to the combo box, so the
        // combo box must receive its child edit's keys.
        REQUIRE(combo->EditHandle() != nullptr);
        std::string events;
        combo->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { events += "down" + std::to_string(key) + ";"; };
        combo->OnKeyPress = [&](TObject*, wchar_t& key) {
            events += "press;";
            // Setting the key to 0 drops the character: q fires OnKeyPress but no change, which is
            // why the log ends in "press;" and the text is "a".
            if (key == L'q')
                key = 0; // swallowed
        };
        combo->OnChange = [&](TObject*) { events += "change;"; };
        combo->SetFocus();
        REQUIRE(ui_test::pump_until([&] { return combo->Focused() || GetFocus() == combo->EditHandle(); }));
        CHECK(f.form->ActiveControl() == combo);
        // Clears the edit through the window directly, so the typed "a" becomes the whole text.
        SendMessageW(combo->EditHandle(), WM_SETTEXT, 0, LPARAM(L""));
        PostMessageW(combo->EditHandle(), WM_KEYDOWN, VK_HOME, 1);
        PostMessageW(combo->EditHandle(), WM_CHAR, L'a', 1);
        PostMessageW(combo->EditHandle(), WM_CHAR, L'q', 1);
        ui_test::pump_for(100);
        // VK_HOME is 36. Home fires only OnKeyDown because it types nothing, and "a" fires
        // OnKeyPress and then OnChange.
        CHECK(events == "down36;press;change;press;");
        CHECK(combo->Text() == L"a");
    }
    SUBCASE("choosing an item shows its text to the OnSelect handler")
    {
        UnicodeString seen;
        combo->OnSelect = [&](TObject*) { seen = combo->Text(); };
        // CB_SETCURSEL sends no notification, so the test sends the form the CBN_SELCHANGE that a
        // user's choice would bring; the form passes it to the combo box.
        SendMessageW(combo->Handle(), CB_SETCURSEL, 0, 0);
        SendMessageW(f.form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo->Handle()), CBN_SELCHANGE),
                     LPARAM(combo->Handle()));
        // By the time OnSelect runs, Text already shows the chosen item.
        CHECK(seen == L"red");
    }
}

TEST_CASE("a group box lays its children out below its caption, inside its frame")
{
    FormFixture f;
    auto* group = f.add<TGroupBox>(8, 8, 200, 100);
    group->SetCaption(L"Group");
    auto* inner = New<TEdit>(f.form);
    inner->SetParent(group);
    inner->SetAlign(alClient);
    f.form->Show();
    // The client-aligned child fills the box but starts below the caption and stays 2 pixels
    // inside the left, right and bottom sides.
    CHECK(inner->Top() > 8);
    CHECK(inner->Left() == 2);
    CHECK(inner->Width() == group->ClientWidth() - 4);
    CHECK(inner->Top() + inner->Height() == group->ClientHeight() - 2);
}

TEST_CASE("Ctl3D chooses a sunken or a flat border, and children follow their parent's setting")
{
    FormFixture f;
    auto* group = f.add<TGroupBox>(8, 8, 300, 200);
    auto* edit = New<TEdit>(f.form);
    edit->SetParent(group);
    auto* list = New<TListBox>(f.form);
    list->SetParent(group);
    list->SetTop(40);
    list->Items()->Add(L"kept");
    f.form->Show();
    // A sunken border is the WS_EX_CLIENTEDGE extended style on the window.
    auto sunken = [](TWinControl* c) { return (GetWindowLongW(c->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0; };
    // A one-pixel frame around the client area (an edit draws that frame inside its client area).
    auto flat = [&](TWinControl* c) {
        RECT window{}, client{};
        GetWindowRect(c->Handle(), &window);
        GetClientRect(c->Handle(), &client);
        const int frame = int(window.right - window.left - client.right);
        // A flat border is 1 pixel on each side, so the window is 2 pixels wider than its client
        // area, plus a vertical scroll bar's width when the window has one.
        return !sunken(c) && frame == 2 + (GetWindowLongW(c->Handle(), GWL_STYLE) & WS_VSCROLL ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    };
    CHECK(sunken(edit));
    CHECK(sunken(list));

    // Both children follow the group's setting; the list changes border, and its item must survive
    // the change.
    group->SetCtl3D(false);
    CHECK_FALSE(edit->Ctl3D());
    CHECK_FALSE(sunken(edit));
    CHECK(flat(list));
    CHECK(list->Items()->Strings(0) == L"kept");

    // A control with its own setting no longer follows.
    edit->SetCtl3D(true);
    CHECK(sunken(edit));
    // The edit keeps its own true setting through the group's changes, while the list still
    // follows them.
    group->SetCtl3D(true);
    group->SetCtl3D(false);
    CHECK(edit->Ctl3D());
    CHECK_FALSE(list->Ctl3D());
}

namespace {
// Records the control passed in LParam of each CM_CANCELMODE the edit receives, then lets the edit
// handle the message as usual.
struct CancelModeEdit : TEdit {
    explicit CancelModeEdit(TComponent* owner) : TEdit(owner) {}
    std::vector<TControl*> senders;
    void WndProc(TMessage& message) override
    {
        if (message.Msg == CM_CANCELMODE)
            senders.push_back(reinterpret_cast<TControl*>(message.LParam));
        TEdit::WndProc(message);
    }
};
} // namespace

TEST_CASE("a mouse button going down on a control tells the form's active control (CM_CANCELMODE)")
{
    FormFixture f;
    auto* edit = New<CancelModeEdit>(f.form);
    edit->SetParent(f.form);
    auto* label = f.add<TLabel>(8, 60, 80, 17);
    auto* list = f.add<TListBox>(8, 90, 100, 60);
    f.form->Show();
    edit->SetFocus();
    REQUIRE(ui_test::pump_until([&] { return f.form->ActiveControl() == edit; }));

    // (10, 62) lies inside the label at (8, 60), 80 x 17; the form handles the mouse down for the
    // windowless label and names it as the sender.
    f.form->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 62)); // on the windowless label
    f.form->Perform(WM_LBUTTONUP, 0, MAKELPARAM(10, 62));
    list->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    list->Perform(WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    // Exactly two messages: one for each button going down, none for the buttons coming up.
    REQUIRE(edit->senders.size() == 2);
    CHECK(edit->senders[0] == label);
    CHECK(edit->senders[1] == list);
}

TEST_CASE("an edit with HideSelection off still shows its selection without the focus")
{
    // Forces a full redraw at once, then counts the client pixels in the system highlight colour.
    auto highlighted = [](TWinControl* c) {
        RedrawWindow(c->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        HDC dc = GetDC(c->Handle());
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        int count = 0;
        for (int x = 0; x < c->ClientWidth(); ++x)
            for (int y = 0; y < c->ClientHeight(); ++y)
                count += GetPixel(dc, x, y) == highlight;
        ReleaseDC(c->Handle(), dc);
        return count;
    };
    for (bool hide : {true, false}) {
        CAPTURE(hide);
        FormFixture f;
        auto* edit = f.add<TEdit>(8, 8, 120, 21);
        auto* other = f.add<TEdit>(8, 40, 120, 21);
        edit->SetText(L"selected text");
        edit->SetHideSelection(hide);
        // OEMConvert is set through the same style path; its bit is checked along with
        // ES_NOHIDESEL.
        edit->SetOEMConvert(true);
        CHECK(edit->Text() == L"selected text");
        CHECK((GetWindowLongW(edit->Handle(), GWL_STYLE) & ES_NOHIDESEL) == (hide ? 0 : ES_NOHIDESEL));
        CHECK((GetWindowLongW(edit->Handle(), GWL_STYLE) & ES_OEMCONVERT) != 0);
        f.form->Show();
        // The focus moves to the other edit before the select, so the selected edit is drawn
        // without the focus.
        other->SetFocus();
        REQUIRE(ui_test::pump_until([&] { return other->Focused(); }));
        edit->SelectAll();
        ui_test::pump_for(50);
        CHECK((highlighted(edit) > 0) == !hide);
    }
}

TEST_CASE("setting a memo's text fires OnChange once, as an edit's does")
{
    FormFixture f;
    auto* memo = f.add<TMemo>(8, 8, 120, 60);
    auto* edit = f.add<TEdit>(8, 80, 120, 21);
    int memoChanges = 0, editChanges = 0;
    memo->OnChange = [&](TObject*) { ++memoChanges; };
    edit->OnChange = [&](TObject*) { ++editChanges; };
    f.form->Show();
    // Setting a memo's multi-line text counts as a single change, just as setting an edit's text
    // does.
    memo->SetText(L"two\r\nlines");
    edit->SetText(L"one line");
    CHECK(memoChanges == 1);
    CHECK(editChanges == 1);
    CHECK(memo->Text() == L"two\r\nlines");
}

namespace {
// Records the measuring requests that reach the list as reflected messages.
struct MeasuredList : TListBox {
    // Records the item id of each measuring request that reaches the list, then lets the list
    // handle it.
    explicit MeasuredList(TComponent* owner) : TListBox(owner) {}
    std::vector<int> measured;
    void WndProc(TMessage& message) override
    {
        if (message.Msg == CN_MEASUREITEM)
            measured.push_back(int(reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam)->itemID));
        TListBox::WndProc(message);
    }
};
} // namespace

TEST_CASE("an owner-drawn list is measured while its window is made: the parent finds it by its id")
{
    FormFixture f;
    auto* list = f.add<MeasuredList>(8, 8, 120, 100);
    list->SetStyle(lbOwnerDrawFixed);
    // HandleNeeded makes the window right away, so any measuring request made during creation is
    // recorded before the checks.
    list->HandleNeeded();
    // The system list asks once, while it is created, before anything else could set an id.
    CHECK(list->measured.size() == 1);
    // The id is given to the window as it is made, so the form can find the list from the
    // measuring request's id.
    CHECK(GetDlgCtrlID(list->Handle()) != 0);
    CHECK(GetDlgItem(f.form->Handle(), GetDlgCtrlID(list->Handle())) == list->Handle());
}

TEST_CASE("a list's and a combo box's canvas measures in the control's font outside owner drawing")
{
    FormFixture f;
    auto* list = f.add<TListBox>(8, 8, 120, 100);
    auto* combo = f.add<TComboBox>(8, 120, 120, 21);
    // The same large font goes to both controls; a canvas measuring in the default font would give
    // other sizes.
    for (TWinControl* control : {static_cast<TWinControl*>(list), static_cast<TWinControl*>(combo)}) {
        control->Font()->SetName(L"Arial");
        control->Font()->SetHeight(-30);
    }
    f.form->Show();
    // A memory DC with the same font, freed again, measures "My" independently of the controls.
    HDC reference = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontW(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ old = SelectObject(reference, font);
    SIZE expected{};
    GetTextExtentPoint32W(reference, L"My", 2, &expected);
    SelectObject(reference, old);
    DeleteObject(font);
    DeleteDC(reference);
    CHECK(list->Canvas()->TextHeight(L"My") == expected.cy);
    CHECK(list->Canvas()->TextWidth(L"My") == expected.cx);
    CHECK(combo->Canvas()->TextHeight(L"My") == expected.cy);
    // The window may be made anew: the canvas lets go of the old window's DC and takes the new one's.
    list->SetSorted(true);
    CHECK(list->Canvas()->TextWidth(L"My") == expected.cx);
}

TEST_CASE("AutoSize: a bordered edit takes its font's height and border, on creation and on changes")
{
    // The font's line height as the screen measures it.
    auto line_height = [](TFont* font) {
        // tmHeight of the font on a screen DC; the expected edit height is this plus the border
        // pixels of the case.
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font->Handle());
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return int(metrics.tmHeight);
    };
    struct SizeCase {
        const char* what;
        bool autoSize;
        TBorderStyle border;
        bool ctl3D;
        int fontSize;
        // Pixels added to the line height: 8 for a sunken border and 6 for a flat one, so a line
        // height of 13 gives 21 and 19.
        int border_pixels; // -1: the height set stays
    };
    const SizeCase cases[] = {
        {"sunken border", true, bsSingle, true, 8, 8},
        {"flat border", true, bsSingle, false, 8, 6},
        {"a larger font", true, bsSingle, true, 20, 8},
        {"AutoSize off", false, bsSingle, true, 8, -1},
        {"no border", true, bsNone, true, 8, -1},
    };
    for (const SizeCase& c : cases) {
        INFO(c.what);
        FormFixture fixture;
        auto* edit = fixture.add<TEdit>(8, 8, 120, 50);
        edit->SetAutoSize(c.autoSize);
        edit->SetBorderStyle(c.border);
        edit->SetCtl3D(c.ctl3D);
        edit->Font()->SetSize(c.fontSize);
        fixture.form->Show();
        // With AutoSize off or no border, the 50 pixels set by add stay.
        const int expected = c.border_pixels < 0 ? 50 : line_height(edit->Font()) + c.border_pixels;
        CHECK(edit->Height() == expected);
        // The text's formatting rectangle holds a whole line.
        RECT text{};
        SendMessageW(edit->Handle(), EM_GETRECT, 0, LPARAM(&text));
        CHECK(text.bottom - text.top >= line_height(edit->Font()));
        if (c.border_pixels >= 0) {
            // A new font adjusts the height at once.
            edit->Font()->SetSize(c.fontSize + 6);
            CHECK(edit->Height() == line_height(edit->Font()) + c.border_pixels);
        }
    }
    // A memo is not sized by its font.
    FormFixture fixture;
    auto* memo = fixture.add<TMemo>(8, 8, 120, 80);
    fixture.form->Show();
    // A memo has AutoSize off and keeps the 80 pixels it was given.
    CHECK_FALSE(memo->AutoSize());
    CHECK(memo->Height() == 80);
}
