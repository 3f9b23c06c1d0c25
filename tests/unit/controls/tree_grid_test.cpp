// The tree grid over a fixture forest (two trees, levels, hidden, collapsed and childless-flagged
// nodes): rows, order and node map, RootCount, OnNodeCount, rows on top, selecting nodes, sign
// clicks at their boundary pixels as posted mouse messages, Shift+keys as real key messages, the
// menu items, checks mirrored into the nodes, sorting both ways and without a compare event, a
// hidden tree column, and the sign's pixels where the drawing helpers put them.
#include "common_grid_fixture.h"

#include "smp_tree.h"
#include "vx_standard_edit.h"
#include "vx_texts.h"
#include "vx_tree_grid.h"

#include <doctest/doctest.h>

#include <climits>

#include <map>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// A node that carries its display name; each one is made with new and handed to the tree.
struct Named : Smp_Node {
    explicit Named(const wchar_t* n) : name(n) {}
    std::wstring name;
};

// The grid hands items out as void*; the cast goes through Smp_Node first and is only valid for
// nodes made as Named.
const std::wstring& name_of(const void* node) { return static_cast<const Named*>(static_cast<const Smp_Node*>(node))->name; }

// Tree one:                       Tree two:
//   R1 (expanded)                   S (expanded)
//     A (expanded): A1, A2            S2, S1
//     B (collapsed): B1
//     C (hidden): C1
//     D (flagged childless): D1
//   R2 (expanded): E
//   R3
//   R4
struct Forest {
    // Tree one holds the fourteen nodes R1 to R4 with their branches, tree two holds S, S2 and S1.
    Smp_Tree one;
    Smp_Tree two;
    // Every node by name, filled as root() and child() create them, so tests can reach any node
    // directly.
    std::map<std::wstring, Smp_Node*> nodes;

    Forest()
    {
        Smp_Node* r1 = root(one, L"R1");
        Smp_Node* a = child(r1, L"A");
        child(a, L"A1");
        child(a, L"A2");
        Smp_Node* b = child(r1, L"B");
        child(b, L"B1");
        Smp_Node* c = child(r1, L"C");
        child(c, L"C1");
        Smp_Node* d = child(r1, L"D");
        child(d, L"D1");
        Smp_Node* r2 = root(one, L"R2");
        child(r2, L"E");
        root(one, L"R3");
        root(one, L"R4");
        Smp_Node* s = root(two, L"S");
        child(s, L"S2");
        child(s, L"S1");
        // C and D are expanded so that only their hidden and childless flags keep their children
        // out of the rows; B alone stays collapsed.
        for (const wchar_t* open : {L"R1", L"A", L"C", L"D", L"R2", L"S"})
            nodes[open]->set_expanded(true);
        c->set_hidden(true);
        d->set_childless(true);
    }
    // at() throws on a name the forest never made instead of inserting a null entry.
    Smp_Node* operator[](const wchar_t* name) { return nodes.at(name); }

private:
    Smp_Node* root(Smp_Tree& tree, const wchar_t* name) { return nodes[name] = tree.add_root(new Named(name)); }
    Smp_Node* child(Smp_Node* parent, const wchar_t* name) { return nodes[name] = parent->add_last_child(new Named(name)); }
};

using TreeForm = common_grid_test::CommonGridForm<VX_tree_grid>;

// The tree column's texts are the node names.
void show_names(TreeForm& f)
{
    // Only cells with a node in column id 1 get text; extra rows without a node and other columns
    // stay empty.
    f.fill = [](GridCellData& cell) {
        if (cell.item && cell.colId == 1)
            cell.text = name_of(cell.item).c_str();
    };
}

// The names of the rows from the first data row on ("-" for a row without a node).
std::vector<std::wstring> row_names(VX_tree_grid* grid)
{
    std::vector<std::wstring> names;
    // Starts at FixedRows so the header row is skipped; a row past the nodes gives a null node and
    // so "-".
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        Smp_Node* node = grid->getNode(row);
        names.push_back(node ? name_of(node) : L"-");
    }
    return names;
}

