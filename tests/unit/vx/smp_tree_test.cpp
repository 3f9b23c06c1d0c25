// The tree container: every insert kind, moves and unlinks checked by walking the whole forest
// (links, levels, tree pointers, count), navigation, visibility, tree-line bits, sorting (stable
// where asked) and deep branch copies.
#include "smp_tree.h"

#include <doctest/doctest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A test node with a name and a key. alive goes up in each constructor and down in the destructor,
// so a case can check that every node it made was deleted. Both copy hooks return a new node with
// the same key and a suffixed name: an apostrophe for the plain copy and a double quote for the
// extended one. This makes copies stand out in rendered text. Neither hook calls the function it
// is passed.
struct Named : Smp_Node_Ex {
    std::string name;
    int key = 0;
    static int alive;
    explicit Named(std::string n, int k = 0) : name(std::move(n)), key(k) { ++alive; }
    ~Named() override { --alive; }
    Smp_Node* create_copy_node(void (*)(Smp_Node*, Smp_Node*)) override { return new Named(name + "'", key); }
    Smp_Node_Ex* create_copy_node_ex(void (*)(Smp_Node_Ex*, Smp_Node_Ex*, void*), void*) override
    {
        return new Named(name + "\"", key);
    }
};
int Named::alive = 0;

// Gives "-" for a null node so expected tables can spell out a missing neighbour; the cast assumes
// every node it is given is a Named.
std::string name_of(const Smp_Node* n) { return n ? static_cast<const Named*>(n)->name : "-"; }

// The forest as text: each root, its children in parentheses.
std::string render(const Smp_Node* first)
{
    std::string out;
    // Walks siblings through next and recurses into each first child, so the fixture renders as
    // "A(B C(D E)) F"; a space goes only before the second and later siblings.
    for (const Smp_Node* n = first; n; n = n->next) {
        if (!out.empty())
            out += ' ';
        out += name_of(n);
        if (n->first_child)
            out += "(" + render(n->first_child) + ")";
    }
    return out;
}

// Walks the whole forest and checks every link, level and tree pointer and the count.
void check_tree(Smp_Tree const& t)
{
    int seen = 0;
    // The walk is given the parent and the level that its whole sibling run must have; before
    // holds the sibling just visited, so each prev link can be checked against it.
    std::function<void(Smp_Node*, Smp_Node*, unsigned short)> walk = [&](Smp_Node* first, Smp_Node* parent, unsigned short level) {
        Smp_Node* before = nullptr;
        for (Smp_Node* n = first; n; n = n->next) {
            ++seen;
            // CAPTURE names the node in any failing check below.
            CAPTURE(name_of(n));
            CHECK(n->parent == parent);
            CHECK(n->prev == before);
            CHECK(n->level == level);
            CHECK(n->tree == &t);
            // Where a node has children, its first child must have no prev and its last child no
            // next. last_child must also be the node reached by following next from first_child. A
            // leaf must have a null last_child.
            if (n->first_child) {
                CHECK(n->first_child->prev == nullptr);
                CHECK(n->last_child != nullptr);
                CHECK(n->last_child->next == nullptr);
                // The cast is needed because level + 1 is computed as int.
                walk(n->first_child, n, (unsigned short)(level + 1));
                Smp_Node* last = n->first_child;
                while (last->next)
                    last = last->next;
                CHECK(n->last_child == last);
            } else {
                CHECK(n->last_child == nullptr);
            }
            before = n;
        }
    };
    walk(t.first_root, nullptr, 0);
    // The count must match the nodes actually reached, so a count left stale by an insert or
    // unlink fails here.
    CHECK(t.count == seen);
}

// A tree "A(B C(D E)) F" with its nodes by name.
struct Fixture {
    Smp_Tree tree;
    std::map<std::string, Named*> at;
    Fixture()
    {
        // The map only looks nodes up; the tree holds them. The map is never updated when a case
        // deletes or detaches a node, so such an entry must not be used afterwards.
        auto make = [this](const char* n) { return at[n] = new Named(n); };
        tree.add_root(make("A"));
        at["A"]->add_last_child(make("B"));
        at["A"]->add_last_child(make("C"));
        at["C"]->add_last_child(make("D"));
        at["C"]->add_last_child(make("E"));
        tree.add_root(make("F"));
    }
    // at() throws on an unknown name, so a misspelt name fails the case instead of yielding a null
    // node.
    Named* operator[](const char* n) { return at.at(n); }
};

} // namespace

