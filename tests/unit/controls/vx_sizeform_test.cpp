// The resizable dialog base on real windows: its three constructors and the debug panel, the
// minimum size kept for every dragged edge (against the frame Windows really draws), the sizing
// flag, the background left alone, the insert mode asked at construction, the restyling before
// every show and the active control.
#include "vx_captionpanel.h"
#include "vx_form_classes.h"
#include "vx_insert_mode.h"
#include "vx_sizeform.h"
#include "vx_window_sizing.h"

#include "ui_wait.h"

#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Records what the form told it about the insert mode.
class InsertModeRecorder : public TPanel, public VX_insert_mode_control {
public:
    using TPanel::TPanel;
    // Each call appends the mode it receives, so both how many times and in what order the form
    // told it can be checked.
    void set_insert_mode(bool insert) override { modes.push_back(insert); }
    std::vector<bool> modes;
};

// Shared log that shows the order of the restyle and OnShow across shows.
std::vector<std::string> g_events;

class TSizeTestForm : public TSizeForm {
public:
    // The default and owner constructors read the TSIZETESTFORM resource. The bool one reads
    // nothing and sets a 400 x 300 client area, so the resource's buttons and panels stay null for
    // it.
    TSizeTestForm() : TSizeForm() { read(); }
    explicit TSizeTestForm(TComponent* owner) : TSizeForm(owner) { read(); }
    explicit TSizeTestForm(bool dummy) : TSizeForm(dummy)
    {
        SetClientWidth(400);
        SetClientHeight(300);
        addRecorders();
    }

    // The call is logged before the base call, so the restyle itself still happens.
    void update_design() override
    {
        g_events.push_back("update_design");
        TSizeForm::update_design();
    }
    void FormShow(TObject*) { g_events.push_back("OnShow"); }

    TButton *firstButton = nullptr, *skippedButton = nullptr, *lastButton = nullptr;
    TButton *hiddenButton = nullptr, *disabledButton = nullptr;
    TPanel *hiddenPanel = nullptr, *disabledPanel = nullptr;
    InsertModeRecorder *recorder = nullptr, *nestedRecorder = nullptr;

private:
    void read()
    {
        RegisterVxFormClasses();
        // Binds the resource's OnShow handler and its named components to the fields above.
        ReadFormResource(L"TSIZETESTFORM", {Handler("FormShow", this, &TSizeTestForm::FormShow)},
                         {FormField("firstButton", firstButton), FormField("skippedButton", skippedButton),
                          FormField("lastButton", lastButton), FormField("hiddenButton", hiddenButton),
                          FormField("disabledButton", disabledButton), FormField("hiddenPanel", hiddenPanel),
                          FormField("disabledPanel", disabledPanel)});
        addRecorders();
    }
    void addRecorders()
    {
        // The recorder is a child of the form, and the nested one is a child of the recorder, so
        // insert-mode changes can be seen reaching controls below the top level. The form owns
        // both: its component count is 2 when it has no resource.
        recorder = New<InsertModeRecorder>(this);
        recorder->SetParent(this);
        recorder->SetBounds(300, 200, 40, 40);
        nestedRecorder = New<InsertModeRecorder>(this);
        nestedRecorder->SetParent(recorder);
    }
};

struct FormDeleter {
    // Forms are released through Free, the library's release call, rather than a plain delete.
    void operator()(TSizeForm* form) const { Free(form); }
};
using TestFormPtr = std::unique_ptr<TSizeTestForm, FormDeleter>;

// Puts the class-wide settings and the application's hook back whatever a case did with them.
class ClassStateGuard {
public:
    // The application's message hook is saved on construction. The destructor restores it and
    // resets the debug mode and the default styles, so one case cannot leak into the next.
    ClassStateGuard() : hook_(Application->OnMessage) {}
    ~ClassStateGuard()
    {
        Application->OnMessage = hook_;
        TSizeForm::isDebugMode = false;
        TSizeForm::set_default_elem_font(nullptr, nullptr, nullptr, nullptr, nullptr);
    }

private:
    TMessageEvent hook_;
};

// Only the addresses of these styles are compared; the values just have to be distinct.
VX_FONT g_screenFont{nullptr, 13, 6}, g_printFont{nullptr, 40, 20};
TEXT_ELEM g_screenElem{"screen", 0, 0, clBlack, clWhite}, g_printElem{"print", 0, 1, clBlack, clWhite};