using Names = std::vector<std::wstring>;

} // namespace

TEST_CASE("rows follow the visible nodes in depth-first order")
{
    Forest forest;
    TreeForm f;
    show_names(f);
    f.grid->setRoot(forest[L"R1"]);
    // B is collapsed, C hidden with its branch, D shown without its children; the root's
    // following siblings come after it.
    CHECK(row_names(f.grid) == Names{L"R1", L"A", L"A1", L"A2", L"B", L"D", L"R2", L"E", L"R3", L"R4"});
    // Ten data rows plus the one fixed header row give 11.
    CHECK(f.grid->RowCount() == 11);
    // Starting at row 1 relies on the grid having one fixed row here.
    for (int row = 1; row < f.grid->RowCount(); ++row) {
        CAPTURE(row);
        CHECK(f.grid->getRowFromNodesMap(f.grid->getNode(row)) == row);
        CHECK(f.grid->getItem(row) == f.grid->getNode(row));
    }
    CHECK(f.grid->getRowFromNodesMap(forest[L"B1"]) == -1);
    CHECK(f.grid->getNode(0) == nullptr);
    CHECK(f.grid->getNode(-1) == nullptr);
    CHECK(f.grid->getNode(99) == nullptr);
    CHECK(f.grid->getItem(-1) == nullptr);
    CHECK(f.grid->getItem(11) == nullptr);
    // R1 with its nine descendants A, A1, A2, B, B1, C, C1, D, D1; the siblings R2 to R4 are not
    // counted.
    CHECK(VX_tree_grid::countVisibleNodes(forest[L"R1"]) == 10);   // hidden and collapsed ones too
    CHECK(VX_tree_grid::countVisibleNodes(nullptr) == 0);
    // Hidden C yields its next sibling D, while a node that is shown yields itself.
    CHECK(VX_tree_grid::getFirstVisibleNode(forest[L"C"]) == forest[L"D"]);
    CHECK(VX_tree_grid::getFirstVisibleNode(forest[L"R4"]) == forest[L"R4"]);

    SUBCASE("RootCount 2 shows the first two top-level nodes with their visible descendants")
    {
        // R1 and R2 are the two top-level nodes counted, so R3 and R4 drop out.
        f.grid->setRootCount(2);
        CHECK(row_names(f.grid) == Names{L"R1", L"A", L"A1", L"A2", L"B", L"D", L"R2", L"E"});
    }
    SUBCASE("a node that OnNodeCount drops leaves its visible children in")
    {
        // ForceRedraw rebuilds the rows so the new OnNodeCount event is consulted.
        f.grid->OnNodeCount = [](TObject*, Smp_Node* node, bool& show) { show = name_of(node) != L"A"; };
        f.grid->ForceRedraw(true);
        CHECK(row_names(f.grid) == Names{L"R1", L"A1", L"A2", L"B", L"D", L"R2", L"E", L"R3", L"R4"});
    }
    SUBCASE("dropped top-level nodes do not count against RootCount")
    {
        // With R1 dropped, R2 and R3 are the two counted, while R1's children still show.
        f.grid->OnNodeCount = [](TObject*, Smp_Node* node, bool& show) { show = name_of(node) != L"R1"; };
        f.grid->setRootCount(2);
        CHECK(row_names(f.grid) == Names{L"A", L"A1", L"A2", L"B", L"D", L"R2", L"E", L"R3"});
    }
    SUBCASE("extra rows on top: the first node at FixedRows + 2, no node above it")
    {
        // Two extra rows on top plus the fixed row put R1 at row 3, and the row count becomes 10 +
        // 1 + 2 = 13.
        f.grid->SetAdditionalsRows(2);
        f.grid->setAdditionalRowsOnTop(true);
        f.grid->ForceRedraw(true);
        CHECK(f.grid->getNode(3) == forest[L"R1"]);
        CHECK(f.grid->getNode(1) == nullptr);
        CHECK(f.grid->getNode(2) == nullptr);
        CHECK(f.grid->getRowFromNodesMap(forest[L"R1"]) == 3);
        CHECK(f.grid->RowCount() == 13);
    }
    SUBCASE("extra rows below come after the nodes")
    {
        f.grid->SetAdditionalsRows(2);
        f.grid->ForceRedraw(true);
        CHECK(row_names(f.grid) == Names{L"R1", L"A", L"A1", L"A2", L"B", L"D", L"R2", L"E", L"R3", L"R4", L"-", L"-"});
    }
    SUBCASE("no roots: one empty data row")
    {
        // With no roots the grid keeps the fixed row and one empty data row, so RowCount is 2.
        f.grid->ClearRoots();
        CHECK(f.grid->RowCount() == 2);
        CHECK(f.grid->getNode(1) == nullptr);
    }
}

