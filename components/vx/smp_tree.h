// The library's intrusive n-ary tree: every Smp_Node carries its links to parent, children and
// siblings; an Smp_Tree knows its first root and its node count and holds a forest. Derived
// classes (the XML tree, the plan's rows) extend a node through its virtual operations, whose
// order is fixed: code that shares these objects relies on the layout of fields and virtual slots.
//
// The operations do not validate their arguments: inserting a node that is still linked
// elsewhere, or a node into its own branch, breaks the tree (move_to_as, move_all_childrens_from
// and repleace_by refuse to move a branch into itself).
#pragma once

class Smp_Tree;

// A two-bit three-state value: 0 and 1 the two definite states, 2 mixed, 3 not set.
enum VISIBLE_3_type : unsigned char { VISIBLE_3_OFF = 0, VISIBLE_3_ON = 1, VISIBLE_3_MIXED = 2, VISIBLE_3_NOT_SET = 3 };

// The insert kind of add_to_as and move_to_as.
enum ADDND_type : int {
    ADDND_ROOT = 0,          // as the last root of the tree
    ADDND_FIRST_CHILD = 1,
    ADDND_LAST_CHILD = 2,
    ADDND_PREV = 3,          // directly before
    ADDND_NEXT = 4,          // directly after
    ADDND_FIRST_SIBLING = 5,
    ADDND_LAST_SIBLING = 6,
};

// Bits of Smp_Node::flags.
enum : unsigned char {
    SMP_VISIBLE_3 = 0x03,    // the node's VISIBLE_3_type value
    SMP_HIDDEN = 0x04,
    SMP_CHILDLESS = 0x08,    // shown without expand sign, never entered when walking visible nodes
    SMP_EXPANDED = 0x10,
    SMP_CHECKED = 0x20,
};

// Bits of get_level_connection, for drawing tree lines.
enum : unsigned {
    SMP_LINE_SIGN = 1,       // the node's sign
    SMP_LINE_CONNECTOR = 2,  // the connector to the node
    SMP_LINE_THROUGH = 4,    // a vertical line passing through
    SMP_LINE_FROM_ABOVE = 8,
    SMP_LINE_DOWN = 16,      // to the children or to the next sibling
};

class Smp_Node {
public:
    Smp_Node* parent = nullptr;
    Smp_Node* first_child = nullptr;
    Smp_Node* last_child = nullptr;
    Smp_Node* prev = nullptr;          // previous sibling (for roots: the previous root)
    Smp_Node* next = nullptr;
    Smp_Tree* tree = nullptr;
    unsigned short level = 0;
    unsigned char flags = 0;

    Smp_Node() = default;
    Smp_Node(Smp_Node const&) = delete;
    Smp_Node& operator=(Smp_Node const&) = delete;

    // ---- Virtual operations, in slot order --------------------------------------------------------
    // Deletes every child (through its own destructor), then unlinks the node.
    virtual ~Smp_Node();
    // Sorts the children with qsort and cmp (equal children in no fixed order); nothing for a null
    // cmp; with `recursive` every branch below too.
    virtual void sort_branch(int (*cmp)(Smp_Node**, Smp_Node**), bool recursive);
    virtual Smp_Node* create_copy_node(void (*fn)(Smp_Node*, Smp_Node*));  // Smp_Node: null
    // A deep copy: the node's copy, fn (source, copy) when both are not null, then the copies of
    // the children appended in order. Null when the node's copy is null.
    virtual Smp_Node* create_copy_branch(void (*fn)(Smp_Node*, Smp_Node*));
    virtual VISIBLE_3_type get_extern_visibility_3();                        // bits 0-1
    virtual void set_extern_visibility_3(VISIBLE_3_type v);
    virtual void print_data();                                                // Smp_Node: nothing
    virtual bool get_expanded() const;                                        // bit 4
    virtual void set_expanded(bool v);

    // ---- Insertion: `n` must be unlinked; its branch gets this tree and the levels; each returns n
    Smp_Node* add_first_child(Smp_Node* n);
    Smp_Node* add_last_child(Smp_Node* n);
    Smp_Node* add_prev(Smp_Node* n);          // before the tree's first root: n becomes first root
    Smp_Node* add_next(Smp_Node* n);
    Smp_Node* add_first_sibling(Smp_Node* n);
    Smp_Node* add_last_sibling(Smp_Node* n);
    // The insertion of `kind`; kind 0 needs this node's tree. Null (nothing done) for a kind
    // above 6 or kind 0 without a tree.
    Smp_Node* add_to_as(Smp_Node* n, ADDND_type kind);
    // Unlinks n and inserts it with add_to_as; null, and nothing changed, when n is this node or
    // one of its ancestors (a branch cannot go inside itself).
    Smp_Node* move_to_as(Smp_Node* n, ADDND_type kind);
    // Moves the children of `other` here one by one from the first: as last children (order kept)
    // or as first children (order reversed). Nothing when `other` is an ancestor of this node.
    void move_all_childrens_from(Smp_Node* other, bool as_last);
    // `other` takes this node's place: this node's children become its last children, it goes
    // directly after this node, and this node is unlinked. Nothing when `other` is an ancestor.
    void repleace_by(Smp_Node* other);
    // Level and tree of the node and its branch (one level deeper per depth); every node is counted
    // into `tree` when it is not null.
    void update_node_tree_and_level(unsigned short level, Smp_Tree* tree);

