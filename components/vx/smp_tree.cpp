/*
 * Keeps an intrusive tree in which each node links to its parent, its first and last child and its
 * previous and next sibling, while Smp_Tree holds the chain of roots and a node count. Every
 * insertion splices the links first and then calls update_node_tree_and_level, which gives the
 * whole branch its levels and tree pointer and adds each node to the count. Removal unlinks a node
 * and takes it off the count, unless begin_update has raised update_depth, in which case
 * end_update recounts once. Sorting copies a node's children into an array, sorts it and relinks
 * them in the new order.
 */
#include "smp_tree.h"

#include "vx_error.h"

#include <algorithm>
#include <cstdlib>

namespace {

// qsort takes no context: the comparison of the sort in progress (saved and restored around each
// sort, so a comparison that sorts again does not disturb it).
thread_local int (*qsort_cmp)(Smp_Node**, Smp_Node**) = nullptr;

// qsort hands over pointers to array elements, which are themselves Smp_Node pointers, so each
// argument is an Smp_Node**.
int qsort_thunk(const void* a, const void* b)
{
    return qsort_cmp(static_cast<Smp_Node**>(const_cast<void*>(a)), static_cast<Smp_Node**>(const_cast<void*>(b)));
}

// The children of `node` in an array (the out-of-memory exit when it cannot be had).
Smp_Node** collect_children(Smp_Node* node, unsigned n)
{
    // n must be the exact child count, since the loop below fills one slot per child.
    auto** items = static_cast<Smp_Node**>(std::malloc(sizeof(Smp_Node*) * n));
    if (!items)
        dispaly_out_of_memory_and_exit();
    unsigned i = 0;
    for (Smp_Node* c = node->first_child; c; c = c->next)
        items[i++] = c;
    return items;
}

// Needs n of at least 1. Only the sibling links and the parent's first and last pointers change;
// parents and levels stay as they were.
void relink_children(Smp_Node* node, Smp_Node** items, unsigned n)
{
    for (unsigned i = 0; i < n; ++i) {
        items[i]->prev = i ? items[i - 1] : nullptr;
        items[i]->next = i + 1 < n ? items[i + 1] : nullptr;
    }
    node->first_child = items[0];
    node->last_child = items[n - 1];
}

} // namespace

// ---- Virtual operations --------------------------------------------------------------------------

Smp_Node::~Smp_Node()
{
    // Each child's destructor unlinks it from this node, so first_child moves on to the next child
    // until none is left.
    while (first_child)
        delete first_child;
    remove_prev_next_links();
}

void Smp_Node::sort_branch(int (*cmp)(Smp_Node**, Smp_Node**), bool recursive)
{
    if (!cmp || !first_child)
        return;
    // A single child needs no sorting, but its own branch may still need it when recursive.
    if (first_child == last_child) {
        if (recursive)
            first_child->sort_branch(cmp, true);
        return;
    }
    const unsigned n = get_children_count();
    Smp_Node** items = collect_children(this, n);
    if (recursive)
        for (unsigned i = 0; i < n; ++i)
            if (items[i]->first_child)
                items[i]->sort_branch(cmp, recursive);
    // The comparator is installed only for the duration of this qsort, after the children's
    // branches are done, so the recursion above never sees it.
    auto* saved = qsort_cmp;
    qsort_cmp = cmp;
    std::qsort(items, n, sizeof(Smp_Node*), qsort_thunk);
    qsort_cmp = saved;
    relink_children(this, items, n);
    std::free(items);
}

// The base node makes no copies, so create_copy_branch gives null unless a derived class overrides
// this.
Smp_Node* Smp_Node::create_copy_node(void (*)(Smp_Node*, Smp_Node*)) { return nullptr; }

Smp_Node* Smp_Node::create_copy_branch(void (*fn)(Smp_Node*, Smp_Node*))
{
    // The callback sees the source and its copy before any copied child is attached. Children
    // whose copy comes back null are left out.
    Smp_Node* copy = create_copy_node(fn);
    if (!copy)
        return nullptr;
    if (fn)
        fn(this, copy);
    for (Smp_Node* c = first_child; c; c = c->next)
        if (Smp_Node* child = c->create_copy_branch(fn))
            copy->add_last_child(child);
    return copy;
}

VISIBLE_3_type Smp_Node::get_extern_visibility_3() { return VISIBLE_3_type(flags & SMP_VISIBLE_3); }

