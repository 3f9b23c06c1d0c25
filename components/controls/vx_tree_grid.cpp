// The tree grid: rows counted from the roots, the tree column's cells, expanding by mouse, keys
// and menu, selecting nodes, checks mirrored into the nodes and sorting the tree.
#include "vx_tree_grid.h"

#include "smp_tree.h"
#include "vx_texts.h"

#include <algorithm>

using namespace vcl;

namespace {

// The sign area ends this far left of where the node's text starts.
constexpr int SIGN_AREA = 18;

// A node shows an expand sign when it has a first child and is not flagged SMP_CHILDLESS.
bool has_sign(const Smp_Node* node)
{
    return node->first_child && !(node->flags & SMP_CHILDLESS);
}

} // namespace

// ---- the branch iterator ----

Smp_Node* Smp_Node_Iterator::successor(Smp_Node* node) const
{
    // Keeps the walk inside the start node's branch. The next node in get_next order is taken only
    // while it is deeper than the start; the first node at the start's level or above ends the
    // walk.
    Smp_Node* next = node->get_next();
    return next && next->level > start_->level ? next : nullptr;
}

Smp_Node* Smp_Node_Iterator::get_first()
{
    current_ = start_;
    // The start node is the first one visited unless accept rejects it; the base accept takes
    // every node.
    if (current_ && !accept(current_))
        return get_next();
    return current_;
}

Smp_Node* Smp_Node_Iterator::get_next()
{
    if (!current_)
        return nullptr;
    do
        current_ = successor(current_);
    while (current_ && !accept(current_));
    return current_;
}

bool Smp_Node_Iterator::accept(Smp_Node*) { return true; }

// ---- life cycle and set-up ----

VX_tree_grid::VX_tree_grid(TComponent* owner) : VX_common_grid(owner)
{
    nodeRows_.max_load_factor(4.0f);
    nodeRows_.rehash(8);
    TMenuItem* items = GridMenu()->Items();
    separatorItem_ = New<TMenuItem>(GridMenu());
    separatorItem_->SetCaption(L"-");
    expandAllItem_ = New<TMenuItem>(GridMenu());
    expandAllItem_->SetCaption(GetLocalizationText(TextId::grid_expand_all));
    expandAllItem_->SetImageIndex(4);
    collapseAllItem_ = New<TMenuItem>(GridMenu());
    collapseAllItem_->SetCaption(GetLocalizationText(TextId::grid_collapse_all));
    collapseAllItem_->SetImageIndex(5);
    // The three items are appended to the grid menu and share one click handler, which tells them
    // apart by sender. They stay hidden until init_grid is given a root.
    for (TMenuItem* item : {separatorItem_, expandAllItem_, collapseAllItem_}) {
        item->OnClick = [this](TObject* sender) { menuItemClick(sender); };
        items->Add(item);
    }
    setMenuItemsVisible(false);
}

VX_tree_grid::~VX_tree_grid() = default;

void VX_tree_grid::setMenuItemsVisible(bool visible)
{
    for (TMenuItem* item : {separatorItem_, expandAllItem_, collapseAllItem_})
        item->SetVisible(visible);
}

void VX_tree_grid::menuItemClick(TObject* sender)
{
    if (sender == expandAllItem_)
        change_all_state(true);
    else if (sender == collapseAllItem_)
        change_all_state(false);
}

void VX_tree_grid::init_grid(const INIT_GRID& record, const GRID_COLUMN* columns, Smp_Node* root, bool toggleChecks)
{
    // Order matters: the base set-up comes first, then the tree column is resolved against the new
    // columns, and then the root is set, which rebuilds the rows.
    VX_common_grid::init_grid(record, columns);
    treeColId_ = record.tree_col;
    renewRealTreeColumn();
    setRoot(root);
    setMenuItemsVisible(root != nullptr);
    setToggleCheckMode(toggleChecks);
}

void VX_tree_grid::init_grid(const INIT_GRID& record, Smp_Node* root)
{
    VX_common_grid::init_grid(record, false);
    treeColId_ = record.tree_col;
    renewRealTreeColumn();
    setRoot(root);
    setMenuItemsVisible(root != nullptr);
}

// ---- properties ----

void VX_tree_grid::setRootCount(int count)
{
    if (count == rootCount_)
        return;
    // A root count of 0 sets no limit on the top-level nodes shown.
    rootCount_ = count;
    ForceRedraw(true);
}

void VX_tree_grid::setTreeLines(TreeLinesType lines)
{
    if (lines == treeLines_)
        return;
    treeLines_ = lines;
    Invalidate();
}