TEST_CASE("Smp_Tree: a branch added as a child counts its nodes and gets its levels")
{
    Smp_Tree t;
    auto* root = new Named("R");
    t.add_root(root);
    CHECK(root->level == 0);
    CHECK(t.count == 1);
    auto* child = new Named("X");
    // X is built as a loose branch first and levels count from X, so Y starts at level 1 and only
    // moves to 2 once X goes under R.
    child->add_last_child(new Named("Y"));
    child->add_last_child(new Named("Z"));
    CHECK(child->first_child->level == 1);
    root->add_last_child(child);
    // Adding X brings Y and Z with it, so the count goes from 1 to 4 in one call.
    CHECK(t.count == 4);
    CHECK(child->level == 1);
    CHECK(child->first_child->level == 2);
    CHECK(child->last_child->level == 2);
    check_tree(t);
}

TEST_CASE("Smp_Tree: every insert kind, move and unlink keeps links, levels and count")
{
    struct Case {
        const char* what;
        std::function<void(Fixture&)> run;
        const char* forest;
    };
    // Each case runs on a fresh fixture, and the node the call is made on is the anchor. Kind 0
    // appends a root wherever the anchor is. Kinds 5 and 6 use the anchor's own sibling run, roots
    // included. In move_to_as the receiver is the anchor and the argument is the node moved with
    // its branch. A move whose anchor lies inside the moved branch returns nullptr and changes
    // nothing.
    const Case cases[] = {
        {"kind 0: last root", [](Fixture& f) { f["D"]->add_to_as(new Named("N"), ADDND_ROOT); }, "A(B C(D E)) F N"},
        {"kind 1: first child", [](Fixture& f) { f["C"]->add_to_as(new Named("N"), ADDND_FIRST_CHILD); }, "A(B C(N D E)) F"},
        {"kind 1 on a leaf", [](Fixture& f) { f["B"]->add_to_as(new Named("N"), ADDND_FIRST_CHILD); }, "A(B(N) C(D E)) F"},
        {"kind 2: last child", [](Fixture& f) { f["C"]->add_to_as(new Named("N"), ADDND_LAST_CHILD); }, "A(B C(D E N)) F"},
        {"kind 3: before", [](Fixture& f) { f["E"]->add_to_as(new Named("N"), ADDND_PREV); }, "A(B C(D N E)) F"},
        {"kind 3 before a first child", [](Fixture& f) { f["D"]->add_to_as(new Named("N"), ADDND_PREV); }, "A(B C(N D E)) F"},
        {"kind 3 before the first root", [](Fixture& f) { f["A"]->add_to_as(new Named("N"), ADDND_PREV); }, "N A(B C(D E)) F"},
        {"kind 4: after", [](Fixture& f) { f["D"]->add_to_as(new Named("N"), ADDND_NEXT); }, "A(B C(D N E)) F"},
        {"kind 4 after a last child", [](Fixture& f) { f["E"]->add_to_as(new Named("N"), ADDND_NEXT); }, "A(B C(D E N)) F"},
        {"kind 4 after the last root", [](Fixture& f) { f["F"]->add_to_as(new Named("N"), ADDND_NEXT); }, "A(B C(D E)) F N"},
        {"kind 5: first sibling", [](Fixture& f) { f["E"]->add_to_as(new Named("N"), ADDND_FIRST_SIBLING); }, "A(B C(N D E)) F"},
        {"kind 5 among roots", [](Fixture& f) { f["F"]->add_to_as(new Named("N"), ADDND_FIRST_SIBLING); }, "N A(B C(D E)) F"},
        {"kind 6: last sibling", [](Fixture& f) { f["B"]->add_to_as(new Named("N"), ADDND_LAST_SIBLING); }, "A(B C(D E) N) F"},
        {"kind 6 among roots", [](Fixture& f) { f["A"]->add_to_as(new Named("N"), ADDND_LAST_SIBLING); }, "A(B C(D E)) F N"},
        {"a first root", [](Fixture& f) { f.tree.add_first_root(new Named("N")); }, "N A(B C(D E)) F"},
        {"a branch goes in whole", [](Fixture& f) {
             // add_last_child returns the node it added, which lets M and L be chained; the
             // three-node branch then goes in whole as D's last child.
             auto* n = new Named("N");
             n->add_last_child(new Named("M"))->add_last_child(new Named("L"));
             f["D"]->add_last_child(n);
         }, "A(B C(D(N(M(L))) E)) F"},
        {"move a branch down", [](Fixture& f) { f["B"]->move_to_as(f["C"], ADDND_LAST_CHILD); }, "A(B(C(D E))) F"},
        {"move a branch to the roots", [](Fixture& f) { f["A"]->move_to_as(f["C"], ADDND_ROOT); }, "A(B) F C(D E)"},
        {"move a root under another", [](Fixture& f) { f["D"]->move_to_as(f["F"], ADDND_NEXT); }, "A(B C(D F E))"},
        {"move beside a descendant is refused", [](Fixture& f) { CHECK(f["E"]->move_to_as(f["A"], ADDND_NEXT) == nullptr); }, "A(B C(D E)) F"},
        {"move into its own branch is refused", [](Fixture& f) { CHECK(f["D"]->move_to_as(f["A"], ADDND_LAST_CHILD) == nullptr); }, "A(B C(D E)) F"},
        {"unlink a leaf", [](Fixture& f) { f["D"]->remove_prev_next_links(); delete f["D"]; }, "A(B C(E)) F"},
        {"unlink a branch", [](Fixture& f) { f["C"]->remove_prev_next_links(); delete f["C"]; }, "A(B) F"},
        {"unlink the first root", [](Fixture& f) { f["A"]->remove_prev_next_links(); delete f["A"]; }, "F"},
        {"delete a node deletes its branch", [](Fixture& f) { delete f["C"]; }, "A(B) F"},
        {"delete all children", [](Fixture& f) { f["A"]->del_all_children(); }, "A F"},
        {"delete all next siblings", [](Fixture& f) { f["B"]->del_all_siblings(); }, "A(B) F"},
        {"children moved as last keep their order", [](Fixture& f) { f["B"]->move_all_childrens_from(f["C"], true); }, "A(B(D E) C) F"},
        {"children moved as first are reversed", [](Fixture& f) {
             // With false, each of C's children goes in as F's first child in turn: D goes ahead
             // of X, then E ahead of D.
             f["F"]->add_last_child(new Named("X"));
             f["F"]->move_all_childrens_from(f["C"], false);
         }, "A(B C) F(E D X)"},
        {"moving an ancestor's children into a descendant is refused", [](Fixture& f) { f["D"]->move_all_childrens_from(f["A"], true); }, "A(B C(D E)) F"},
        {"replace by an outside node", [](Fixture& f) {
             // N is made a root first, so it is taken from inside the tree. It takes C's place and
             // children, and C, now out of the tree, is deleted by the case.
             f.tree.add_root(new Named("N"));
             f["C"]->repleace_by(static_cast<Named*>(f.tree.get_last_root()));
             delete f["C"];
         }, "A(B N(D E)) F"},
        {"replace by one's own child", [](Fixture& f) { f["C"]->repleace_by(f["E"]); delete f["C"]; }, "A(B E(D)) F"},
    };
    for (auto const& c : cases) {
        CAPTURE(c.what);
        {
            // The block ends the fixture, and with it the tree, before alive is checked.
            Fixture f;
            c.run(f);
            CHECK(render(f.tree.first_root) == c.forest);
            check_tree(f.tree);
        }
        CHECK(Named::alive == 0);  // the tree deleted every node it held
    }
}

