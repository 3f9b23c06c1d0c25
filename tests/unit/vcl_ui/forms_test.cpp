/*
 * Tests of forms at run time: modal results from Enter, Esc and the close box; Tab order with its
 * enter and exit events; anchors and alignment on resize; freeing by owners and parents; an
 * exception from a click handler shown in a message box; an exit handler that takes the focus
 * back; and wheel messages routed up the parents. Each test builds its form in code with New,
 * drives it with posted, sent or performed Windows messages, and pumps the queue until the
 * expected state appears. Dialog is the shared modal dialog, an edit with OK and Cancel buttons,
 * and its destructor frees the form.
 */
#include "ui_test_support.h"
#include "ui_robot.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// The form owns the edit and both buttons, so form->Free in the destructor frees all four.
struct Dialog {
    TForm* form;
    TEdit* edit;
    TButton* ok;
    TButton* cancel;

    Dialog()
    {
        form = New<TForm>(nullptr);
        // The form is not shown here; each test sets OnShow first and then calls ShowModal or
        // Show.
        form->SetBorderStyle(bsDialog);
        form->SetPosition(poScreenCenter);
        form->SetBounds(0, 0, 300, 150);
        edit = New<TEdit>(form);
        edit->SetParent(form);
        edit->SetBounds(8, 8, 200, 21);
        ok = New<TButton>(form);
        ok->SetParent(form);
        ok->SetBounds(8, 60, 75, 25);
        ok->SetCaption(L"OK");
        // Default answers Enter and Cancel answers Esc; because the modal results are set, either
        // key ends ShowModal with that button's result.
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        cancel = New<TButton>(form);
        cancel->SetParent(form);
        cancel->SetBounds(90, 60, 75, 25);
        cancel->SetCaption(L"Cancel");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
    }
    ~Dialog() { form->Free(); }
};

} // namespace

TEST_CASE("a modal form answers Enter with its default button and Esc with its cancel button")
{
    struct Case {
        WPARAM key;
        int expected;
    };
    for (const Case c : {Case{VK_RETURN, mrOk}, Case{VK_ESCAPE, mrCancel}}) {
        Dialog dialog;
        // The key reaches the edit, which does not want it: the form hands it to the buttons.
        dialog.form->OnShow = [&](TObject*) { ui_test::post_key(dialog.edit->Handle(), c.key); };
        // fired() is checked after ShowModal returns, to show that the key, not the 5000 ms limit,
        // ended the modal loop.
        ui_test::ModalWatchdog watchdog(dialog.form, 5000);
        CHECK(dialog.form->ShowModal() == c.expected);
        CHECK_FALSE(watchdog.fired());
        // Once ShowModal has returned, the form is hidden again.
        CHECK_FALSE(dialog.form->Showing());
    }
}

TEST_CASE("closing a modal form with its close box answers mrCancel")
{
    Dialog dialog;
    // WM_CLOSE, posted when the form is shown, arrives once the modal loop is running; a close
    // this way is expected to answer mrCancel.
    dialog.form->OnShow = [&](TObject*) { PostMessageW(dialog.form->Handle(), WM_CLOSE, 0, 0); };
    ui_test::ModalWatchdog watchdog(dialog.form, 5000);
    CHECK(dialog.form->ShowModal() == mrCancel);
}

TEST_CASE("Tab moves the focus in tab order, with one exit and one enter")
{
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    std::string events;
    TEdit* edits[3];
    for (int i = 0; i < 3; ++i) {
        edits[i] = New<TEdit>(form);
        edits[i]->SetParent(form);
        edits[i]->SetBounds(8, 8 + 30 * i, 100, 21);
        const std::string name(1, char('a' + i));
        // name is captured by value because the loop's string dies at the end of each iteration;
        // events is captured by reference and shared by all six handlers.
        edits[i]->OnEnter = [&events, name](TObject*) { events += "enter " + name + ";"; };
        edits[i]->OnExit = [&events, name](TObject*) { events += "exit " + name + ";"; };
    }
    // The second edit comes last in tab order.
    edits[1]->SetTabOrder(2);
    form->Show();
    edits[0]->SetFocus();
    // pump_until processes messages until the condition holds; the REQUIRE stops the test if the
    // focus never arrives.
    REQUIRE(ui_test::pump_until([&] { return edits[0]->Focused(); }));
    // Clears the events caused by SetFocus, so that only the events of each Tab are compared.
    events.clear();

    ui_test::post_key(edits[0]->Handle(), VK_TAB);
    CHECK(ui_test::pump_until([&] { return edits[2]->Focused(); }));
    // SetTabOrder(2) moved b last and shifted c to 1, so the order is a, c, b and Tab from a goes
    // to c.
    CHECK(events == "exit a;enter c;");

    events.clear();
    ui_test::post_key(edits[2]->Handle(), VK_TAB);
    // From c (tab order 1), the next control is b (tab order 2).
    CHECK(ui_test::pump_until([&] { return edits[1]->Focused(); }));
    CHECK(events == "exit c;enter b;");
    CHECK(form->ActiveControl() == edits[1]);
    form->Free();
}