void Smp_Node::set_extern_visibility_3(VISIBLE_3_type v) { set_visible_3(v); }

void Smp_Node::print_data() {}

bool Smp_Node::get_expanded() const { return (flags & SMP_EXPANDED) != 0; }

void Smp_Node::set_expanded(bool v) { flags = v ? (flags | SMP_EXPANDED) : (flags & ~SMP_EXPANDED); }

// ---- Insertion -----------------------------------------------------------------------------------

void Smp_Node::update_node_tree_and_level(unsigned short lvl, Smp_Tree* t)
{
    // Pre-order over the branch without recursion: a deep branch cannot exhaust the stack.
    for (Smp_Node* n = this; n;) {
        // Example: a branch A > B > C placed with lvl 2 gets levels 2, 3 and 4, and the count
        // rises by 3.
        n->level = n == this ? lvl : (unsigned short)(n->parent->level + 1);
        n->tree = t;
        if (t)
            ++t->count;
        if (n->first_child) {
            n = n->first_child;
            continue;
        }
        // After a node with no children, climb until an ancestor with a next sibling is found,
        // stopping at the branch's top so its own siblings are never visited.
        while (n != this && !n->next)
            n = n->parent;
        n = n == this ? nullptr : n->next;
    }
}

Smp_Node* Smp_Node::add_first_child(Smp_Node* n)
{
    // n is expected to be detached already, because its old neighbours are not relinked here;
    // move_to_as detaches it first.
    n->parent = this;
    n->prev = nullptr;
    n->next = first_child;
    if (first_child)
        first_child->prev = n;
    else
        last_child = n;
    first_child = n;
    n->update_node_tree_and_level((unsigned short)(level + 1), tree);
    return n;
}

Smp_Node* Smp_Node::add_last_child(Smp_Node* n)
{
    n->parent = this;
    n->next = nullptr;
    n->prev = last_child;
    if (last_child)
        last_child->next = n;
    else
        first_child = n;
    last_child = n;
    n->update_node_tree_and_level((unsigned short)(level + 1), tree);
    return n;
}

Smp_Node* Smp_Node::add_prev(Smp_Node* n)
{
    n->parent = parent;
    n->next = this;
    n->prev = prev;
    // With no previous sibling and no parent, this is a root, so the tree's first_root has to move
    // to n.
    if (prev)
        prev->next = n;
    else if (parent)
        parent->first_child = n;
    else if (tree && tree->first_root == this)
        tree->first_root = n;
    prev = n;
    n->update_node_tree_and_level(level, tree);
    return n;
}

Smp_Node* Smp_Node::add_next(Smp_Node* n)
{
    n->parent = parent;
    n->prev = this;
    n->next = next;
    if (next)
        next->prev = n;
    else if (parent)
        parent->last_child = n;
    next = n;
    n->update_node_tree_and_level(level, tree);
    return n;
}

// For a root the first sibling is the first root, found by walking prev links.
Smp_Node* Smp_Node::add_first_sibling(Smp_Node* n) { return get_first_sibling()->add_prev(n); }

Smp_Node* Smp_Node::add_last_sibling(Smp_Node* n) { return get_last_sibling()->add_next(n); }

Smp_Node* Smp_Node::add_to_as(Smp_Node* n, ADDND_type kind)
{
    switch (kind) {
    // Roots are appended through the tree, so a node outside any tree cannot add a root.
    case ADDND_ROOT: return tree ? tree->add_root(n) : nullptr;
    case ADDND_FIRST_CHILD: return add_first_child(n);
    case ADDND_LAST_CHILD: return add_last_child(n);
    case ADDND_PREV: return add_prev(n);
    case ADDND_NEXT: return add_next(n);
    case ADDND_FIRST_SIBLING: return add_first_sibling(n);
    case ADDND_LAST_SIBLING: return add_last_sibling(n);
    }
    return nullptr;
}

Smp_Node* Smp_Node::move_to_as(Smp_Node* n, ADDND_type kind)
{
    // Moving a branch into itself would cut it off from the tree into a loop of its own.
    if (!n || n == this || has_parent(n) || unsigned(kind) > ADDND_LAST_SIBLING || (kind == ADDND_ROOT && !tree))
        return nullptr;
    // Unlinking takes n's branch off the count, and the add below counts it again.
    n->remove_prev_next_links();
    return add_to_as(n, kind);
}