void VX_tree_grid::setAdditionalRowsOnTop(bool onTop)
{
    if (onTop == additionalRowsOnTop_)
        return;
    additionalRowsOnTop_ = onTop;
    Invalidate();
}

void VX_tree_grid::setTreeColumnId(int id)
{
    if (id == treeColId_)
        return;
    treeColId_ = id;
    renewRealTreeColumn();
    Invalidate();
}

void VX_tree_grid::renewRealTreeColumn()
{
    // When the tree column is hidden but exists, the tree is drawn in the column
    // GetFirstVisibleColId gives for it; otherwise in the tree column itself.
    realTreeColId_ = getColHidden(treeColId_) && get_col_nr(treeColId_) >= 0 ? GetFirstVisibleColId(treeColId_)
                                                                             : treeColId_;
}

// ---- roots ----

void VX_tree_grid::setRoot(Smp_Node* node)
{
    roots_.clear();
    // A null node leaves the grid with no roots.
    if (node)
        roots_.push_back(node);
    ForceRedraw(true);
}

void VX_tree_grid::AddRoot(Smp_Node* node)
{
    if (node)
        roots_.push_back(node);
    ForceRedraw(true);
}

void VX_tree_grid::ClearRoots()
{
    roots_.clear();
    ForceRedraw(true);
}

void VX_tree_grid::RemoveRoot(Smp_Node* node)
{
    // Taken out, so that an application deleting the node leaves no pointer to it behind.
    roots_.erase(std::remove(roots_.begin(), roots_.end(), node), roots_.end());
    ForceRedraw(true);
}

// ---- nodes and rows ----

Smp_Node* VX_tree_grid::getNode(int row) { return static_cast<Smp_Node*>(rowItem(AdjustRowNumber(row))); }

int VX_tree_grid::getRowFromNodesMap(Smp_Node* node) const
{
    const auto found = nodeRows_.find(node);
    return found == nodeRows_.end() ? -1 : found->second;
}

// The indent is reckoned from the first root's level, whichever root the node belongs to.
int VX_tree_grid::GetNodeOffset(Smp_Node* node, bool withSign) const
{
    if (!node || roots_.empty())
        return 0;
    return ::GetNodeOffset(node, roots_.front()->level, withSign);
}

// Counts the node and all its descendants recursively, without looking at any flag.
int VX_tree_grid::countVisibleNodes(Smp_Node* node)
{
    if (!node)
        return 0;
    int count = 1;
    for (Smp_Node* child = node->first_child; child; child = child->next)
        count += countVisibleNodes(child);
    return count;
}

Smp_Node* VX_tree_grid::getFirstVisibleNode(Smp_Node* node)
{
    // Skips hidden siblings by following next; the result is null when all remaining siblings are
    // hidden.
    while (node && (node->flags & SMP_HIDDEN))
        node = node->next;
    return node;
}

int VX_tree_grid::countGridRows()
{
    // The row items begin with null entries for the fixed rows and any additional rows on top,
    // followed by the nodes. nodeRows_ maps each node to its index in this list.
    const int onTop = additionalRowsOnTop_ ? std::max(AdditionalsRows(), 0) : 0;
    rowItems_.assign(size_t(FixedRows() + onTop), nullptr);
    nodeRows_.clear();
    // One count of shown top-level nodes for all roots.
    int topLevel = 0;
    for (Smp_Node* root : roots_) {
        const unsigned short level = root->level;
        // Walks each root's visible nodes in order until the walk climbs above the root's level.
        for (Smp_Node* node = getFirstVisibleNode(root); node && node->level >= level; node = node->get_next_visible()) {
            // The limit counts top-level nodes over all roots together. Once it is reached, the
            // walk of this root stops at its next top-level node, and a later root at the same
            // level stops at once.
            if (rootCount_ != 0 && node->level == level && topLevel >= rootCount_)
                break;
            bool show = true;
            // A node the event hides is skipped on its own: its descendants are still visited, and
            // a hidden top-level node does not count towards the limit.
            if (OnNodeCount)
                OnNodeCount(this, node, show);
            if (!show)
                continue;
            if (node->level == level)
                ++topLevel;
            nodeRows_[node] = int(rowItems_.size());
            rowItems_.push_back(node);
        }
    }
    // Additional rows that are not on top are appended as null entries after the nodes.
    if (!additionalRowsOnTop_ && AdditionalsRows() > 0)
        rowItems_.insert(rowItems_.end(), size_t(AdditionalsRows()), nullptr);
    return int(rowItems_.size());
}

// ---- expanding and selecting ----

void VX_tree_grid::expandWithEvent(Smp_Node* node, bool expanded)
{
    if (!node)
        return;
    // The event may replace the requested state, and the node takes whatever it returns.
    if (OnExpandCollapse)
        expanded = OnExpandCollapse(this, node, expanded);
    node->set_expanded(expanded);
}