TEST_CASE("Smp_Tree: counts during updates, detached children and unknown kinds")
{
    Fixture f;
    // Updates nest: the count is recounted only when the outer end_update brings the depth back to
    // zero. After unlinking D, and then C with E, it drops from 6 to 3.
    f.tree.begin_update();
    f.tree.begin_update();
    f["D"]->remove_prev_next_links();
    f["C"]->remove_prev_next_links();
    CHECK(f.tree.count == 6);  // left alone while updating
    f.tree.end_update();
    CHECK(f.tree.count == 6);
    f.tree.end_update();
    CHECK(f.tree.count == 3);
    f.tree.end_update();      // unmatched: the depth stays 0
    CHECK(f.tree.update_depth == 0);
    check_tree(f.tree);
    // Unlinked nodes are no longer in the tree, so the case deletes them; D was unlinked before C
    // and so is not in C's branch.
    delete f["D"];
    delete f["C"];

    auto* n = new Named("N");
    // Kind 7 is not a known kind: nothing is linked and nullptr comes back.
    CHECK(f["A"]->add_to_as(n, ADDND_type(7)) == nullptr);
    CHECK(n->parent == nullptr);
    Named loose("L");
    CHECK(loose.add_to_as(n, ADDND_ROOT) == nullptr);  // no tree
    delete n;

    Fixture g;
    // The children are cut loose as a chain still joined by next, each with no parent, no tree and
    // level 0. The count stays at 6 until calc_size recounts it as 6 minus the two children.
    Smp_Node* first = g["C"]->remove_all_childs_links();
    CHECK(first == g["D"]);
    CHECK(first->next == g["E"]);
    CHECK(g["D"]->parent == nullptr);
    CHECK(g["D"]->tree == nullptr);
    CHECK(g["E"]->level == 0);
    CHECK(g["C"]->first_child == nullptr);
    CHECK(g.tree.count == 6);  // not changed
    g.tree.calc_size();
    CHECK(g.tree.count == 4);
    delete g["E"];
    delete g["D"];
}