struct DesignCall {
    TControl* control;
    bool flag;
    VX_FONT* fntScr;
    TEXT_ELEM* elemScr;
    VX_FONT* fntPrnt;
    TEXT_ELEM* elemPrnt;
};
std::vector<DesignCall> g_designCalls;
// Matches the callback taken by set_default_elem_font and records each call's arguments for later
// checks.
void record_design(TControl* control, bool flag, VX_FONT* fntScr, TEXT_ELEM* elemScr, VX_FONT* fntPrnt,
                   TEXT_ELEM* elemPrnt)
{
    g_designCalls.push_back({control, flag, fntScr, elemScr, fntPrnt, elemPrnt});
}

} // namespace

TEST_CASE("the three constructors: resource, owner, initialize")
{
    ClassStateGuard guard;
    // The defaults are set before any form is created, because the constructors that initialize
    // copy them.
    TSizeForm::set_default_elem_font(nullptr, &g_screenFont, &g_screenElem, &g_printFont, &g_printElem);
    TestFormPtr owner(New<TSizeTestForm>(true));
    const struct {
        const char* name;
        std::function<TSizeTestForm*()> make;
        const wchar_t* formName; // read from the resource: "dlg_test"
        bool initialized;
    } cases[] = {
        {"()", [] { return New<TSizeTestForm>(); }, L"dlg_test", true},
        {"(bool)", [] { return New<TSizeTestForm>(true); }, L"", true},
        {"(owner)", [&owner] { return New<TSizeTestForm>(static_cast<TComponent*>(owner.get())); }, L"dlg_test",
         false},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        TestFormPtr form(c.make());
        // No constructor leaves an Owner, the one given an owner included. The count check on the
        // owner after the loop shows it took in none of these forms.
        CHECK(form->Owner() == nullptr);
        CHECK(form->Name() == c.formName);
        // Only the default and bool constructors copy the class-wide styles; the owner constructor
        // leaves all four null.
        CHECK(form->fnt_scr == (c.initialized ? &g_screenFont : nullptr));
        CHECK(form->elem_scr == (c.initialized ? &g_screenElem : nullptr));
        CHECK(form->fnt_prnt == (c.initialized ? &g_printFont : nullptr));
        CHECK(form->elem_prnt == (c.initialized ? &g_printElem : nullptr));
        CHECK(form->name_panel == nullptr);
    }
    CHECK(owner->ComponentCount() == 2); // the two recorders, nothing taken in from the others
}

TEST_CASE("the debug panel names the form's class at its bottom-left corner and goes with the form")
{
    ClassStateGuard guard;
    // The debug mode has to be on before construction for the constructor to create the panel.
    TSizeForm::isDebugMode = true;
    TestFormPtr form(New<TSizeTestForm>());
    REQUIRE(form->name_panel);
    VX_Panel* panel = form->name_panel;
    // The caption is "T" plus the form's name. Its 9 characters at 8 pixels each give the width
    // 72.
    CHECK(panel->Caption() == L"Tdlg_test");
    CHECK(panel->Owner() == form.get());
    CHECK(panel->Parent() == form.get());
    CHECK(panel->Left() == 0);
    // The panel lies at the bottom of the 300-pixel client area: top 300 - 20.
    CHECK(panel->Top() == 300 - 20);
    CHECK(panel->Width() == 8 * 9);
    CHECK(panel->Height() == 20);
    CHECK(panel->Anchors() == TAnchors{akLeft, akBottom});
    CHECK(panel->Visible());
    // Last in the form's control list means drawn in front of the others.
    CHECK(form->Controls(form->ControlCount() - 1) == panel); // in front

    // A new panel replaces the old one, which leaves the form's lists.
    const int components = form->ComponentCount();
    // createPanelName frees the old panel, so the component count stays the same.
    form->createPanelName();
    CHECK(form->name_panel != nullptr);
    CHECK(form->ComponentCount() == components);
    CHECK(form->name_panel->Caption() == L"Tdlg_test");

    // A panel freed by someone else is forgotten, not freed again by the form.
    Free(form->name_panel);
    CHECK(form->name_panel == nullptr);
    CHECK(form->ComponentCount() == components - 1);

    // Without initialize (the owner constructor) there is no panel even in the debug mode.
    TestFormPtr plain(New<TSizeTestForm>(static_cast<TComponent*>(nullptr)));
    CHECK(plain->name_panel == nullptr);
    // The form's destructor frees its panel (no leak, no double free: the form goes cleanly).
    TestFormPtr another(New<TSizeTestForm>(true));
    CHECK(another->name_panel != nullptr);
    another.reset();
}