void VX_tree_grid::ChangeNodeState(Smp_Node* node, bool expanded)
{
    // Applies the state to the node and its whole branch, but only to nodes that show a sign.
    Smp_Node_Iterator branch(node);
    for (Smp_Node* n = branch.get_first(); n; n = branch.get_next())
        if (has_sign(n))
            expandWithEvent(n, expanded);
}

void VX_tree_grid::change_all_state(bool expanded)
{
    // Walks the first root and its following siblings, then redraws once for all of them.
    for (Smp_Node* node = getRoot(); node; node = node->next)
        ChangeNodeState(node, expanded);
    ForceRedraw(true);
}

bool VX_tree_grid::expandParentNodes(Smp_Node* node, bool includeNode)
{
    if (!node)
        return false;
    bool any = false;
    // Starts at the node itself or at its parent and expands every collapsed node up to the top.
    // The result tells whether any was expanded.
    for (Smp_Node* n = includeNode ? node : node->parent; n; n = n->parent)
        if (!n->get_expanded()) {
            expandWithEvent(n, true);
            any = true;
        }
    return any;
}

bool VX_tree_grid::select_node(Smp_Node* node, bool expand, bool addCheck)
{
    if (!node)
        return false;
    // A node without a row lies inside a collapsed branch, so its ancestors are expanded, and the
    // node too when expand is set. After an expansion the rows are rebuilt and the row is looked
    // up again. Painting stays suppressed meanwhile and is restored on both the normal and the
    // exception path.
    int row = getRowFromNodesMap(node);
    bool expanded = false;
    const bool suppressed = isPaintingSuppressed();
    setPaintingSuppressed(true);
    try {
        if (row < 0)
            expanded = expandParentNodes(node, expand);
        else if (expand && !node->get_expanded()) {
            expandWithEvent(node, true);
            expanded = true;
        }
        if (expanded) {
            ForceRedraw(true);
            row = getRowFromNodesMap(node);
        }
    } catch (...) {
        setPaintingSuppressed(suppressed);
        throw;
    }
    setPaintingSuppressed(suppressed);
    if (row < 0)
        return false;
    if (addCheck)
        SetCheckAdd(row);
    else
        SelectRow(row);
    // The result reports an expansion, not the selection: a node that still has no row is neither
    // selected nor reported.
    return expanded;
}

void VX_tree_grid::select_and_redraw(Smp_Node* node, bool expand)
{
    // select_node redraws only when it expanded something, so the redraw is done here in every
    // other case, a null node included.
    if (!node || !select_node(node, expand, false))
        ForceRedraw(true);
}

// ---- checks ----

bool VX_tree_grid::checkRow(int row, bool checked)
{
    // The base check comes first, then the node's flag is set to match.
    const bool changed = VX_common_grid::checkRow(row, checked);
    if (Smp_Node* node = getNode(row))
        node->set_checked(checked);
    return changed;
}

bool VX_tree_grid::get_checks(int row)
{
    if (!UseChecks())
        return false;
    // For rows holding a node, the node's flag decides; fixed and additional rows fall back to the
    // grid's own checks.
    if (Smp_Node* node = getNode(row))
        return (node->flags & SMP_CHECKED) != 0;
    return getChecks(row);
}

void VX_tree_grid::SetChecksFromNodes()
{
    // Goes through checkRow, so each row's grid check is set from its node's flag.
    for (int row = 0; row < RowCount(); ++row)
        if (Smp_Node* node = getNode(row))
            checkRow(row, (node->flags & SMP_CHECKED) != 0);
}

void VX_tree_grid::check_branch(int row, bool checked)
{
    setChecks(row, checked);
    const Smp_Node* start = getNode(row);
    if (!start)
        return;
    // The rows after the start belong to its branch while their node is deeper. The first row with
    // no node, or with a node at the start's level or above, ends it, so only the branch's shown
    // descendants are checked.
    for (int r = row + 1; r < RowCount(); ++r) {
        const Smp_Node* node = getNode(r);
        if (!node || node->level <= start->level)
            break;
        setChecks(r, checked);
    }
}

// ---- sorting ----

void VX_tree_grid::sort(int colId) { VX_common_grid::sort(colId); }

void VX_tree_grid::sort()
{
    // The base sort runs first. The tree sort then covers the whole tree when the root belongs to
    // one, and only the root's own branch otherwise.
    VX_common_grid::sort();
    Smp_Node* root = getRoot();
    // Without a compare event every pair would be equal, and the C sort keeps no order then.
    if (!root || !OnSortCol)
        return;
    if (root->tree)
        root->tree->sort(sort_col_proc);
    else
        root->sort_branch(sort_col_proc, true);
    rethrowSortError();
}