TEST_CASE("Smp_Node navigation")
{
    Fixture f;
    std::string order;
    // get_next walks depth-first in preorder, visiting children before next siblings; get_prev
    // walks the same order backwards.
    for (Smp_Node* n = f.tree.first_root; n; n = n->get_next())
        order += name_of(n);
    CHECK(order == "ABCDEF");
    order.clear();
    for (Smp_Node* n = f["F"]; n; n = n->get_prev())
        order += name_of(n);
    CHECK(order == "FEDCBA");

    struct Case {
        const char* node;
        std::string next_parental, prev_parental, first_sibling, last_sibling, last_last, root, main;
        unsigned no;
    };
    // These columns are worked from A(B C(D E)) F. The next or previous parental node is the
    // nearest next or previous sibling of the node or of an ancestor, so E gives F and D gives B.
    // The last-last child is the deepest last descendant, or the node itself. get_root gives the
    // first root even for F, while get_main_parent gives F itself. get_no counts from 1 among
    // siblings, roots included.
    const Case cases[] = {
        {"A", "F", "-", "A", "F", "E", "A", "A", 1},
        {"B", "C", "-", "B", "C", "B", "A", "A", 1},
        {"E", "F", "D", "D", "E", "E", "A", "A", 2},
        {"D", "E", "B", "D", "E", "D", "A", "A", 1},
        {"F", "-", "A", "A", "F", "F", "A", "F", 2},
    };
    for (auto const& c : cases) {
        CAPTURE(c.node);
        Named* n = f[c.node];
        CHECK(name_of(n->get_next_parental_node()) == c.next_parental);
        CHECK(name_of(n->get_prev_parental_node()) == c.prev_parental);
        CHECK(name_of(n->get_first_sibling()) == c.first_sibling);
        CHECK(name_of(n->get_last_sibling()) == c.last_sibling);
        CHECK(name_of(n->get_last_last_child()) == c.last_last);
        CHECK(name_of(n->get_root()) == c.root);
        CHECK(name_of(n->get_main_parent()) == c.main);
        CHECK(n->get_no() == c.no);
    }
    CHECK(f["E"]->has_parent(f["A"]));
    CHECK_FALSE(f["A"]->has_parent(f["E"]));
    // has_parent tests ancestry at any depth but is strict: a node is not its own parent.
    CHECK_FALSE(f["E"]->has_parent(f["E"]));
    CHECK(f["A"]->get_children_count() == 2);
    // Child numbers count from 1, so 0 and 3 are out of range for A's two children.
    CHECK(f["A"]->get_child_no(0) == nullptr);
    CHECK(f["A"]->get_child_no(2) == f["C"]);
    CHECK(f["A"]->get_child_no(3) == nullptr);
    CHECK(f.tree.get_last_root() == f["F"]);
    // With nullptr the last root is given; otherwise the last child, or nullptr for a leaf.
    CHECK(f.tree.tree_get_last_child(nullptr) == f["F"]);
    CHECK(f.tree.tree_get_last_child(f["C"]) == f["E"]);
    CHECK(f.tree.tree_get_last_child(f["B"]) == nullptr);
    Smp_Tree empty;
    CHECK(empty.get_last_root() == nullptr);
}

