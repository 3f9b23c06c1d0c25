// The plan under the user's mouse (input through the system's queue, so captures and menu tracking
// are the platform's): a work moved, a link drawn, a column border dragged and a column moved
// with the cursor leaving the window, and the pop-up menus, which the robot sees and closes.
#include "entry_form.h"
#include "smp_tree.h"
#include "ui_robot.h"
#include "vx_plan.h"

#include "vcl/Menus.h"

#include <doctest/doctest.h>

#include <memory>
#include <vector>

using namespace VX;

namespace {

// 800 x 300 on a shown form; columns of 100 and 60; rows for a root and 9 children; row 1 has
// works 2..6 and 10..14, row 3 a work 4..8.
struct DragForm {
    entry_test::ShownForm shown{900, 400};
    TPlan* plan;
    std::unique_ptr<Smp_Node_Ex> root = std::make_unique<Smp_Node_Ex>();

    DragForm()
    {
        plan = shown.add<TPlan>(0, 0, 800, 300);
        plan->Columns()->Add(L"a", 100, true);
        plan->Columns()->Add(L"b", 60, true);
        for (int i = 0; i < 9; ++i)
            root->add_last_child(new Smp_Node_Ex);
        root->set_expanded(true);
        plan->Days.setEnd(400);
        plan->OnGetWorks = [](vcl::TObject*, TRow* row) {
            if (row->Index == 1) {
                row->AddWork(2, 6, 0xFF);
                row->AddWork(10, 14, 0xFF);
            }
            if (row->Index == 3)
                row->AddWork(4, 8, 0xFF);
        };
        plan->setRoot(root.get());
        shown.show(plan);
        SetForegroundWindow(shown.form->Handle());
    }
    // A plan point on the screen.
    POINT at(int x, int y) const
    {
        const vcl::TPoint p = plan->ClientToScreen(vcl::TPoint(x, y));
        return {p.X, p.Y};
    }
    int dayX(int day) const { return plan->DayToPixel(day); }
    int rowY(int row) const { return plan->RowToPixel(row) + plan->Rows.Height / 2; }
    TRow* row(int i) const { return plan->Rows.Rows[size_t(i)]; }
    // Press, a few steps to the end point, release.
    void drag(POINT from, POINT to)
    {
        ui_robot::move_mouse(from);
        // The pauses let the queued input reach the plan and be handled before the next step.
        ui_test::pump_for(50);
        ui_robot::mouse_down(from);
        ui_test::pump_for(80);
        for (int step = 1; step <= 4; ++step) {
            // Integer interpolation in four steps. For example, from x 100 to 157 the moves reach
            // 114, 128, 142 and 157, so the last move lands exactly on the end point.
            ui_robot::move_mouse({from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
            ui_test::pump_for(50);
        }
        ui_robot::mouse_up(to);
        // The longer wait after the release lets the plan finish the drop and tell its events
        // before the checks run.
        ui_test::pump_for(150);
    }
};

} // namespace

TEST_CASE("dragging works: a move by three days, a link from an end to another work's begin")
{
    DragForm f;
    std::vector<int> moves;
    struct Linked {
        TWork *from, *to;
        TLinkType fromType, toType;
    };
    std::vector<Linked> links;
    // Any reported move must be for row 1's first work; each reported shift in days is collected.
    f.plan->OnMoveWork = [&](vcl::TObject*, TWork* work, int days) {
        CHECK(work == &f.row(1)->Works[0]);
        moves.push_back(days);
    };
    f.plan->OnSetLink = [&](vcl::TObject*, TWork* from, TLinkType ft, TWork* to, TLinkType tt) {
        links.push_back({from, to, ft, tt});
    };
    SUBCASE("move")
    {
        const int w = f.plan->Days.Width;
        // The press is on day 4, inside the work 2..6, and the release is three day widths to the
        // right, so exactly one move of 3 days is told.
        f.drag(f.at(f.dayX(4), f.rowY(1)), f.at(f.dayX(4) + 3 * w, f.rowY(1)));
        CHECK(moves == std::vector<int>{3});
        CHECK(f.plan->MouseState == TPlan::msIdle);
        // After the release the plan must have given back the mouse capture.
        CHECK(GetCapture() == nullptr);
    }
    SUBCASE("link")
    {
        // The first click selects the work; the drag starts on its end handle.
        ui_robot::click_at(f.at(f.dayX(4), f.rowY(1)));
        ui_test::pump_for(150);
        REQUIRE(f.plan->SelectedWork == &f.row(1)->Works[0]);
        CHECK(moves.empty());
        // The press is on day 6, the end of the selected work. The release is one pixel into day 4
        // of row 3, the begin of the work 4..8. So the link runs from a stop to a start.
        f.drag(f.at(f.dayX(6), f.rowY(1)), f.at(f.dayX(4) + 1, f.rowY(3)));
        REQUIRE(links.size() == 1);
        CHECK(links[0].from == &f.row(1)->Works[0]);
        CHECK(links[0].fromType == ltStop);
        CHECK(links[0].to == &f.row(3)->Works[0]);
        CHECK(links[0].toType == ltStart);
        CHECK(f.plan->MouseState == TPlan::msIdle);
    }
}

TEST_CASE("column borders and columns dragged with the cursor leaving the window")
{
    DragForm f;
    TColumn* a = f.plan->Columns()->getItem(0);
    TColumn* b = f.plan->Columns()->getItem(1);
    SUBCASE("a border dragged out to the left stops at the smallest width")
    {
        // The press is 2 pixels left of a's right border. The release is 60 pixels left of the
        // plan, where the width would drop below zero, so it stops at MinWidth and b's Left
        // follows.
        f.drag(f.at(a->Width() - 2, 20), f.at(-60, 20));
        CHECK(a->Width() == f.plan->Columns()->MinWidth);
        CHECK(b->Left == a->Width());
    }
    SUBCASE("a border dragged out below the window widens by the horizontal move only")
    {
        // The release is 50 pixels right of the press (98 to 148) and well below the plan's
        // 300-pixel height. Only the 50 counts: a becomes 150 and the total 150 + 60 = 210.
        f.drag(f.at(a->Width() - 2, 20), f.at(a->Width() + 48, 360));
        CHECK(a->Width() == 150);
        CHECK(f.plan->TotalWidth() == 210);
    }
    SUBCASE("a header dragged onto the other column, released outside, moves it")
    {
        // x 130 lies in b, which spans 100..160. The release is above the window over x 40, inside
        // a, so the two columns swap.
        f.drag(f.at(130, 25), f.at(40, -30));
        CHECK(f.plan->Columns()->getItem(0) == b);
        CHECK(f.plan->Columns()->getItem(1) == a);
        CHECK(f.plan->MouseState == TPlan::msIdle);
    }
    // Whatever the subcase, the plan must hold no capture afterwards.
    CHECK(GetCapture() == nullptr);
}

TEST_CASE("pop-up menus over a work and a grid cell: seen and closed by the robot, none when read-only")
{
    DragForm f;
    // The form owns both menus and their items, so they go with it.
    auto* workMenu = vcl::New<vcl::TPopupMenu>(f.shown.form);
    auto* item = vcl::New<vcl::TMenuItem>(workMenu);
    item->SetCaption(L"Usuń pracę");
    workMenu->Items()->Add(item);
    auto* gridMenu = vcl::New<vcl::TPopupMenu>(f.shown.form);
    auto* gridItem = vcl::New<vcl::TMenuItem>(gridMenu);
    gridItem->SetCaption(L"Kopiuj");
    gridMenu->Items()->Add(gridItem);
    // Which menu shows depends on whether the right click lands on a work or on a grid cell.
    f.plan->setPopup(TPlan::peWork, workMenu);
    f.plan->setPopup(TPlan::peGrid, gridMenu);

    struct Case {
        POINT point;
        bool readOnly;
        const wchar_t* item; // null: no menu
    };
    // A work in row 1, then a grid cell at x 50 in column a of row 2, then the same work with
    // ReadOnly set, where no menu may appear.
    const Case cases[] = {
        {f.at(f.dayX(4), f.rowY(1)), false, L"Usuń pracę"},
        {f.at(50, f.rowY(2)), false, L"Kopiuj"},
        {f.at(f.dayX(4), f.rowY(1)), true, nullptr},
    };
    for (const Case& c : cases) {
        CAPTURE(c.readOnly);
        f.plan->ReadOnly = c.readOnly;
        std::vector<ui_robot::MenuItemSeen> seenItems;
        ui_robot::Options options;
        // The system's window class for pop-up menus; the robot waits for such a window in this
        // process.
        options.window_class = L"#32768";
        // The robot presses nothing itself; before_press reads the items and closes the menu.
        options.press = false;
        // When no menu is expected, the wait only has to be long enough to show none appeared.
        options.timeout = std::chrono::milliseconds(c.item ? 10000 : 1500);
        options.before_press = [&seenItems](HWND menu) {
            seenItems = ui_robot::popup_menu_items(menu);
            ui_robot::close_popup_menu(menu);
        };
        // Started before the click because, with a menu, the click does not return until the robot
        // closes it.
        ui_robot::DialogRobot robot(ui_robot::Target::process(GetCurrentProcessId()), options);
        ui_robot::move_mouse(c.point);
        ui_test::pump_for(50);
        ui_robot::right_mouse_down(c.point);
        // With a menu the press waits in the menu's tracking until the robot closes it.
        ui_robot::right_mouse_up(c.point);
        ui_test::pump_for(300);
        const ui_robot::DialogSeen& seen = robot.result();
        CHECK(seen.found == (c.item != nullptr));
        if (c.item) {
            REQUIRE(seenItems.size() == 1);
            CHECK(seenItems[0].text == c.item);
        }
        // Lets the closed menu's remaining messages settle before the next case.
        ui_test::pump_for(100);
    }
}