TEST_CASE("two roots: the second root's nodes come after the first's and are selected where they show")
{
    Forest forest;
    TreeForm f;
    // R3's following sibling R4 shows after it, as R1's siblings did, and S's branch follows as
    // the second root.
    f.grid->setRoot(forest[L"R3"]);
    f.grid->AddRoot(forest[L"S"]);
    CHECK(row_names(f.grid) == Names{L"R3", L"R4", L"S", L"S2", L"S1"});

    // The answer is false here, yet S1 is still selected; in the next subcase, where B must be
    // expanded first, it is true.
    CHECK_FALSE(f.grid->select_node(forest[L"S1"], false, false));
    // Row 5 is the fixed row plus R3, R4, S and S2 before S1.
    CHECK(f.grid->Row() == 5);
    CHECK(f.grid->get_current_node() == forest[L"S1"]);

    SUBCASE("a hidden node is shown by expanding its parents, and selected")
    {
        f.grid->setRoot(forest[L"R1"]);
        CHECK(f.grid->select_node(forest[L"B1"], false, false));
        CHECK(forest[L"B"]->get_expanded());
        CHECK(f.grid->get_current_node() == forest[L"B1"]);
    }
    SUBCASE("with addCheck the node's row is checked instead")
    {
        // S2 sits at row 4; the row's check and the node's checked flag are both set.
        f.grid->select_node(forest[L"S2"], false, true);
        CHECK(f.grid->getChecks(4));
        CHECK(f.grid->get_checks(4));
    }
    SUBCASE("a node outside every root is not selected")
    {
        // A1 is under R1, which is in neither root's rows, so the current row stays at 5.
        CHECK_FALSE(f.grid->select_node(forest[L"A1"], false, false));
        CHECK(f.grid->Row() == 5);
    }
    SUBCASE("RemoveRoot takes the root out")
    {
        f.grid->RemoveRoot(forest[L"S"]);
        CHECK(row_names(f.grid) == Names{L"R3", L"R4"});
        CHECK(f.grid->getRoot() == forest[L"R3"]);
    }
}