TEST_CASE("anchored controls follow the form, aligned ones fill their edge")
{
    TForm* form = New<TForm>(nullptr);
    form->SetBorderStyle(bsDialog);
    form->SetBounds(0, 0, 400, 200);
    TPanel* panel = New<TPanel>(form);
    panel->SetParent(form);
    // Leaves an 8-pixel margin on each side of the form's client area.
    panel->SetBounds(8, 8, form->ClientWidth() - 16, form->ClientHeight() - 16);
    panel->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    TButton* button = New<TButton>(form);
    button->SetParent(panel);
    button->SetBounds((panel->Width() - 75) / 2, panel->Height() - 40, 75, 25);
    // Anchored only at the bottom, the button keeps its distance from the panel's bottom and moves
    // down as much as the panel grows.
    button->SetAnchors(TAnchors{akBottom});
    TPanel* top = New<TPanel>(form);
    top->SetParent(panel);
    top->SetHeight(30);
    // Aligned to the top, the panel spans the parent's client width at its height of 30, whatever
    // width it was given.
    top->SetAlign(alTop);

    const int panelWidth = panel->Width(), panelHeight = panel->Height(), buttonTop = button->Top();
    CHECK(panelWidth == form->ClientWidth() - 16);
    CHECK(top->Width() == panel->ClientWidth() - 2); // inside the panel's raised bevel
    CHECK(top->Top() == 1);

    // The form grows by 100 in width and 60 in height. The panel, anchored on all four sides, is
    // expected to take the same amounts, and the button to move down 60.
    form->SetBounds(0, 0, 500, 260);
    CHECK(panel->Width() == panelWidth + 100);
    CHECK(panel->Height() == panelHeight + 60);
    CHECK(button->Top() == buttonTop + 60);
    CHECK(top->Width() == panel->Width() - 2);
    form->Free();
}

namespace {
// Counts live CountedPanel and CountedLabel instances. A leak leaves it above zero and a double
// destruction below zero, so each subcase can check that each control was freed exactly once.
int liveControls = 0;
struct CountedPanel : TPanel {
    explicit CountedPanel(TComponent* owner) : TPanel(owner) { ++liveControls; }
    ~CountedPanel() override { --liveControls; }
};
struct CountedLabel : TLabel {
    explicit CountedLabel(TComponent* owner) : TLabel(owner) { ++liveControls; }
    ~CountedLabel() override { --liveControls; }
};
} // namespace

TEST_CASE("owners and parents free what they hold, once")
{
    SUBCASE("the form frees everything it owns, whatever their parents")
    {
        TForm* form = New<TForm>(nullptr);
        auto* panel = New<CountedPanel>(form);
        panel->SetParent(form);
        auto* label = New<CountedLabel>(form);
        label->SetParent(panel);
        // Not owned by anyone but parented to the panel, so it is freed only through its parent
        // when the form goes.
        auto* unowned = New<CountedLabel>(nullptr);
        unowned->SetParent(panel);
        form->Show();
        CHECK(liveControls == 3);
        form->Free();
        CHECK(liveControls == 0);
    }
    SUBCASE("a parent freed first takes its children along and leaves the owner's list")
    {
        TForm* form = New<TForm>(nullptr);
        auto* panel = New<CountedPanel>(form);
        panel->SetParent(form);
        auto* label = New<CountedLabel>(form);
        label->SetParent(panel);
        CHECK(form->ComponentCount() == 2);
        // The panel, freed alone, takes its child label with it, and both leave the form's
        // component list.
        panel->Free();
        CHECK(liveControls == 0);
        CHECK(form->ComponentCount() == 0);
        CHECK(form->ControlCount() == 0);
        form->Free();
    }
    SUBCASE("a windowed child freed on its own leaves its parent's tab order too")
    {
        TForm* form = New<TForm>(nullptr);
        auto* first = New<TEdit>(form);
        first->SetParent(form);
        auto* panel = New<CountedPanel>(form);
        panel->SetParent(form);
        auto* last = New<TEdit>(form);
        last->SetParent(form);
        form->Show();
        // first has tab order 0, the panel 1 and last 2.
        REQUIRE(last->TabOrder() == 2);
        panel->Free();
        // Nothing of the freed panel is left for the form to walk when it tabs or goes.
        REQUIRE(last->TabOrder() == 1);
        std::vector<TWinControl*> order;
        // The list holds only the windowed children still present, in tab order.
        form->GetTabOrderList(order);
        CHECK(order == std::vector<TWinControl*>{first, last});
        form->Free();
        CHECK(liveControls == 0);
    }
    SUBCASE("a child freed on its own leaves its parent")
    {
        TForm* form = New<TForm>(nullptr);
        auto* label = New<CountedLabel>(form);
        label->SetParent(form);
        label->Free();
        CHECK(form->ControlCount() == 0);
        CHECK(liveControls == 0);
        form->Free();
    }
}