void Smp_Node::move_all_childrens_from(Smp_Node* other, bool as_last)
{
    // A node inside `other`'s branch cannot take that branch in.
    if (!other || other == this || has_parent(other))
        return;
    while (Smp_Node* c = other->first_child) {
        c->remove_prev_next_links();
        // With as_last the children keep their order. Otherwise each one goes to the front, so X,
        // Y, Z arrive as Z, Y, X.
        if (as_last)
            add_last_child(c);
        else
            add_first_child(c);
    }
}

void Smp_Node::repleace_by(Smp_Node* other)
{
    if (!other || other == this || has_parent(other))
        return;
    // `other` leaves its place first, so that it can also be one of this node's descendants
    // without becoming a child of itself.
    other->remove_prev_next_links();
    // The children keep their order, and other goes right after this node before this node leaves,
    // so other ends up in its place.
    other->move_all_childrens_from(this, true);
    add_next(other);
    remove_prev_next_links();
}

// ---- Removal -------------------------------------------------------------------------------------

void Smp_Node::remove_prev_next_links()
{
    // The neighbour, the parent's first or last pointer, or the tree's first_root takes over
    // whatever pointed at this node.
    if (prev)
        prev->next = next;
    else if (parent)
        parent->first_child = next;
    else if (tree && tree->first_root == this)
        tree->first_root = next;
    if (next)
        next->prev = prev;
    else if (parent)
        parent->last_child = prev;
    prev = next = parent = nullptr;
    // A leaf removes exactly one node. A branch of unknown size is recounted by walking the tree,
    // and that walk misses this branch only because it is already unlinked above. While an update
    // is open, end_update recounts instead.
    if (tree && tree->update_depth == 0) {
        if (first_child)
            tree->calc_size();
        else
            --tree->count;
    }
    // The whole branch loses its tree pointer, and its levels count again from 0.
    update_node_tree_and_level(0, nullptr);
}

Smp_Node* Smp_Node::remove_all_childs_links()
{
    // The former children keep their prev and next links, so the node returned heads a sibling
    // chain of them.
    Smp_Node* first = first_child;
    for (Smp_Node* c = first; c; c = c->next) {
        c->parent = nullptr;
        // The whole branch leaves the tree, not only the child: a grandchild still naming the tree
        // would later change its count when it is removed.
        c->update_node_tree_and_level(0, nullptr);
    }
    first_child = last_child = nullptr;
    return first;
}

void Smp_Node::del_all_children()
{
    while (first_child)
        delete first_child;
}

void Smp_Node::del_all_siblings()
{
    // Only the siblings after this node are deleted; each one's destructor unlinks it, which moves
    // next on.
    while (next)
        delete next;
}

// ---- Navigation ----------------------------------------------------------------------------------

Smp_Node* Smp_Node::get_next() const { return first_child ? first_child : get_next_parental_node(); }

// Gives the pre-order predecessor: the deepest last descendant of the previous sibling, or else
// the parent.
Smp_Node* Smp_Node::get_prev() const { return prev ? prev->get_last_last_child() : parent; }

// Skips this node's children and gives the next sibling of this node or of its nearest ancestor
// that has one.
Smp_Node* Smp_Node::get_next_parental_node() const
{
    for (const Smp_Node* n = this; n; n = n->parent)
        if (n->next)
            return n->next;
    return nullptr;
}

Smp_Node* Smp_Node::get_prev_parental_node() const
{
    for (const Smp_Node* n = this; n; n = n->parent)
        if (n->prev)
            return n->prev;
    return nullptr;
}

Smp_Node* Smp_Node::get_next_visible() const
{
    // Collapsed or childless nodes are not entered. A hidden node is skipped together with its
    // whole branch.
    Smp_Node* n = !(flags & SMP_CHILDLESS) && get_expanded() && first_child ? first_child : get_next_parental_node();
    while (n && (n->flags & SMP_HIDDEN))
        n = n->get_next_parental_node();
    return n;
}

Smp_Node* Smp_Node::get_first_sibling() const
{
    if (parent)
        return parent->first_child;
    const Smp_Node* n = this;
    while (n->prev)
        n = n->prev;
    return const_cast<Smp_Node*>(n);
}

Smp_Node* Smp_Node::get_last_sibling() const
{
    if (parent)
        return parent->last_child;
    const Smp_Node* n = this;
    while (n->next)
        n = n->next;
    return const_cast<Smp_Node*>(n);
}

Smp_Node* Smp_Node::get_last_last_child() const
{
    const Smp_Node* n = this;
    while (n->last_child)
        n = n->last_child;
    return const_cast<Smp_Node*>(n);
}

