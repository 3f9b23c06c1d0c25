// The tree grid (32-bit build only): a forest of tree nodes shown as grid rows, one row per
// visible node in depth-first order, with tree lines and an expand sign in the tree column and
// that column's text indented by the node's depth. Nodes expand and collapse by mouse, keyboard
// (Shift+Space, Shift+Left, Shift+Right) and two menu items; row checks are mirrored into the
// nodes; a header click sorts the tree through the common grid's compare event.
//
// The nodes belong to the application: the grid keeps pointers to its roots and rows only. An
// application that deletes a root takes it out with RemoveRoot first.
#pragma once

#include "vx_common_grid.h"

#include <functional>
#include <unordered_map>
#include <vector>

class Smp_Node;

enum TreeLinesType : int { tlSilver = 0, tlGray = 1 };

// Asked for every node while rows are counted; clearing showNode leaves that node out (its
// descendants are still visited).
using TNodeCountEvent = std::function<void(vcl::TObject* sender, Smp_Node* node, bool& showNode)>;
// After a click on a node's sign: returns the expanded state to apply.
using TTreeSignClickEvent = std::function<bool(vcl::TObject* sender, Smp_Node* node, bool expanded)>;
// Before any expand or collapse: returns the state to apply.
using TExpandCollapseEvent = std::function<bool(vcl::TObject* sender, Smp_Node* node, bool expanded)>;

// Walks one branch: the start node, then its depth-first successors while they are deeper than
// the start node, those that `accept` takes.
class Smp_Node_Iterator {
public:
    explicit Smp_Node_Iterator(Smp_Node* start) : start_(start) {}
    virtual ~Smp_Node_Iterator() = default;

    Smp_Node* get_first();
    Smp_Node* get_next();
    virtual bool accept(Smp_Node* node);

private:
    Smp_Node* successor(Smp_Node* node) const;

    Smp_Node* start_;
    Smp_Node* current_ = nullptr;
};

class VX_tree_grid : public VX_common_grid {
public:
    explicit VX_tree_grid(vcl::TComponent* owner);
    ~VX_tree_grid() override;

    // ---- properties and events ----
    // At most this many top-level nodes are shown; 0 shows all.
    int RootCount() const { return rootCount_; }
    void setRootCount(int count);
    TreeLinesType TreeLines() const { return treeLines_; }
    void setTreeLines(TreeLinesType lines);
    // The AdditionalsRows empty rows stand above the nodes instead of below them.
    bool AdditionalRowsOnTop() const { return additionalRowsOnTop_; }
    void setAdditionalRowsOnTop(bool onTop);
    int TreeColumnId() const { return treeColId_; }
    void setTreeColumnId(int id);
    // The tree column, or the first shown column after it while it is hidden.
    int RealTreeColumnId() const { return realTreeColId_; }
    TNodeCountEvent OnNodeCount;
    TTreeSignClickEvent OnTreeSignClick;
    TExpandCollapseEvent OnExpandCollapse;

    // ---- set-up ----
    using VX_common_grid::init_grid;
    // The column grid's set-up with the columns, the record's tree column, the root, the menu
    // items (shown with a root) and the toggle-check mode.
    void init_grid(const INIT_GRID& record, const GRID_COLUMN* columns, Smp_Node* root, bool toggleChecks);
    // The same with the grid's columns as they are, the toggle-check mode left alone.
    void init_grid(const INIT_GRID& record, Smp_Node* root);

    // ---- roots ----
    void setRoot(Smp_Node* node);
    void AddRoot(Smp_Node* node);
    void ClearRoots();
    // Takes the node out of the roots (when it is one) and recounts the rows.
    void RemoveRoot(Smp_Node* node);
    Smp_Node* getRoot() const { return roots_.empty() ? nullptr : roots_.front(); }

    // ---- nodes and rows ----
    // The node of AdjustRowNumber(row); null outside the rows or for an empty row.
    Smp_Node* getNode(int row);
    Smp_Node* get_current_node() { return getNode(Row()); }
    // The node's row; -1 when it is not shown.
    int getRowFromNodesMap(Smp_Node* node) const;
    // How far right of the cell's left edge the node's text starts (0 without roots or node).
    int GetNodeOffset(Smp_Node* node, bool withSign) const;
    // The node and all its descendants, whatever their state.
    static int countVisibleNodes(Smp_Node* node);
    // The node, or the first of its following siblings that is not hidden; null when none.
    static Smp_Node* getFirstVisibleNode(Smp_Node* node);

    // ---- expanding ----
    // OnExpandCollapse decides the state, the node takes it.
    void expandWithEvent(Smp_Node* node, bool expanded);
    // expandWithEvent on every node of the branch that has children and a sign.
    void ChangeNodeState(Smp_Node* node, bool expanded);
    // ChangeNodeState for the first root and its following siblings, then a redraw.
    void change_all_state(bool expanded);
    // Expands every collapsed node from the node (or its parent) up; true when any was.
    bool expandParentNodes(Smp_Node* node, bool includeNode);
    // Shows the node (expanding what hides it, and the node itself with `expand`) and selects
    // its row, or adds it to the checks; true when nodes were expanded.
    bool select_node(Smp_Node* node, bool expand, bool addCheck);
    // select_node, and a redraw when it expanded nothing (or for a null node).
    void select_and_redraw(Smp_Node* node, bool expand);

    // ---- checks ----
    // The standard check, then the row's node gets the same checked state.
    bool checkRow(int row, bool checked) override;
    // False without UseChecks; the node's checked flag for a row with a node; the row's check otherwise.
    virtual bool get_checks(int row);
    // Every row with a node takes the node's checked state.
    void SetChecksFromNodes();
    // The row and the rows under it whose nodes are deeper than its node.
    void check_branch(int row, bool checked);
    void check_current_branch(bool checked) { check_branch(Row(), checked); }

    // ---- rows and sorting ----
    int countGridRows() override;
    void sort(int colId) override;
    // Names the sorting grid and column, then sorts the first root's tree (or branch) through
    // sort_col_proc; without OnSortCol the nodes keep their order.
    void sort() override;

    void WndProc(vcl::TMessage& message) override;

    // The three items the grid appends to the column grid's menu: a separator, expand all and
    // collapse all.
    vcl::TMenuItem* ExpandAllItem() const { return expandAllItem_; }
    vcl::TMenuItem* CollapseAllItem() const { return collapseAllItem_; }

protected:
    bool initCellDrawing(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState drawState) override;
    void drawCellBackground() override;
    void invokeCellDataEvent() override;
    void setEditorRect(const vcl::TRect& rect) override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void ColWidthsChanged() override;

private:
    void renewRealTreeColumn();
    void setMenuItemsVisible(bool visible);
    void menuItemClick(vcl::TObject* sender);
    // A Shift+key on the current node; false when the key is not one of the grid's.
    bool treeKey(WORD key);
    bool signClick(int col, int row, int x);

    std::vector<Smp_Node*> roots_;
    std::unordered_map<const Smp_Node*, int> nodeRows_;
    int rootCount_ = 0;
    TreeLinesType treeLines_ = tlSilver;
    bool additionalRowsOnTop_ = false;
    int treeColId_ = 1;
    int realTreeColId_ = 1;
    vcl::TMenuItem* separatorItem_ = nullptr;
    vcl::TMenuItem* expandAllItem_ = nullptr;
    vcl::TMenuItem* collapseAllItem_ = nullptr;
};