TEST_CASE("Smp_Node visibility: display order, hidden branches, expanding")
{
    Fixture f;
    // The walk steps with get_next_visible from the first root, so its text lists, in order, the
    // nodes that would be shown.
    auto walk = [&] {
        std::string out;
        for (Smp_Node* n = f.tree.first_root; n; n = n->get_next_visible())
            out += name_of(n);
        return out;
    };
    CHECK(walk() == "AF");  // A collapsed: its branch is passed over
    f["A"]->set_expanded(true);
    CHECK(walk() == "ABCF");
    // change_state flips C's expansion, which brings D and E into the walk.
    f["C"]->change_state();
    CHECK(walk() == "ABCDEF");
    f["C"]->set_hidden(true);
    CHECK(walk() == "ABF");  // a hidden node goes with its branch
    f["C"]->set_hidden(false);
    f["D"]->set_hidden(true);
    CHECK(walk() == "ABCEF");
    // A childless node's children are passed over. change_state on it leaves the expansion as it
    // was: still open from the earlier toggle.
    f["C"]->set_childless(true);
    CHECK(walk() == "ABCF");
    f["C"]->change_state();  // childless: no toggle
    CHECK(f["C"]->get_expanded());
    f["C"]->set_childless(false);

    // The tree-wide show_all clears hidden everywhere, D included.
    f.tree.show_all();
    CHECK(walk() == "ABCDEF");
    f["B"]->set_hidden(true);
    f["F"]->set_hidden(true);
    f["C"]->show_all();  // from C to the end of the tree, not before
    CHECK((f["B"]->flags & SMP_HIDDEN) != 0);
    CHECK((f["F"]->flags & SMP_HIDDEN) == 0);

    Fixture g;
    // Nodes start collapsed, so D is not visible until expand opens D and every ancestor above it;
    // F, outside that line, stays collapsed.
    CHECK_FALSE(g["D"]->visible());
    CHECK(g["A"]->visible());
    g["D"]->expand();
    CHECK(g["D"]->visible());
    CHECK(g["A"]->get_expanded());
    CHECK(g["D"]->get_expanded());
    CHECK_FALSE(g["F"]->get_expanded());

    // The checked flag and the three-state value sit in separate bits of flags. Checking with
    // nothing else set gives SMP_CHECKED alone; unchecking leaves only the mixed value.
    g["B"]->set_checked(true);
    CHECK(g["B"]->flags == SMP_CHECKED);
    g["B"]->set_visible_3(VISIBLE_3_MIXED);
    CHECK(g["B"]->get_extern_visibility_3() == VISIBLE_3_MIXED);
    g["B"]->set_checked(false);
    CHECK(g["B"]->flags == VISIBLE_3_MIXED);
}