Smp_Node* Smp_Node::get_root() const
{
    // Climbs to the top ancestor, then walks back to the first node of that root chain.
    const Smp_Node* n = get_main_parent();
    while (n->prev)
        n = n->prev;
    return const_cast<Smp_Node*>(n);
}

Smp_Node* Smp_Node::get_main_parent() const
{
    const Smp_Node* n = this;
    while (n->parent)
        n = n->parent;
    return const_cast<Smp_Node*>(n);
}

bool Smp_Node::has_parent(const Smp_Node* p) const
{
    for (const Smp_Node* a = parent; a; a = a->parent)
        if (a == p)
            return true;
    return false;
}

unsigned Smp_Node::get_children_count() const
{
    unsigned n = 0;
    for (const Smp_Node* c = first_child; c; c = c->next)
        ++n;
    return n;
}

// The numbering is 1-based: 0 and numbers past the last child give null, and 2 gives the second
// child.
Smp_Node* Smp_Node::get_child_no(unsigned n) const
{
    if (n == 0)
        return nullptr;
    Smp_Node* c = first_child;
    while (c && --n)
        c = c->next;
    return c;
}

unsigned Smp_Node::get_no() const
{
    unsigned n = 1;
    for (const Smp_Node* p = prev; p; p = p->prev)
        ++n;
    return n;
}

// ---- State ---------------------------------------------------------------------------------------

void Smp_Node::set_hidden(bool v) { flags = v ? (flags | SMP_HIDDEN) : (flags & ~SMP_HIDDEN); }
void Smp_Node::set_childless(bool v) { flags = v ? (flags | SMP_CHILDLESS) : (flags & ~SMP_CHILDLESS); }
void Smp_Node::set_checked(bool v) { flags = v ? (flags | SMP_CHECKED) : (flags & ~SMP_CHECKED); }
// Only the SMP_VISIBLE_3 bits are replaced; the other flags are kept.
void Smp_Node::set_visible_3(VISIBLE_3_type v) { flags = (unsigned char)((flags & ~SMP_VISIBLE_3) | (unsigned(v) & SMP_VISIBLE_3)); }

// True when every ancestor is expanded. The node's own expanded and hidden flags are not looked
// at.
bool Smp_Node::visible() const
{
    for (const Smp_Node* a = parent; a; a = a->parent)
        if (!a->get_expanded())
            return false;
    return true;
}

void Smp_Node::change_state()
{
    if (!(flags & SMP_CHILDLESS))
        set_expanded(!get_expanded());
}

void Smp_Node::expand()
{
    for (Smp_Node* a = this; a; a = a->parent)
        a->set_expanded(true);
}

void Smp_Node::show_all()
{
    // get_next runs on past this branch in pre-order, so every node that follows in the tree is
    // shown as well.
    for (Smp_Node* n = this; n; n = n->get_next())
        n->set_hidden(false);
}

unsigned Smp_Node::get_level_connection(unsigned short depth) const
{
    // At the node's own level it draws its sign, with a line down when it has children and is
    // expanded.
    if (depth == level)
        return SMP_LINE_SIGN | (first_child && get_expanded() ? unsigned(SMP_LINE_DOWN) : 0u);
    if (level > 0 && depth == level - 1)
        return SMP_LINE_CONNECTOR | (next ? unsigned(SMP_LINE_DOWN) : 0u) | (parent || prev ? unsigned(SMP_LINE_FROM_ABOVE) : 0u);
    const Smp_Node* a = this;
    // Example: level 3 and depth 0 climb to the level-1 ancestor, and a line passes through when
    // that ancestor has a next sibling.
    while (a && a->level > depth + 1)
        a = a->parent;
    return !a || a->next ? unsigned(SMP_LINE_THROUGH) : 0u;
}

VISIBLE_3_type Smp_Node::check_branch_visibility_3()
{
    int result = VISIBLE_3_NOT_SET;
    // NOT_SET values are ignored. The first value that is set is taken, and any later different
    // value makes the result MIXED.
    auto merge = [&result](int v) {
        if (v == VISIBLE_3_NOT_SET)
            return;
        if (result == VISIBLE_3_NOT_SET)
            result = v;
        else if (v != result)
            result = VISIBLE_3_MIXED;
    };
    for (Smp_Node* c = first_child; c; c = c->next)
        merge(c->check_branch_visibility_3());
    merge(get_extern_visibility_3());
    // The merged value of the children and the node itself is stored on the node, so each node of
    // the branch ends up holding its own branch's summary.
    set_visible_3(VISIBLE_3_type(result));
    return VISIBLE_3_type(result);
}