TEST_CASE("the minimum size: the kinds, reset_dimentions and size_dxdy")
{
    TestFormPtr form(New<TSizeTestForm>(true));
    // set_min_dimentions keeps the width and height kinds apart. Kind 2 is ignored on setting, and
    // any unknown kind reads back as 0.
    form->set_min_dimentions(250, min_value_height);
    form->set_min_dimentions(350, min_value_width);
    form->set_min_dimentions(999, MIN_VALUE_type(2));
    CHECK(form->get_min_dimentions(min_value_height) == 250);
    CHECK(form->get_min_dimentions(min_value_width) == 350);
    CHECK(form->get_min_dimentions(MIN_VALUE_type(2)) == 0);
    CHECK(form->get_min_dimentions(MIN_VALUE_type(-1)) == 0);
    CHECK(form->min_width == 350);
    CHECK(form->min_height == 250);

    form->SetBounds(0, 0, 500, 400);
    // construct_form records the current 500 x 400 as the last size, so the first size_dxdy
    // reports no change.
    form->construct_form(400, 300);
    CHECK(form->last_width == 500);
    CHECK(form->last_height == 400);
    int dx = -1, dy = -1;
    form->size_dxdy(dx, dy);
    CHECK(dx == 0);
    CHECK(dy == 0);
    form->SetBounds(0, 0, 530, 380);
    // size_dxdy reports the change since the last call (530 - 500, 380 - 400) and stores the new
    // size, so a second call gives 0, 0.
    form->size_dxdy(dx, dy);
    CHECK(dx == 30);
    CHECK(dy == -20);
    CHECK(form->last_width == 530);
    form->size_dxdy(dx, dy);
    CHECK(dx == 0);
    CHECK(dy == 0);
    // Below the minimum (compared with the window's Width and Height) the size is raised first.
    form->SetBounds(0, 0, 200, 100);
    // construct_form's 400 x 300 is now the minimum, not the 350 x 250 set before: a 200 x 100
    // window is raised to exactly 400 x 300. dx and dy are then measured from the last 530 x 380.
    form->size_dxdy(dx, dy);
    CHECK(form->Width() == 400);
    CHECK(form->Height() == 300);
    CHECK(dx == 400 - 530);
    CHECK(dy == 300 - 380);
}

TEST_CASE("a drag of any edge stops where the client area reaches the minimum")
{
    TestFormPtr form(New<TSizeTestForm>());
    // The minimum client area is 400 x 300; the checks below add the real frame to it.
    form->construct_form(400, 300);
    form->SetBounds(100, 100, 600, 500);
    form->Show();
    ui_test::pump_for(50);
    HWND window = form->Handle();
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // The frame Windows really draws around the client area of this window.
    const int frameWidth = (outer.right - outer.left) - client.right;
    const int frameHeight = (outer.bottom - outer.top) - client.bottom;
    const int minWidth = 400 + frameWidth, minHeight = 300 + frameHeight;
    REQUIRE(frameWidth > 0);

    const struct {
        WPARAM edge;
        bool left, top, right, bottom; // the edges the drag moves
    } drags[] = {
        {WMSZ_LEFT, true, false, false, false},     {WMSZ_RIGHT, false, false, true, false},
        {WMSZ_TOP, false, true, false, false},      {WMSZ_BOTTOM, false, false, false, true},
        {WMSZ_TOPLEFT, true, true, false, false},   {WMSZ_TOPRIGHT, false, true, true, false},
        {WMSZ_BOTTOMLEFT, true, false, false, true}, {WMSZ_BOTTOMRIGHT, false, false, true, true},
    };
    const RECT start{100, 100, 700, 600};
    for (const auto& d : drags) {
        CAPTURE(d.edge);
        // Dragged 250 pixels inwards: a client 350 x 250 wide where the edge moves.
        RECT proposed = start;
        if (d.left)
            proposed.left += 250;
        if (d.right)
            proposed.right -= 250;
        if (d.top)
            proposed.top += 250;
        if (d.bottom)
            proposed.bottom -= 250;
        const RECT before = proposed;
        SendMessageW(window, WM_SIZING, d.edge, LPARAM(&proposed));
        // Whether a side must be corrected is decided from the rectangle as proposed. For
        // WMSZ_LEFT, a 350-pixel width is less than 400 + frame, so the left edge is pulled back
        // to 700 - minWidth while the right stays.
        const bool narrower = before.right - before.left < minWidth;
        const bool lower = before.bottom - before.top < minHeight;
        RECT expected = before;
        // The correction moves the dragged edge. For a drag that moves neither horizontal edge,
        // the right edge is the one pushed out.
        if (narrower) {
            if (d.left)
                expected.left = expected.right - minWidth;
            else
                expected.right = expected.left + minWidth;
        }
        if (lower) {
            if (d.top)
                expected.top = expected.bottom - minHeight;
            else
                expected.bottom = expected.top + minHeight;
        }
        CHECK(proposed.left == expected.left);
        CHECK(proposed.top == expected.top);
        CHECK(proposed.right == expected.right);
        CHECK(proposed.bottom == expected.bottom);
        // The edges the drag did not move stay where they were.
        if (!d.left)
            CHECK(proposed.left == start.left);
        if (!d.top)
            CHECK(proposed.top == start.top);
    }
    // A rectangle at least the minimum passes unchanged.
    RECT roomy{10, 10, 10 + minWidth + 5, 10 + minHeight};
    const RECT roomyBefore = roomy;
    // A rectangle 5 pixels wider than the minimum and exactly as high passes, so the minimum
    // itself is allowed.
    SendMessageW(window, WM_SIZING, WMSZ_BOTTOMRIGHT, LPARAM(&roomy));
    CHECK(EqualRect(&roomy, &roomyBefore));
}