TEST_CASE("a click on a sign toggles its node; the sign area's boundary pixels")
{
    Forest forest;
    TreeForm f;
    f.grid->setRoot(forest[L"R1"]);
    const int rowA = f.grid->getRowFromNodesMap(forest[L"A"]);
    const TRect cell = f.grid->CellRect(1, rowA);
    // A is one level below the root: its text starts 10 x 2 + 6 pixels right of the cell's edge.
    const int textLeft = cell.Left + 26;
    // 26 is the text offset of a level-1 node that the sign cases below measure from.
    REQUIRE(f.grid->GetNodeOffset(forest[L"A"], true) == 26);
    const int y = (cell.Top + cell.Bottom) / 2;
    struct Case {
        int x;
        bool toggles;
    };
    // The toggling range runs from 17 pixels left of the text to the pixel just before it; one
    // pixel further out on either side does nothing.
    const Case cases[] = {{textLeft - 18, false}, {textLeft - 17, true}, {textLeft - 1, true}, {textLeft, false}};
    for (const Case& c : cases) {
        CAPTURE(c.x - textLeft);
        // Re-expanding and rebuilding before each click makes every case start from the same rows.
        forest[L"A"]->set_expanded(true);
        f.grid->ForceRedraw(true);
        f.click(TPoint(c.x, y));
        CHECK(forest[L"A"]->get_expanded() == !c.toggles);
        if (c.toggles) {
            CHECK(f.grid->Row() == rowA);
            // After A collapses its children A1 and A2 are gone from the rows and A stays current.
            CHECK(row_names(f.grid) == Names{L"R1", L"A", L"B", L"D", L"R2", L"E", L"R3", L"R4"});
        }
    }

    SUBCASE("OnExpandCollapse decides, and OnTreeSignClick answers last")
    {
        std::vector<std::pair<std::wstring, bool>> asked;
        // Returning true refuses the change; the recorded pair (A, false) shows a collapse was
        // asked for.
        f.grid->OnExpandCollapse = [&](TObject*, Smp_Node* node, bool expanded) {
            asked.emplace_back(name_of(node), expanded);
            return true;   // refuses to collapse
        };
        forest[L"A"]->set_expanded(true);
        f.grid->ForceRedraw(true);
        f.click(TPoint(textLeft - 5, y));
        CHECK(asked == std::vector<std::pair<std::wstring, bool>>{{L"A", false}});
        CHECK(forest[L"A"]->get_expanded());
        bool seen = true;
        // With both events set, this one sees the node still expanded, and its false answer lets
        // the collapse go through despite OnExpandCollapse refusing.
        f.grid->OnTreeSignClick = [&](TObject*, Smp_Node*, bool expanded) {
            seen = expanded;
            return false;
        };
        f.click(TPoint(textLeft - 5, y));
        CHECK(seen);
        CHECK_FALSE(forest[L"A"]->get_expanded());
    }
    SUBCASE("a node flagged childless is not toggled by its sign")
    {
        const int rowD = f.grid->getRowFromNodesMap(forest[L"D"]);
        const TRect d = f.grid->CellRect(1, rowD);
        // D is also one level down, so its sign sits at the same offset; the childless flag keeps
        // the click from collapsing it.
        f.click(TPoint(d.Left + 26 - 5, (d.Top + d.Bottom) / 2));
        CHECK(forest[L"D"]->get_expanded());
    }
}

TEST_CASE("Shift+Space, Shift+Left and Shift+Right expand and collapse the current node without clicking a check box")
{
    Forest forest;
    TreeForm f;
    f.grid->setRoot(forest[L"R1"]);
    // The control must be active and focused for the posted key messages to reach the grid's key
    // handling.
    f.form->SetActiveControl(f.grid);
    f.grid->SetFocus();
    int checkboxClicks = 0;
    // Every tree-column cell gets a check box, so Space without Shift has a check box to click.
    f.fill = [](GridCellData& cell) {
        if (cell.colId == 1)
            cell.AddStateFlag(CELL_CHECKBOX);
    };
    f.grid->OnCheckboxClick = [&](TObject*, const GridCellData&) { ++checkboxClicks; };
    f.grid->setRow(f.grid->getRowFromNodesMap(forest[L"B"]));
    f.grid->SetCol(1);

    // PostKeyEx sends real key messages, so the grid's own key path is tested rather than a direct
    // call.
    PostKeyEx(f.grid, VK_SPACE, TShiftState{ssShift});
    CHECK(forest[L"B"]->get_expanded());
    CHECK(f.grid->getRowFromNodesMap(forest[L"B1"]) > 0);
    PostKeyEx(f.grid, VK_LEFT, TShiftState{ssShift});
    CHECK_FALSE(forest[L"B"]->get_expanded());
    CHECK(f.grid->getRowFromNodesMap(forest[L"B1"]) == -1);
    PostKeyEx(f.grid, VK_RIGHT, TShiftState{ssShift});
    CHECK(forest[L"B"]->get_expanded());
    PostKeyEx(f.grid, VK_SPACE, TShiftState{ssShift});
    CHECK_FALSE(forest[L"B"]->get_expanded());
    CHECK(checkboxClicks == 0);
    // Neither the handler nor the grid's checks were touched by the Shift keys.
    CHECK(f.grid->CheckCount() == 0);

    // Without Shift, Space is the check box's again and the node stays as it is.
    PostKeyEx(f.grid, VK_SPACE, TShiftState{});
    CHECK(checkboxClicks == 1);
    CHECK_FALSE(forest[L"B"]->get_expanded());
}