void Smp_Node::sort_branch_stable(bool (*less)(Smp_Node* const&, Smp_Node* const&), bool recursive)
{
    if (!less || !first_child)
        return;
    if (first_child == last_child) {
        if (recursive)
            first_child->sort_branch_stable(less, true);
        return;
    }
    const unsigned n = get_children_count();
    Smp_Node** items = collect_children(this, n);
    if (recursive)
        for (unsigned i = 0; i < n; ++i)
            if (items[i]->first_child)
                items[i]->sort_branch_stable(less, recursive);
    // Unlike sort_branch, children that compare equal keep the order they had.
    std::stable_sort(items, items + n, less);
    relink_children(this, items, n);
    std::free(items);
}

// ---- Smp_Node_Ex ---------------------------------------------------------------------------------

Smp_Node_Ex* Smp_Node_Ex::create_copy_node_ex(void (*)(Smp_Node_Ex*, Smp_Node_Ex*, void*), void*) { return nullptr; }

Smp_Node_Ex* Smp_Node_Ex::create_copy_branch_ex(void (*fn)(Smp_Node_Ex*, Smp_Node_Ex*, void*), void* d)
{
    Smp_Node_Ex* copy = create_copy_node_ex(fn, d);
    if (!copy)
        return nullptr;
    if (fn)
        fn(this, copy, d);
    // Every child is taken as an Smp_Node_Ex.
    for (Smp_Node* c = first_child; c; c = c->next)
        if (Smp_Node_Ex* child = static_cast<Smp_Node_Ex*>(c)->create_copy_branch_ex(fn, d))
            copy->add_last_child(child);
    return copy;
}

// ---- Smp_Tree ------------------------------------------------------------------------------------

Smp_Tree::~Smp_Tree()
{
    // A nonzero update_depth stops each deleted root from recounting the tree as it leaves.
    update_depth = 1;
    while (first_root)
        delete first_root;
}

Smp_Node* Smp_Tree::add_root(Smp_Node* n)
{
    n->parent = nullptr;
    n->next = nullptr;
    // The last root is found by walking from first_root, so appending takes time in proportion to
    // the number of roots.
    n->prev = get_last_root();
    if (n->prev)
        n->prev->next = n;
    else
        first_root = n;
    n->update_node_tree_and_level(0, this);
    return n;
}

Smp_Node* Smp_Tree::add_first_root(Smp_Node* n)
{
    n->parent = nullptr;
    n->prev = nullptr;
    n->next = first_root;
    if (first_root)
        first_root->prev = n;
    first_root = n;
    n->update_node_tree_and_level(0, this);
    return n;
}

void Smp_Tree::del_all_nodes()
{
    while (first_root)
        delete first_root;
}

Smp_Node* Smp_Tree::get_last_root() const
{
    Smp_Node* n = first_root;
    while (n && n->next)
        n = n->next;
    return n;
}

Smp_Node* Smp_Tree::tree_get_last_child(Smp_Node* n) const
{
    // A null node stands for the tree itself, whose children are the roots.
    if (!n)
        return get_last_root();
    Smp_Node* c = n->first_child;
    while (c && c->next)
        c = c->next;
    return c;
}

void Smp_Tree::calc_size()
{
    count = 0;
    for (Smp_Node* n = first_root; n; n = n->get_next())
        ++count;
}

// The calls nest, and removals skip count upkeep until the matching end_update.
void Smp_Tree::begin_update() { ++update_depth; }

void Smp_Tree::end_update()
{
    // An unmatched end_update must not leave the depth negative: removals would then stop
    // keeping the count for good.
    if (update_depth > 0 && --update_depth == 0)
        calc_size();
}

void Smp_Tree::show_all()
{
    if (first_root)
        first_root->show_all();
}

void Smp_Tree::sort(int (*cmp)(Smp_Node**, Smp_Node**))
{
    // Each root's branch is sorted, while the order of the roots themselves stays as it was.
    for (Smp_Node* r = first_root; r; r = r->next)
        r->sort_branch(cmp, true);
}

void Smp_Tree::sort_stable(bool (*less)(Smp_Node* const&, Smp_Node* const&))
{
    for (Smp_Node* r = first_root; r; r = r->next)
        r->sort_branch_stable(less, true);
}