TEST_CASE("the sizing flag follows the drag; the background is never erased, the painting fills it")
{
    TestFormPtr form(New<TSizeTestForm>());
    form->Show();
    HWND window = form->Handle();
    is_window_sizing = false;
    // Entering and leaving a size or move drag sets and clears the global is_window_sizing.
    SendMessageW(window, WM_ENTERSIZEMOVE, 0, 0);
    CHECK(is_window_sizing);
    SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
    CHECK_FALSE(is_window_sizing);

    // A marker colour in a memory DC survives the erase request.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 16, 16};
    HBRUSH marker = CreateSolidBrush(RGB(12, 200, 34));
    FillRect(dc, &all, marker);
    // The erase answers nonzero, as if handled, yet writes nothing into the DC.
    const LRESULT answer = SendMessageW(window, WM_ERASEBKGND, WPARAM(dc), 0);
    CHECK(answer != 0);
    CHECK(GetPixel(dc, 8, 8) == RGB(12, 200, 34));
    // The form's colour comes with its painting instead: no part of it shows what was there before.
    form->SetColor(TColor(RGB(10, 120, 200)));
    // WM_PAINT with the DC in wParam paints into the memory DC, filling it with the form's colour.
    SendMessageW(window, WM_PAINT, WPARAM(dc), 0);
    CHECK(GetPixel(dc, 8, 8) == RGB(10, 120, 200));
    SelectObject(dc, old);
    DeleteObject(marker);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_CASE("new dialogs ask the application for the insert mode and apply it to their entry controls")
{
    ClassStateGuard guard;
    struct Asked {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const struct {
        const char* name;
        bool hook;
        LPARAM left; // what the hook leaves in lParam
        bool insert;
    } cases[] = {
        {"no hook", false, 0, true},
        {"hook leaves 1", true, 1, true},
        {"hook leaves 0", true, 0, false},
        {"hook leaves 2", true, 2, true},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        std::vector<Asked> asked;
        // Each case starts from no hook, so a hook from an earlier case cannot answer.
        Application->OnMessage = nullptr;
        if (c.hook)
            Application->OnMessage = [&asked, &c](MSG& message, bool&) {
                asked.push_back({message.hwnd, message.message, message.wParam, message.lParam});
                message.lParam = c.left;
            };
        // All three constructors are checked: each asks once and applies the answer to both
        // recorders.
        for (int ctor = 0; ctor < 3; ++ctor) {
            CAPTURE(ctor);
            asked.clear();
            TestFormPtr form(ctor == 0   ? New<TSizeTestForm>()
                             : ctor == 1 ? New<TSizeTestForm>(true)
                                         : New<TSizeTestForm>(static_cast<TComponent*>(nullptr)));
            CHECK(form->recorder->modes == std::vector<bool>{c.insert});
            CHECK(form->nestedRecorder->modes == std::vector<bool>{c.insert});
            if (c.hook) {
                REQUIRE(asked.size() == 1);
                CHECK(asked[0].window == Application->Handle());
                CHECK(asked[0].message == 5028u);
                CHECK(asked[0].wParam == 0u);
                // The question goes to the application's window with wParam 0 and lParam 1.
                // Whatever lParam holds afterwards is the answer: only 0 turns insert off, and
                // without a hook the 1 stays.
                CHECK(asked[0].lParam == 1);
            }
            // Switched later by the application: every entry control again.
            form->set_insert_mode(!c.insert);
            CHECK(form->recorder->modes.back() == !c.insert);
            CHECK(form->nestedRecorder->modes.back() == !c.insert);
        }
    }
}

TEST_CASE("every show restyles the form before OnShow, with this form's styles")
{
    ClassStateGuard guard;
    g_designCalls.clear();
    // The recording callback is installed as the class-wide default before the form is created, so
    // the form copies it with the styles.
    TSizeForm::set_default_elem_font(record_design, &g_screenFont, &g_screenElem, &g_printFont, &g_printElem);
    TestFormPtr form(New<TSizeTestForm>());
    g_events.clear();
    form->Show();
    form->Hide();
    form->Show();
    // Each Show restyles before OnShow, not only the first one.
    CHECK(g_events == std::vector<std::string>{"update_design", "OnShow", "update_design", "OnShow"});
    REQUIRE(g_designCalls.size() == 2);
    CHECK(g_designCalls[0].control == form.get());
    // The form-wide restyle passes the form itself with the flag set, together with the default
    // styles.
    CHECK(g_designCalls[0].flag);
    CHECK(g_designCalls[0].fntScr == &g_screenFont);
    CHECK(g_designCalls[0].elemScr == &g_screenElem);
    CHECK(g_designCalls[0].fntPrnt == &g_printFont);
    CHECK(g_designCalls[0].elemPrnt == &g_printElem);

    // The form's own styles replace the defaults; a control restyled alone gets them too.
    VX_FONT ownFont{nullptr, 20, 9};
    TEXT_ELEM ownElem{"own", 0, 2, clRed, clWhite};
    // The form's own styles replace the copied defaults, with the print styles set to null here,
    // and a restyle of one control uses them.
    form->set_elem_font(&ownFont, &ownElem, nullptr, nullptr);
    g_designCalls.clear();
    form->update_design_control(form->firstButton);
    REQUIRE(g_designCalls.size() == 1);
    CHECK(g_designCalls[0].control == form->firstButton);
    CHECK(g_designCalls[0].fntScr == &ownFont);
    CHECK(g_designCalls[0].elemScr == &ownElem);
    CHECK(g_designCalls[0].fntPrnt == nullptr);

    // Without a callback nothing is called and nothing fails.
    TSizeForm::m_stat_update_design = nullptr;
    g_designCalls.clear();
    form->update_design();
    CHECK(g_designCalls.empty());
}

TEST_CASE("the active control: only a visible, enabled control becomes it; tab stops are followed")
{
    TestFormPtr form(New<TSizeTestForm>());
    form->Show();
    ui_test::pump_for(50);
    // The form was shown and its messages pumped first, so the active control can take focus.
    form->set_active_control(form->lastButton);
    CHECK(form->get_active_control() == form->lastButton);
    const struct {
        const char* name;
        TWinControl* control;
    } refused[] = {
        {"in a hidden panel", form->hiddenButton},
        {"in a disabled panel", form->disabledButton},
        {"the hidden panel itself", form->hiddenPanel},
        {"null", nullptr},
    };
    for (const auto& r : refused) {
        CAPTURE(r.name);
        // Each refused control leaves the previous active control in place.
        form->set_active_control(r.control);
        CHECK(form->get_active_control() == form->lastButton);
    }
    // A control of another form is not taken either.
    TestFormPtr other(New<TSizeTestForm>(true));
    // A control that belongs to another form is refused as well.
    form->set_active_control(other->recorder);
    CHECK(form->get_active_control() == form->lastButton);

    // The button without a tab stop is passed over, both ways.
    form->set_active_control(form->firstButton);
    ui_test::pump_for(20);
    // SelectTabStopped moves from the given control forward (true) or backward (false). From the
    // first button it reaches the last and back again, passing over the button without a tab stop.
    form->SelectTabStopped(form->firstButton, true);
    CHECK(form->ActiveControl() == form->lastButton);
    form->SelectTabStopped(form->lastButton, false);
    CHECK(form->ActiveControl() == form->firstButton);
}