TEST_CASE("the menu items show after init_grid with a root and expand or collapse everything")
{
    Forest forest;
    TreeForm f;
    // Before init_grid is given a root, both items stay hidden.
    CHECK_FALSE(f.grid->ExpandAllItem()->Visible());
    CHECK_FALSE(f.grid->CollapseAllItem()->Visible());
    CHECK(std::wstring(f.grid->ExpandAllItem()->Caption().c_str()) == GetLocalizationText(TextId::grid_expand_all));
    CHECK(f.grid->ExpandAllItem()->ImageIndex() == 4);
    CHECK(f.grid->CollapseAllItem()->ImageIndex() == 5);
    // Appended after the column grid's own items, behind a separator.
    TMenuItem* items = f.grid->GridMenu()->Items();
    // The last three items are the separator, Expand all and Collapse all.
    REQUIRE(items->Count() >= 3);
    CHECK(std::wstring(items->Items(items->Count() - 3)->Caption().c_str()) == L"-");
    CHECK(items->Items(items->Count() - 1) == f.grid->CollapseAllItem());

    f.grid->init_grid(f.record, forest[L"R1"]);
    CHECK(f.grid->ExpandAllItem()->Visible());
    CHECK(f.grid->CollapseAllItem()->Visible());

    f.grid->ExpandAllItem()->Click();
    // Every node with a sign in every branch from the root on; D keeps its flag and stays as it was.
    for (const wchar_t* name : {L"R1", L"A", L"B", L"C", L"R2"})
        CHECK(forest[name]->get_expanded());
    // B1 now shows; C1 stays out because C is hidden, and D1 because D is flagged childless.
    CHECK(row_names(f.grid) == Names{L"R1", L"A", L"A1", L"A2", L"B", L"B1", L"D", L"R2", L"E", L"R3", L"R4"});
    f.grid->CollapseAllItem()->Click();
    // Collapsing leaves only the top-level nodes.
    CHECK(row_names(f.grid) == Names{L"R1", L"R2", L"R3", L"R4"});

    // A null root hides the items again.
    f.grid->init_grid(f.record, static_cast<Smp_Node*>(nullptr));
    CHECK_FALSE(f.grid->ExpandAllItem()->Visible());
}

