// The live plan control in its three time scales: a small project tree with works, milestones,
// a summary bracket, links, the current cell, a selected work, date lines and a billing period;
// the week view shows a move being dragged, the month view a cell's number editor.
#include "gallery_layout.h"

#include "smp_tree.h"
#include "vx_plan.h"

#include <memory>
#include <vector>

namespace gallery {

using namespace vcl;
using namespace VX;

namespace {

// Each task has a name, a tree level (0 or 1), begin and end days, and a bar colour. Kind is
// copied into the work, and a value of 1 also makes the name bold.
struct Task {
    const wchar_t* name;
    int level;
    int begin, end;
    TColor color;
    int kind;
};

// The fourth and seventh tasks begin and end on the same day, so their works have zero length.
const Task tasks[] = {
    {L"Budowa hali", 0, 0, 40, clNone, 1},     {L"Roboty ziemne", 1, 0, 9, 0x4FB04F, 0},
    {L"Fundamenty", 1, 9, 19, 0x3F8FD0, 0},     {L"Odbiór fundamentów", 1, 19, 19, 0, 0},
    {L"Konstrukcja", 1, 19, 33, 0xC08040, 0},   {L"Dach", 1, 30, 40, 0x8060C0, 0},
    {L"Odbiór końcowy", 0, 41, 41, 0, 0},
};

// The tree of the tasks; the first one is the root of the rest.
Smp_Node_Ex* makeTree()
{
    // A static vector keeps every tree alive for the process, because each plan built on the page
    // calls this function for its own tree.
    static std::vector<std::unique_ptr<Smp_Node_Ex>> roots;
    auto* root = new Smp_Node_Ex(const_cast<Task*>(&tasks[0]));
    Smp_Node_Ex* last = root;
    // Level 1 tasks become children of the root, and level 0 tasks follow the last level 0 node as
    // its next sibling. Because "last" moves only for level 0, the final task becomes the root's
    // sibling.
    for (size_t i = 1; i < std::size(tasks); ++i) {
        auto* node = new Smp_Node_Ex(const_cast<Task*>(&tasks[i]));
        if (tasks[i].level == 1)
            root->add_last_child(node);
        else
            last->add_next(node);
        last = tasks[i].level == 0 ? node : last;
    }
    root->set_expanded(true);
    roots.emplace_back(root);
    return root;
}

TPlan* makePlan(TWinControl* page, int top, int viewType, int width)
{
    TPlan* plan = New<TPlan>(page);
    plan->SetParent(page);
    plan->SetBounds(Margin, top, PageWidth - 2 * Margin, 200);
    TColumn* name = plan->Columns()->Add(L"Zadanie", 150, true);
    name->setDrawTree(true);
    plan->Columns()->Add(L"Dni", 40, true)->Editor = etNumber;
    plan->Columns()->FirstSelectable = 0;
    plan->Days.setEnd(120);
    plan->Days.setViewType(viewType, true);
    plan->Days.setWidth(width);
    plan->setStartDate(EncodeDate(2026, 3, 2));
    plan->SetDateLabels(EncodeDate(2026, 3, 9), EncodeDate(2026, 4, 3));
    plan->ShowBillingPeriod = viewType == vtDays;
    // Column 0 shows the name and column 1 the day count end minus begin, right-aligned; for
    // example, "Fundamenty" shows 19 - 9 = 10.
    plan->OnCellSetData = [](TObject*, TCell& cell) {
        const Task* task = static_cast<const Task*>(cell.Row->Node->data);
        if (cell.Column->Index() == 0)
            cell.Value.Text = task->name;
        else
            cell.Value.Text = IntToStr(task->end - task->begin);
        cell.Format = cell.Column->Index() == 1 ? DT_RIGHT : 0;
        if (task->kind == 1)
            cell.FontStyle = TFontStyles{fsBold};
    };
    plan->OnGetWorks = [](TObject*, TRow* row) {
        const Task* task = static_cast<const Task*>(row->Node->data);
        TWork work(task->begin, task->end, task->color);
        work.Kind = task->kind;
        work.Data = row->Node->data;
        // The fourth task is marked late, the fifth has a deadline on day 30 and the sixth may not
        // start before day 32.
        work.Late = task == &tasks[3];
        if (task == &tasks[4])
            work.Deadline = 30;
        if (task == &tasks[5])
            work.NotBefore = 32;
        row->AddWork(work);
    };
    plan->OnGetLinks = [plan](TObject*, TLinks* links) {
        // Each entry holds the from and to task indices and their link types. A stop end uses the
        // from task's end day, and any other end uses its begin day.
        const int pairs[][4] = {{1, 2, ltStop, ltStart}, {2, 3, ltStop, ltStart}, {3, 4, ltStop, ltStart},
                                {4, 5, ltStart, ltStart}, {5, 6, ltStop, ltStart}};
        for (const auto& p : pairs) {
            auto* link = new TLink(plan->getNode(p[0]), plan->getNode(p[1]));
            link->From.Type = TLinkType(p[2]);
            link->To.Type = TLinkType(p[3]);
            link->From.Day = p[2] == ltStop ? tasks[p[0]].end : tasks[p[0]].begin;
            link->To.Day = tasks[p[1]].begin;
            // On the start-to-start link from task 4 to task 5, the days are 19 and 30, and the
            // lag of 11 is exactly their difference.
            link->Lag = p[0] == 4 ? 11 : 0;
            link->Critical = p[0] == 2;
            links->Add(link);
        }
    };
    // The callbacks are set before the root. The selections that follow index plan->Rows.Rows, so
    // they come after setRoot.
    plan->setRoot(makeTree());
    plan->SelectCell(plan->Rows.Rows[2], plan->Columns()->getItem(0));
    plan->SelectWork(&plan->Rows.Rows[4]->Works[0]);
    plan->CurrentRow = plan->Rows.Rows[4];
    return plan;
}

} // namespace

void FillPlanControlPage(TWinControl* page)
{
    // Each plan is 200 high and the next one starts 208 lower, leaving an 8-pixel gap between the
    // three plans.
    makePlan(page, Margin, vtDays, 19);
    TPlan* weeks = makePlan(page, Margin + 208, vtWeeks, 30);
    // The week plan is put into a move state with a drag shift of 7.
    weeks->MouseState = TPlan::msMove;
    weeks->Drag.Shift = 7;
    TPlan* months = makePlan(page, Margin + 416, vtMonths, 40);
    // The number editor open on the current row's day count.
    months->SelectCell(months->Rows.Rows[2], months->Columns()->getItem(1));
    months->ShowEditor(months->Rows.Rows[2], months->Columns()->getItem(1), 0);
}

} // namespace gallery