// ---- cells ----

bool VX_tree_grid::initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState)
{
    if (!VX_common_grid::initCellDrawing(col, row, rect, drawState))
        return false;
    // CELL_TREE marks the cells of the column the tree is drawn in. The text indent, the tree
    // lines and the editor position below depend on this flag.
    if (cell_.colId == realTreeColId_)
        cell_.AddStateFlag(CELL_TREE);
    return true;
}

void VX_tree_grid::invokeCellDataEvent()
{
    VX_common_grid::invokeCellDataEvent();
    if (cell_.IsStateFlag(CELL_TREE))
        textRect_.Left += GetNodeOffset(static_cast<Smp_Node*>(rowItem(cell_.row)), true);
}

void VX_tree_grid::drawCellBackground()
{
    VX_common_grid::drawCellBackground();
    if (!cell_.IsStateFlag(CELL_TREE) || roots_.empty())
        return;
    Smp_Node* node = static_cast<Smp_Node*>(rowItem(cell_.row));
    // The next row's node is passed along with the cell's own node to the tree drawing.
    Smp_Node* next = static_cast<Smp_Node*>(rowItem(cell_.row + 1));
    DrawTreeStructure(DrawCanvas()->Handle(), drawRect_, node, next, roots_.front(), rootCount_ == 1, 0,
                      treeLines_ == tlGray);
}

void VX_tree_grid::setEditorRect(const TRect& rect)
{
    TRect placed = rect;
    if (EditedCellState() & CELL_TREE)
        placed.Left += GetNodeOffset(get_current_node(), true) - 2;
    VX_common_grid::setEditorRect(placed);
}

void VX_tree_grid::ColWidthsChanged()
{
    VX_common_grid::ColWidthsChanged();
    // A change of column widths can hide or show the tree column, so the column the tree is drawn
    // in is resolved again.
    renewRealTreeColumn();
}

// ---- mouse and keys ----

bool VX_tree_grid::signClick(int col, int row, int x)
{
    // Only a non-fixed row in the column the tree is drawn in, holding a node with a child, can
    // have a sign clicked.
    if (col < 0 || row < FixedRows() || get_col_id(col) != realTreeColId_)
        return false;
    Smp_Node* node = getNode(row);
    if (!node || !node->first_child)
        return false;
    const int textLeft = CellRect(col, row).Left + GetNodeOffset(node, true);
    // The click must fall strictly inside the sign area. With a cell left of 100 and a node offset
    // of 40, text starts at 140, so x from 123 to 139 hits the sign.
    if (!(textLeft - SIGN_AREA < x && x < textLeft))
        return false;
    // A childless node is not toggled, but OnTreeSignClick is still asked, and its answer is set
    // directly, without OnExpandCollapse.
    if (!(node->flags & SMP_CHILDLESS))
        expandWithEvent(node, !node->get_expanded());
    if (OnTreeSignClick)
        node->set_expanded(OnTreeSignClick(this, node, node->get_expanded()));
    return true;
}

void VX_tree_grid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    int col = -1;
    int row = -1;
    MouseToCell(x, y, col, row);
    if (button != mbLeft || !signClick(col, row, x)) {
        VX_common_grid::MouseDown(button, shift, x, y);
        return;
    }
    // The base handler runs only when the sign lies in a cell other than the current one.
    if (col != Col() || row != Row())
        VX_common_grid::MouseDown(button, shift, x, y);
    setRow(row);
    ForceRedraw(true);
}

bool VX_tree_grid::treeKey(WORD key)
{
    Smp_Node* node = get_current_node();
    // Tree keys act only while Shift is held: GetKeyState is negative for a pressed key.
    if (!node || GetKeyState(VK_SHIFT) >= 0)
        return false;
    switch (key) {
    case VK_SPACE:
        expandWithEvent(node, !node->get_expanded());
        break;
    case VK_LEFT:
        expandWithEvent(node, false);
        break;
    case VK_RIGHT:
        expandWithEvent(node, true);
        break;
    default:
        return false;
    }
    ForceRedraw(true);
    return true;
}

void VX_tree_grid::WndProc(TMessage& message)
{
    // A key that treeKey handled is consumed and does not reach the grid.
    if (message.Msg == WM_KEYDOWN && treeKey(WORD(message.WParam))) {
        message.Result = 0;
        return;
    }
    // The Space that toggled a node must not click a check box too.
    if (message.Msg == WM_CHAR && message.WParam == L' ' && GetKeyState(VK_SHIFT) < 0) {
        message.Result = 0;
        return;
    }
    VX_common_grid::WndProc(message);
}
