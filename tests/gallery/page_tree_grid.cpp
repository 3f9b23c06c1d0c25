// The tree grid of the 32-bit build: a building's storeys and elements as a tree with signs and
// silver lines, checked branches, and the same tree with gray lines, two roots shown and a hidden
// tree column that moves the tree to the next column.
#include "gallery_layout.h"

#include "smp_tree.h"
#include "vx_tree_grid.h"

#include <string>

namespace gallery {

using namespace vcl;

namespace {

// Each node carries its displayed name and its class text as owned wide strings.
struct ModelNode : Smp_Node {
    ModelNode(const wchar_t* n, const wchar_t* k) : name(n), kind(k) {}
    std::wstring name;
    std::wstring kind;
};

// Two trees that live as long as the process: the page's grids only point at their nodes.
struct ModelForest {
    Smp_Tree building;
    Smp_Tree site;

    ModelForest()
    {
        // Storeys are added as three roots in order. Only the nodes expanded below show their
        // children at first; for example, Slabs starts collapsed.
        Smp_Node* ground = building.add_root(new ModelNode(L"Ground floor", L"IfcBuildingStorey"));
        Smp_Node* walls = ground->add_last_child(new ModelNode(L"Walls", L"group"));
        walls->add_last_child(new ModelNode(L"Wall W-01, external", L"IfcWall"));
        walls->add_last_child(new ModelNode(L"Wall W-02, internal", L"IfcWall"));
        Smp_Node* slabs = ground->add_last_child(new ModelNode(L"Slabs", L"group"));
        slabs->add_last_child(new ModelNode(L"Slab S-01", L"IfcSlab"));
        ground->add_last_child(new ModelNode(L"Door D-01", L"IfcDoor"));
        Smp_Node* first = building.add_root(new ModelNode(L"First floor", L"IfcBuildingStorey"));
        first->add_last_child(new ModelNode(L"Window W-3", L"IfcWindow"));
        building.add_root(new ModelNode(L"Roof", L"IfcRoof"));
        Smp_Node* area = site.add_root(new ModelNode(L"Site", L"IfcSite"));
        area->add_last_child(new ModelNode(L"Access road", L"IfcCivilElement"));
        for (Smp_Node* node : {ground, walls, first, area})
            node->set_expanded(true);
    }
};

// The forest is built on the first call and shared by all four grids, so checking a branch in one
// grid works on the same nodes the others show.
ModelForest& forest()
{
    static ModelForest model;
    return model;
}

VX_tree_grid* addTree(TWinControl* page, int left, int top, int width, int height)
{
    // The static column table gives the mark, element and class columns widths of 22, 230 and 120.
    static const GRID_COLUMN columns[] = {
        {"mark", L"", L"", 22, false},
        {"name", L"Element", L"", 230, false},
        {"kind", L"Class", L"", 120, false},
    };
    auto* grid = New<VX_tree_grid>(page);
    grid->SetParent(page);
    grid->SetBounds(left, top, width, height);
    INIT_GRID record{3, 2, 2, 1, 1, "gallery_tree_grid", 1, false};
    // Every grid starts from the building's first root; the site tree is added only where AddRoot
    // is called.
    grid->init_grid(record, columns, forest().building.first_root, false);
    grid->OnCellData = [](TObject*, GridCellData& cell) {
        // The item is cast to Smp_Node first and then down to ModelNode. Header cells and cells
        // without an item return early, and the mark column gets no text.
        const auto* node = static_cast<const ModelNode*>(static_cast<Smp_Node*>(cell.item));
        if (!node || cell.row == 0)
            return;
        if (cell.colId == 1)
            cell.text = node->name.c_str();
        else if (cell.colId == 2)
            cell.text = node->kind.c_str();
    };
    grid->UpdateView();
    return grid;
}

} // namespace

void FillTreeGridPage(TWinControl* page)
{
    const int half = (PageWidth - 3 * Margin) / 2;
    AddHeading(page, Margin, Margin, L"Silver lines, a checked branch");
    auto* silver = addTree(page, Margin, Margin + 22, half, 300);
    // The branch checked is the Walls group, the first child of Ground floor.
    silver->check_branch(silver->getRowFromNodesMap(forest().building.first_root->first_child), true);
    silver->setRow(3);

    AddHeading(page, 2 * Margin + half, Margin, L"Gray lines, a second root (another tree)");
    auto* gray = addTree(page, 2 * Margin + half, Margin + 22, half, 300);
    gray->setTreeLines(tlGray);
    gray->AddRoot(forest().site.first_root);

    AddHeading(page, Margin, Margin + 340, L"The tree column hidden: the tree moves to the next column");
    auto* moved = addTree(page, Margin, Margin + 362, half, 240);
    // Hiding column 1 leaves the element names out of this grid; only the class column remains
    // next to the mark.
    moved->setColHidden(1, true);

    AddHeading(page, 2 * Margin + half, Margin + 340, L"RootCount 1: the first storey only, the current row's glass");
    auto* first = addTree(page, 2 * Margin + half, Margin + 362, half, 240);
    first->setRootCount(1);
    first->SetHighlightCurrentRow(true);
    first->setRow(2);
}

} // namespace gallery