TEST_CASE("a button click in a handler that raises is shown, not unwound through the system")
{
    Dialog dialog;
    // The exception escapes a click handler; the test expects its message to be shown in a box
    // rather than thrown out of SendMessageW.
    dialog.ok->OnClick = [](TObject*) { throw EConvertError(L"bad value"); };
    dialog.form->Show();
    // Only a box of this thread is answered: other test programs show boxes at the same time.
    ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), {});
    // Sent, not posted, so the click and the box it raises happen within this call while the robot
    // watches.
    SendMessageW(dialog.ok->Handle(), BM_CLICK, 0, 0);
    const auto& seen = robot.result();
    CHECK(seen.found);
    CHECK(seen.text == L"bad value");
}

TEST_CASE("a control whose exit takes the focus back is left once and entered once")
{
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    TEdit* refusing = New<TEdit>(form);
    refusing->SetParent(form);
    refusing->SetBounds(8, 8, 100, 21);
    TEdit* other = New<TEdit>(form);
    other->SetParent(form);
    other->SetBounds(8, 40, 100, 21);
    std::string events;
    bool refuse = true;
    // While refuse is true, the exit handler moves the focus back to the same edit; the test
    // expects one exit and one enter, not a repeating cycle.
    refusing->OnExit = [&](TObject*) {
        events += "exit;";
        if (refuse)
            refusing->SetFocus();
    };
    refusing->OnEnter = [&](TObject*) { events += "enter;"; };
    other->OnEnter = [&](TObject*) { events += "other enter;"; };
    form->Show();
    refusing->SetFocus();
    REQUIRE(ui_test::pump_until([&] { return refusing->Focused(); }));
    events.clear();

    ui_test::post_key(refusing->Handle(), VK_TAB);
    // A fixed 200 ms pump, because nothing is expected to change: the focus should stay where it
    // is.
    ui_test::pump_for(200);
    CHECK(refusing->Focused());
    CHECK(events == "exit;enter;");
    CHECK(form->ActiveControl() == refusing);

    refuse = false;
    events.clear();
    ui_test::post_key(refusing->Handle(), VK_TAB);
    CHECK(ui_test::pump_until([&] { return other->Focused(); }));
    // With refuse false, the same Tab leaves once and enters the other edit, without re-entering
    // the first.
    CHECK(events == "exit;other enter;");
    form->Free();
}

namespace {

// A panel that records the wheel messages reaching it and may claim the wheel.
class WheelPanel : public TPanel {
public:
    explicit WheelPanel(TComponent* owner) : TPanel(owner) {}
    int windowWheels = 0;
    int routedWheels = 0;

protected:
    // Counts raw WM_MOUSEWHEEL and routed CM_MOUSEWHEEL messages separately, then passes each to
    // the panel's own handling.
    void WndProc(TMessage& message) override
    {
        windowWheels += message.Msg == WM_MOUSEWHEEL;
        routedWheels += message.Msg == CM_MOUSEWHEEL;
        TPanel::WndProc(message);
    }
};

} // namespace

TEST_CASE("a wheel the control leaves unhandled goes up its parents as CM_MOUSEWHEEL, once")
{
    // Run twice: when the edit handles the wheel, nothing goes further; when it does not, the
    // wheel goes up once as CM_MOUSEWHEEL to the panel and then to the form.
    for (bool childHandles : {false, true}) {
        CAPTURE(childHandles);
        auto* form = New<TForm>(nullptr);
        form->SetBounds(60, 60, 300, 200);
        auto* outer = New<WheelPanel>(form);
        outer->SetParent(form);
        outer->SetBounds(0, 0, 280, 160);
        auto* edit = New<TEdit>(form);
        edit->SetParent(outer);
        edit->SetBounds(10, 10, 120, 24);
        int childSeen = 0, formSeen = 0;
        edit->OnMouseWheel = [&](TObject*, TShiftState, int delta, TPoint, bool& handled) {
            CHECK(delta == -120);
            ++childSeen;
            handled = childHandles;
        };
        form->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& handled) {
            ++formSeen;
            handled = true;
        };
        form->Show();
        Application->ProcessMessages();
        // WORD(-120) puts a delta of -120 in the high word of wParam, as the edit's handler
        // checks.
        PostMessageW(edit->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), MAKELPARAM(80, 80));
        Application->ProcessMessages();
        CHECK(childSeen == 1);
        // The outer panel never receives the window message itself, only the routed one.
        CHECK(outer->windowWheels == 0);
        CHECK(outer->routedWheels == (childHandles ? 0 : 1));
        CHECK(formSeen == (childHandles ? 0 : 1));
        form->Free();
    }
}