TEST_CASE("row checks are mirrored into the nodes; check_branch checks a node and its shown descendants")
{
    Forest forest;
    TreeForm f;
    f.grid->setRoot(forest[L"R1"]);
    const int rowA = f.grid->getRowFromNodesMap(forest[L"A"]);

    // checkRow also sets SMP_CHECKED on the row's node.
    CHECK(f.grid->checkRow(rowA, true));
    CHECK((forest[L"A"]->flags & SMP_CHECKED) != 0);
    CHECK(f.grid->get_checks(rowA));
    // The node decides what get_checks answers.
    forest[L"A"]->set_checked(false);
    CHECK_FALSE(f.grid->get_checks(rowA));
    CHECK(f.grid->getChecks(rowA));
    f.grid->SetChecksFromNodes();
    CHECK_FALSE(f.grid->getChecks(rowA));
    forest[L"E"]->set_checked(true);
    f.grid->SetChecksFromNodes();
    CHECK(f.grid->getChecks(f.grid->getRowFromNodesMap(forest[L"E"])));
    // ClearChecks clears the node flags too, since get_checks follows the node.
    f.grid->ClearChecks();
    CHECK_FALSE(f.grid->get_checks(f.grid->getRowFromNodesMap(forest[L"E"])));

    // Checks row A and the shown rows below it in A's branch, A1 and A2, and nothing else.
    f.grid->check_branch(rowA, true);
    for (int row = 1; row < f.grid->RowCount(); ++row) {
        // Every row from 1 has a node here, since there are no extra rows.
        const std::wstring name = name_of(f.grid->getNode(row));
        CAPTURE(name);
        const bool inBranch = name == L"A" || name == L"A1" || name == L"A2";
        CHECK(f.grid->getChecks(row) == inBranch);
        CHECK(((f.grid->getNode(row)->flags & SMP_CHECKED) != 0) == inBranch);
    }
    f.grid->setRow(f.grid->getRowFromNodesMap(forest[L"R1"]));
    // Checks the branch of the current row R1; the branch from row A is still checked.
    f.grid->check_current_branch(true);
    CHECK(f.grid->CheckCount() == 6);   // R1, A, A1, A2, B, D: not R2

    f.grid->SetUseChecks(false);
    CHECK_FALSE(f.grid->get_checks(rowA));
}

TEST_CASE("a header click sorts the tree both ways; the roots keep their order")
{
    Forest forest;
    TreeForm f;
    show_names(f);
    f.grid->setRoot(forest[L"R1"]);
    // A2 is moved ahead of A1 so that an ascending sort has something to reorder.
    forest[L"A"]->move_to_as(forest[L"A2"], ADDND_FIRST_CHILD);   // A2 before A1
    f.grid->ForceRedraw(true);
    int calls = 0;
    f.grid->OnSortCol = [&](TObject* sender, int colId, void* a, void* b) {
        CHECK(sender == f.grid);
        CHECK(colId == 1);
        ++calls;
        return name_of(a).compare(name_of(b));
    };
    // The first header click on column 1 sorts sctDown, which orders names ascending within each
    // parent.
    f.click(f.middle(1, 0));
    CHECK(calls > 0);
    CHECK(f.grid->SortColType() == sctDown);
    CHECK(row_names(f.grid) == Names{L"R1", L"A", L"A1", L"A2", L"B", L"D", L"R2", L"E", L"R3", L"R4"});
    f.click(f.middle(1, 0));
    CHECK(f.grid->SortColType() == sctUp);
    // The second click reverses the order among each parent's children (D, B, A and A2, A1) while
    // the roots stay put.
    CHECK(row_names(f.grid) == Names{L"R1", L"D", L"B", L"A", L"A2", L"A1", L"R2", L"E", L"R3", L"R4"});

    SUBCASE("sort_col_proc reverses the compare event's sign for sctUp, INT_MIN included")
    {
        struct Case {
            int answer;
            SORT_COL_TYPE type;
            int sign;
        };
        // Plain negation of INT_MIN overflows, so the INT_MIN case demands a positive sign;
        // sctCount is expected to act like sctDown.
        const Case cases[] = {{-3, sctDown, -1}, {5, sctDown, 1}, {0, sctDown, 0}, {-3, sctUp, 1},
                              {5, sctUp, -1},    {0, sctUp, 0},    {INT_MIN, sctUp, 1}, {7, sctCount, 1}};
        for (const Case& c : cases) {
            CAPTURE(c.answer);
            CAPTURE(int(c.type));
            f.grid->OnSortCol = [&](TObject*, int, void*, void*) { return c.answer; };
            f.grid->SetSortColType(c.type);
            Smp_Node* a = forest[L"A1"];
            Smp_Node* b = forest[L"A2"];
            const int result = VX_common_grid::sort_col_proc(&a, &b);
            // Reduces any result to -1, 0 or 1 so only its sign is compared.
            CHECK((result > 0) - (result < 0) == c.sign);
        }
    }
    SUBCASE("without OnSortCol the nodes keep their order")
    {
        f.grid->OnSortCol = nullptr;
        f.grid->sort();
        // The order left by the previous descending sort is unchanged.
        CHECK(row_names(f.grid) == Names{L"R1", L"D", L"B", L"A", L"A2", L"A1", L"R2", L"E", L"R3", L"R4"});
        Smp_Node* a = forest[L"A1"];
        Smp_Node* b = forest[L"A2"];
        CHECK(VX_common_grid::sort_col_proc(&a, &b) == 0);
    }
    SUBCASE("a compare event that throws reaches the caller after the sort, every node still in its place")
    {
        f.grid->OnSortCol = [](TObject*, int, void*, void*) -> int { throw Exception(L"compare failed"); };
        CHECK_THROWS_AS(f.grid->sort(), Exception);
        f.grid->ForceRedraw(true);
        CHECK(f.grid->RowCount() == 11);
        // Tree one still holds all fourteen nodes: R1 to R4, A, A1, A2, B, B1, C, C1, D, D1 and E.
        CHECK(forest.one.count == 14);
    }
}