TEST_CASE("Smp_Node tree-line bits")
{
    // R(P(N M) Q): N at level 2 with a next sibling (M) and a parent P; P has a next sibling Q.
    Smp_Tree t;
    auto* r = new Named("R");
    t.add_root(r);
    auto* p = r->add_last_child(new Named("P"));
    auto* q = r->add_last_child(new Named("Q"));
    auto* n = p->add_last_child(new Named("N"));
    auto* m = p->add_last_child(new Named("M"));
    struct Case {
        Smp_Node* node;
        unsigned short depth;
        unsigned bits;
    };
    // Each case asks for the bit sum at one column, from 0 up to the node's own level. The
    // expected sums for the same node change once Q is deleted, so they depend on which siblings
    // follow the node and its ancestors.
    const Case cases[] = {
        {n, 2, 1},
        {n, 1, 2 + 16 + 8},
        {n, 0, 4},   // P has a next sibling
        {m, 1, 2 + 8},
        {m, 0, 4},
        {q, 0, 2 + 8},
        {p, 1, 1},
        {r, 0, 1},
    };
    for (auto const& c : cases) {
        CAPTURE(name_of(c.node));
        CAPTURE(c.depth);
        CHECK(c.node->get_level_connection(c.depth) == c.bits);
    }
    // Expanding P changes its value at its own level from 1 to 17. N is given a child K before it
    // is expanded, and then gives the same 17.
    p->set_expanded(true);
    CHECK(p->get_level_connection(1) == 17);
    n->add_last_child(new Named("K"));
    n->set_expanded(true);
    CHECK(n->get_level_connection(2) == 17);
    q->remove_prev_next_links();
    delete q;
    CHECK(n->get_level_connection(0) == 0);  // P is now the last child
    CHECK(n->last_child->get_level_connection(0) == 0);
    CHECK(n->last_child->get_level_connection(1) == 4);  // N has a next sibling
}

TEST_CASE("Smp_Node: three-state values of a branch")
{
    struct Case {
        VISIBLE_3_type own, first, second, result;
    };
    // Unset entries are passed over, and equal set values give that value. Two different set
    // values, the node's own included, give mixed, and so does a mixed child.
    const Case cases[] = {
        {VISIBLE_3_NOT_SET, VISIBLE_3_ON, VISIBLE_3_OFF, VISIBLE_3_MIXED},
        {VISIBLE_3_NOT_SET, VISIBLE_3_ON, VISIBLE_3_ON, VISIBLE_3_ON},
        {VISIBLE_3_NOT_SET, VISIBLE_3_NOT_SET, VISIBLE_3_NOT_SET, VISIBLE_3_NOT_SET},
        {VISIBLE_3_OFF, VISIBLE_3_NOT_SET, VISIBLE_3_OFF, VISIBLE_3_OFF},
        {VISIBLE_3_ON, VISIBLE_3_NOT_SET, VISIBLE_3_OFF, VISIBLE_3_MIXED},
        {VISIBLE_3_ON, VISIBLE_3_MIXED, VISIBLE_3_ON, VISIBLE_3_MIXED},
    };
    for (auto const& c : cases) {
        // top lives on the stack but its children are made with new; alive reaching 0 after the
        // loop shows that destroying top deleted them.
        Named top("T");
        top.set_extern_visibility_3(c.own);
        top.add_last_child(new Named("a"))->set_visible_3(c.first);
        Smp_Node* b = top.add_last_child(new Named("b"));
        b->add_last_child(new Named("b1"))->set_visible_3(c.second);  // reported by b's branch
        b->set_visible_3(VISIBLE_3_NOT_SET);
        CHECK(top.check_branch_visibility_3() == c.result);
        // The combined result is also stored in top's own three-state bits.
        CHECK((top.flags & SMP_VISIBLE_3) == c.result);
    }
    CHECK(Named::alive == 0);
}

namespace {

// Returns the key difference qsort-style: negative, zero or positive.
int by_key(Smp_Node** a, Smp_Node** b) { return static_cast<Named*>(*a)->key - static_cast<Named*>(*b)->key; }
// A strict less-than on keys, as the stable sort expects.
bool key_less(Smp_Node* const& a, Smp_Node* const& b) { return static_cast<Named*>(a)->key < static_cast<Named*>(b)->key; }

// A tree of roots whose children carry the keys given; names tell the original order.
void build(Smp_Tree& t, std::vector<int> const& keys)
{
    auto* root = new Named("r");
    t.add_root(root);
    // Children are named a, b, c and so on in insertion order. Only a gets children, named and
    // keyed 3, 1, 2, so nested sorting shows. The second root s has key -1, below r's 0.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto* c = root->add_last_child(new Named(std::string(1, char('a' + i)), keys[i]));
        if (i == 0)
            for (int k : {3, 1, 2})
                c->add_last_child(new Named(std::string(1, char('0' + k)), k));
    }
    t.add_root(new Named("s", -1));
}

} // namespace