    // ---- Removal ----------------------------------------------------------------------------------
    // Unlinks the node with its branch; the tree's count follows unless an update is running; the
    // branch gets tree null and levels from 0.
    void remove_prev_next_links();
    // Detaches all children at once (they stay linked to each other as siblings); returns the
    // former first child. Each child's branch gets tree null and levels from 0; the count stays.
    Smp_Node* remove_all_childs_links();
    void del_all_children();
    void del_all_siblings();                  // every next sibling

    // ---- Navigation -------------------------------------------------------------------------------
    Smp_Node* get_next() const;               // pre-order
    Smp_Node* get_prev() const;
    Smp_Node* get_next_parental_node() const; // next sibling of the node or its nearest ancestor
    Smp_Node* get_prev_parental_node() const;
    // Display order: children only of an expanded node that is not childless; hidden nodes are
    // passed over with their branches.
    Smp_Node* get_next_visible() const;
    Smp_Node* get_first_sibling() const;
    Smp_Node* get_last_sibling() const;
    Smp_Node* get_last_last_child() const;    // the deepest last descendant, or the node itself
    Smp_Node* get_root() const;               // the first root of the topmost ancestor's forest
    Smp_Node* get_main_parent() const;        // the topmost ancestor (the node itself for a root)
    bool has_parent(const Smp_Node* p) const; // whether p is an ancestor
    unsigned get_children_count() const;
    Smp_Node* get_child_no(unsigned n) const; // counting from 1; null when there are fewer
    unsigned get_no() const;                  // position among the siblings, from 1

    // ---- State ------------------------------------------------------------------------------------
    void set_hidden(bool v);
    void set_childless(bool v);
    void set_checked(bool v);
    void set_visible_3(VISIBLE_3_type v);
    bool visible() const;                     // every ancestor expanded
    void change_state();                      // toggles expanded unless childless
    void expand();                            // the node and every ancestor
    void show_all();                          // clears hidden from here to the end of the tree
    unsigned get_level_connection(unsigned short depth) const;
    // Merges the children's values (depth first) and the node's own: 3 when none is set, the value
    // when all set ones agree, 2 when they differ; stored in bits 0-1 and returned.
    VISIBLE_3_type check_branch_visibility_3();
    // The same walk as sort_branch with a stable sort: equal children keep their order.
    void sort_branch_stable(bool (*less)(Smp_Node* const&, Smp_Node* const&), bool recursive);
};

class Smp_Node_Ex : public Smp_Node {
public:
    void* data = nullptr;                     // neither owned nor freed

    Smp_Node_Ex() = default;
    explicit Smp_Node_Ex(void* d) : data(d) {}

    virtual Smp_Node_Ex* create_copy_node_ex(void (*fn)(Smp_Node_Ex*, Smp_Node_Ex*, void*), void* data); // null
    virtual Smp_Node_Ex* create_copy_branch_ex(void (*fn)(Smp_Node_Ex*, Smp_Node_Ex*, void*), void* data);
};

class Smp_Tree {
public:
    int count = 0;
    Smp_Node* first_root = nullptr;
    int update_depth = 0;

    Smp_Tree() = default;
    Smp_Tree(Smp_Tree const&) = delete;
    Smp_Tree& operator=(Smp_Tree const&) = delete;
    // Deletes every root with its branch, without recounting.
    virtual ~Smp_Tree();

    Smp_Node* add_root(Smp_Node* n);          // as the last root
    Smp_Node* add_first_root(Smp_Node* n);
    void del_all_nodes();
    Smp_Node* get_last_root() const;
    Smp_Node* tree_get_last_child(Smp_Node* n) const; // last child of n, or the last root for null
    void calc_size();                         // recounts by a full walk
    void begin_update();
    void end_update();                        // recounts when the outermost update ends
    void show_all();
    void sort(int (*cmp)(Smp_Node**, Smp_Node**));        // each root's branch; roots stay
    void sort_stable(bool (*less)(Smp_Node* const&, Smp_Node* const&));
};