TEST_CASE("the tree column's cells: text offset, the sign's pixels, and a hidden tree column")
{
    Forest forest;
    TreeForm f(4, 6, 90);
    show_names(f);
    f.grid->setRoot(forest[L"R1"]);
    const int rowB = f.grid->getRowFromNodesMap(forest[L"B"]);
    const int rowA = f.grid->getRowFromNodesMap(forest[L"A"]);
    // Only the tree column's cells carry the CELL_TREE state.
    CHECK((f.grid->GetCellState(1, rowA) & CELL_TREE) != 0);
    CHECK((f.grid->GetCellState(2, rowA) & CELL_TREE) == 0);

    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(f.grid->ClientWidth(), f.grid->ClientHeight());
    // WM_PAINT with a DC in wParam paints the client area into the bitmap instead of the window.
    f.grid->Perform(WM_PAINT, WPARAM(bitmap.Canvas()->Handle()), 0);
    GdiFlush();
    auto px = [&](int x, int y) { return unsigned(bitmap.Pixel(x, y)) & 0xFFFFFF; };

    // The sign of a level-1 node: 9 x 9 at cell left + 20 - 7, its top two pixels above the middle
    // of the first text line; a plus for collapsed B, a minus for expanded A.
    HDC dc = CreateCompatibleDC(nullptr);
    // The height of "Wy" in the grid's first font gives the height of the first text line, from
    // which the sign's top is placed.
    HGDIOBJ old = SelectObject(dc, f.grid->getDcFont(0).font->Handle());
    SIZE wy{};
    GetTextExtentPoint32W(dc, L"Wy", 2, &wy);
    SelectObject(dc, old);
    DeleteDC(dc);
    for (const auto& [row, plus] : {std::pair{rowB, true}, std::pair{rowA, false}}) {
        CAPTURE(row);
        const TRect cell = f.grid->CellRect(1, row);
        // 20 - 7 = 13 pixels in from the cell's left edge.
        const int left = cell.Left + 13;
        const int top = cell.Top + wy.cy / 2 - 2;
        // The frame's corners are light gray and the bar across is dark gray; the pixel above the
        // middle is dark only for the plus's upright bar.
        CHECK(px(left, top) == 0xC0C0C0);
        CHECK(px(left + 8, top + 8) == 0xC0C0C0);
        CHECK(px(left + 4, top + 4) == 0x808080);   // the bar across
        CHECK(px(left + 2, top + 4) == 0x808080);
        CHECK(px(left + 4, top + 2) == (plus ? 0x808080u : 0xFFFFFFu));
        // The name starts right of the sign: no ink of the text before cell left + 26.
        bool inkBefore = false;
        // The scan runs from just right of the 9-pixel sign to the text's start at 26.
        for (int x = left + 10; x < cell.Left + 26; ++x)
            for (int y = cell.Top + 1; y < cell.Bottom - 1; ++y)
                inkBefore = inkBefore || px(x, y) == 0x000000;
        CHECK_FALSE(inkBefore);
    }

    // The dotted connectors of leaves two levels down (A1, A2 under A): a line at cell left + 17
    // through A1's whole row, only down to the connector's height in the last child A2's row; and
    // A's own line one level up at cell left + 7 (A has siblings after it) in both rows.
    auto dots = [&](int x, int fromY, int toY) {
        // Counts light gray pixels in one column between fromY and toY.
        int count = 0;
        for (int y = fromY; y < toY; ++y)
            count += px(x, y) == 0xC0C0C0;
        return count;
    };
    const TRect a1 = f.grid->CellRect(1, f.grid->getRowFromNodesMap(forest[L"A1"]));
    const TRect a2 = f.grid->CellRect(1, f.grid->getRowFromNodesMap(forest[L"A2"]));
    const int connectorY = a2.Top + wy.cy / 2 + 2;
    // A third of the row is required, since a dotted line lights only some of its pixels.
    CHECK(dots(a1.Left + 17, a1.Top, a1.Bottom) >= a1.Height() / 3);
    CHECK(dots(a1.Left + 7, a1.Top, a1.Bottom) >= a1.Height() / 3);
    CHECK(dots(a2.Left + 7, a2.Top, a2.Bottom) >= a2.Height() / 3);
    CHECK(dots(a2.Left + 17, a2.Top, connectorY) >= 2);
    // In the last child's row the vertical line stops at the connector, so nothing is drawn below
    // it.
    CHECK(dots(a2.Left + 17, connectorY + 1, a2.Bottom) == 0);
    // Column 12 lies between the two lines, so no dots should be there.
    CHECK(dots(a1.Left + 12, a1.Top, a1.Bottom) == 0);

    SUBCASE("a hidden tree column moves the tree to the next shown column")
    {
        // get_col_nr maps a column id to its position, which can shift when columns are hidden.
        f.grid->setColHidden(1, true);
        CHECK(f.grid->RealTreeColumnId() == 2);
        CHECK((f.grid->GetCellState(f.grid->get_col_nr(2), rowA) & CELL_TREE) != 0);
        f.grid->setColHidden(1, false);
        CHECK(f.grid->RealTreeColumnId() == 1);
        // An explicit tree column id is used when that column is shown.
        f.grid->setTreeColumnId(3);
        CHECK(f.grid->RealTreeColumnId() == 3);
        CHECK((f.grid->GetCellState(f.grid->get_col_nr(3), rowA) & CELL_TREE) != 0);
    }
}

TEST_CASE("an editor on a tree-column cell starts right of the node's sign")
{
    Forest forest;
    TreeForm f;
    f.grid->setRoot(forest[L"R1"]);
    auto* treeEdit = New<VX_standard_edit>(f.form);
    auto* plainEdit = New<VX_standard_edit>(f.form);
    f.grid->setColEditors(1, treeEdit);
    f.grid->setColEditors(2, plainEdit);
    const int rowA = f.grid->getRowFromNodesMap(forest[L"A"]);

    f.grid->SetCol(1);
    f.grid->setRow(rowA);
    REQUIRE(f.grid->showEditor(1, rowA));
    // The editors grid widens the rectangle by a pixel; the tree column moves its left edge by
    // the node's offset (26 for a node one level down) less 2.
    CHECK(treeEdit->Left() == f.grid->CellRect(1, rowA).Left - 1 + 26 - 2);
    f.grid->editor_exit();
    treeEdit->SetVisible(false);

    f.grid->SetCol(2);
    REQUIRE(f.grid->showEditor(2, rowA));
    // A column without the tree gets only the editors grid's one-pixel widening.
    CHECK(plainEdit->Left() == f.grid->CellRect(2, rowA).Left - 1);
}