TEST_CASE("Smp_Tree sorting: qsort by a comparison, and a stable sort that keeps equal keys in order")
{
    {
        Smp_Tree t;
        build(t, {5, 2, 9, 1});
        // Keys 5 2 9 1 give d b a c, and a's children become 1 2 3, so the sort goes down into
        // branches. s stays after r though its key is lower, so roots keep their order.
        t.sort(by_key);
        CHECK(render(t.first_root) == "r(d b a(1 2 3) c) s");
        check_tree(t);
    }
    {
        Smp_Tree t;
        build(t, {2, 1, 2, 1, 2, 1, 2});
        // Keys 2 1 2 1 2 1 2: the three 1s, b d f, come first, and the 2s, a c e g, follow in
        // their first order.
        t.sort_stable(key_less);
        CHECK(render(t.first_root) == "r(b d f a(1 2 3) c e g) s");
        check_tree(t);
    }
    {
        // Not recursive: the grandchildren stay as they were.
        Smp_Tree t;
        build(t, {2, 1});
        // With false only r's children are ordered, b (key 1) before a (key 2), and a keeps 3 1 2.
        t.first_root->sort_branch(by_key, false);
        CHECK(render(t.first_root) == "r(b a(3 1 2)) s");
        t.first_root->sort_branch_stable(key_less, false);
        // A null comparison leaves the tree as it is, recursive or not.
        t.first_root->sort_branch(nullptr, true);
        t.first_root->sort_branch_stable(nullptr, true);
        CHECK(render(t.first_root) == "r(b a(3 1 2)) s");
        // One child: only its own branch is sorted.
        Smp_Tree one;
        build(one, {4});
        one.sort(by_key);
        CHECK(render(one.first_root) == "r(a(1 2 3)) s");
    }
}

TEST_CASE("Smp_Node branch copies are deep")
{
    Fixture f;
    // The callbacks are captureless lambdas passed as function pointers, so what they record has
    // to go through statics.
    static int calls;
    calls = 0;
    // The callback runs once per node of A's branch, five times in all, and sets each copy's key
    // from the first letter of its source's name.
    Smp_Node* copy = f["A"]->create_copy_branch([](Smp_Node* from, Smp_Node* to) {
        ++calls;
        static_cast<Named*>(to)->key = int(static_cast<Named*>(from)->name[0]);
    });
    CHECK(calls == 5);
    CHECK(render(copy) == "A'(B' C'(D' E'))");
    // The copy is detached: it has no tree, and its levels count from its own top.
    CHECK(copy->tree == nullptr);
    CHECK(copy->first_child->level == 1);
    CHECK(copy->last_child->first_child->level == 2);
    CHECK(copy->last_child->first_child != f["D"]);
    CHECK(static_cast<Named*>(copy->last_child)->key == 'C');
    // Adding the five-node copy as a root takes the count from 6 to 11.
    f.tree.add_root(copy);
    CHECK(f.tree.count == 11);
    check_tree(f.tree);

    int token = 0;
    static void* seen;
    seen = nullptr;
    // The extended copy hands the data pointer it was given to its callback.
    Smp_Node_Ex* ex = f["C"]->create_copy_branch_ex([](Smp_Node_Ex*, Smp_Node_Ex*, void* d) { seen = d; }, &token);
    CHECK(render(ex) == "C\"(D\" E\")");
    CHECK(seen == &token);
    delete ex;

    // A node that cannot copy itself gives no copy, and its children are not copied.
    Smp_Node plain;
    plain.add_last_child(new Named("kid"));
    // A plain Smp_Node or Smp_Node_Ex makes no copy of itself, so the branch copy is nullptr.
    CHECK(plain.create_copy_branch(nullptr) == nullptr);
    Smp_Node_Ex plain_ex;
    CHECK(plain_ex.create_copy_branch_ex(nullptr, nullptr) == nullptr);
    // This constructor stores the pointer it is given in data.
    Smp_Node_Ex with_data(&token);
    CHECK(with_data.data == &token);
}
