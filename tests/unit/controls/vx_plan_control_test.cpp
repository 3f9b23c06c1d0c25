// The plan control's building of rows from a tree, its defaults and its date and day settings.
#include "smp_tree.h"
#include "vx_plan.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace VX;

namespace {

// A node that wipes its data when deleted, so that a read of a freed node shows as a wrong value.
struct WipingNode : Smp_Node_Ex {
    // The name is what the rows are checked by; the data pointer is what a rebuild may match nodes
    // by.
    WipingNode(const char* name, void* d) : Smp_Node_Ex(d), Name(name) {}
    ~WipingNode() override { data = reinterpret_cast<void*>(uintptr_t(0xDEADBEEF)); }
    std::string Name;
};

// A tree: a (b (c, d), e (f)), g; b expanded, e collapsed, a expanded.
struct TreeFixture {
    TreeFixture()
    {
        plan = vcl::New<TPlan>(nullptr);
        plan->Columns()->Add(L"id", 40, true);
        plan->Columns()->Add(L"name", 100, true);
        plan->SetBounds(0, 0, 600, 400);
        a = make("a");
        b = make("b");
        c = make("c");
        d = make("d");
        e = make("e");
        f = make("f");
        g = make("g");
        // The tree object is left empty; the nodes are linked among themselves and the plan gets a
        // as its root.
        tree.first_root = nullptr;
        a->add_last_child(b);
        b->add_last_child(c);
        b->add_last_child(d);
        a->add_last_child(e);
        e->add_last_child(f);
        // g follows a as a sibling, so a root's following siblings also get rows.
        a->add_next(g);
        a->set_expanded(true);
        b->set_expanded(true);
        plan->OnGetWorks = [this](vcl::TObject*, TRow* row) {
            auto* node = static_cast<WipingNode*>(row->Node);
            // Two works per row, identified by the node's name and an index.
            for (int i = 0; i < 2; ++i) {
                // Works at 0 to 5 and 10 to 15; the key from workKey is the same for a name and
                // index across rebuilds, so a selected work can be found again by its data.
                TWork* w = row->AddWork(i * 10, i * 10 + 5, 0xFF);
                w->Data = workKey(node->Name, i);
            }
        };
    }
    ~TreeFixture()
    {
        plan->Free();
        delete g;
        delete a;
    }
    WipingNode* make(const char* name)
    {
        // Each node's data points to its own int owned here, so data pointers are distinct and not
        // null unless a test sets them.
        datas.push_back(std::make_unique<int>(int(datas.size())));
        return new WipingNode(name, datas.back().get());
    }
    void* workKey(const std::string& name, int i)
    {
        // The map creates the key on first request and returns the same pointer after that.
        auto& slot = workKeys[name + char('0' + i)];
        if (!slot)
            slot = std::make_unique<int>(i);
        return slot.get();
    }
    std::string names() const
    {
        // One letter per row in row order, for instance "abcdeg".
        std::string s;
        for (TRow* row : plan->Rows.Rows)
            s += static_cast<WipingNode*>(row->Node)->Name;
        return s;
    }
    // "-" when there is no current row.
    std::string current() const { return plan->CurrentRow ? static_cast<WipingNode*>(plan->CurrentRow->Node)->Name : "-"; }
    TRow* rowOf(const std::string& name) const
    {
        for (TRow* row : plan->Rows.Rows)
            if (static_cast<WipingNode*>(row->Node)->Name == name)
                return row;
        return nullptr;
    }

    TPlan* plan;
    Smp_Tree tree;
    std::vector<std::unique_ptr<int>> datas;
    std::map<std::string, std::unique_ptr<int>> workKeys;
    WipingNode *a, *b, *c, *d, *e, *f, *g;
};

} // namespace

TEST_CASE("setRoot: rows in display order, refused nodes leave their expanded children")
{
    struct Case {
        const char* refused;
        bool hideD;
        bool expandE;
        const char* rows;
    };
    // Rows follow depth first display order; a refused node loses only its own row, and its
    // children still show when it is expanded; a collapsed node's children are never reached.
    const Case cases[] = {
        {"", false, false, "abcdeg"},
        {"", false, true, "abcdefg"},
        {"b", false, false, "acdeg"},  // b refused: its children still get rows
        {"e", false, true, "abcdfg"},  // e refused while expanded: f still shown
        {"e", false, false, "abcdg"},  // e refused and collapsed: f not reached
        {"", true, false, "abceg"},    // a hidden node is passed over
        {"abcdefg", false, true, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.refused);
        CAPTURE(c.expandE);
        TreeFixture t;
        t.d->set_hidden(c.hideD);
        t.e->set_expanded(c.expandE);
        const std::string refused = c.refused;
        // The handler starts every node as visible, and a node is refused when its name occurs in
        // the refused string.
        t.plan->OnGetNodeVisible = [&](vcl::TObject* sender, Smp_Node_Ex* node, bool& visible) {
            CHECK(sender == t.plan);
            CHECK(visible);
            visible = refused.find(static_cast<WipingNode*>(node)->Name) == std::string::npos;
        };
        int linkCalls = 0;
        t.plan->OnGetLinks = [&](vcl::TObject*, TLinks*) { ++linkCalls; };
        t.plan->setRoot(t.a);
        CHECK(t.names() == c.rows);
        // One setRoot asks for links once.
        CHECK(linkCalls == 1);
        for (size_t i = 0; i < t.plan->Rows.Rows.size(); ++i) {
            TRow* row = t.plan->Rows.Rows[i];
            CHECK(row->Index == int(i));
            CHECK(row->Works.size() == 2);
            // Each row's Index is its position, each has the two works, and GetRow finds it by
            // node.
            CHECK(t.plan->Rows.GetRow(row->Node) == int(i));
        }
        // The first row becomes current; the first visible selectable column too.
        CHECK(t.plan->CurrentRow == (t.plan->Rows.Count() ? t.plan->Rows.Rows[0] : nullptr));
        CHECK(t.plan->CurrentColumn == t.plan->Columns()->First(false));
    }
}

TEST_CASE("setRoot: the current row and the selected work are found again")
{
    TreeFixture t;
    t.plan->setRoot(t.a);
    SUBCASE("by node, with the selected work by its data")
    {
        t.plan->CurrentRow = t.rowOf("d");
        // A pointer into the row's own works, which a rebuild replaces.
        t.plan->SelectedWork = &t.plan->CurrentRow->Works[1];
        t.plan->CurrentColumn = nullptr; // the focus on the gantt side stays there
        t.plan->setRoot(t.a);
        CHECK(t.current() == "d");
        REQUIRE(t.plan->SelectedWork);
        // After the rebuild the pointer is into the new row of d, at the same work index.
        CHECK(t.plan->SelectedWork == &t.rowOf("d")->Works[1]);
        CHECK(t.plan->CurrentColumn == nullptr);
        CHECK(t.plan->SelectedDay == -1);
    }
    SUBCASE("a deleted node replaced by one with the same data")
    {
        t.plan->CurrentRow = t.rowOf("c");
        void* data = t.c->data;
        // The old row still refers to the deleted node; the new node C carries the same data and
        // goes first under b.
        delete t.c; // its destructor wipes data: the rebuild must not read it
        t.c = new WipingNode("C", data);
        t.b->add_first_child(t.c);
        t.plan->setRoot(t.a);
        CHECK(t.names() == "abCdeg");
        // The current row is found again through the data, since the node itself is new.
        CHECK(t.current() == "C");
    }
    SUBCASE("a deleted node without a replacement: the first row")
    {
        t.plan->CurrentRow = t.rowOf("c");
        delete t.c;
        t.plan->setRoot(t.a);
        CHECK(t.names() == "abdeg");
        CHECK(t.current() == "a");
    }
    SUBCASE("null data never matches")
    {
        // Null data on e and g; a node matching only by null data must not be taken.
        t.e->data = nullptr;
        t.g->data = nullptr;
        t.plan->setRoot(t.a);
        t.plan->CurrentRow = t.rowOf("g");
        // The node of g goes; e with its null data must not be taken for it.
        t.g->remove_prev_next_links();
        delete t.g;
        // The new g is not linked into the tree, so it gets no row.
        t.g = new WipingNode("g", nullptr);
        t.plan->setRoot(t.a);
        CHECK(t.current() == "a");
    }
    SUBCASE("a selected work whose row is gone is dropped; links are asked for and selected")
    {
        t.plan->CurrentRow = t.rowOf("d");
        t.plan->SelectedWork = &t.rowOf("d")->Works[0];
        t.plan->SelectedLink = nullptr;
        t.plan->OnGetLinks = [&](vcl::TObject*, TLinks* links) {
            // The first link ends at d, the node of the selected work, the second at g.
            links->Add(new TLink(t.b, t.d));
            links->Add(new TLink(t.e, t.g));
        };
        t.plan->setRoot(t.a);
        REQUIRE(t.plan->Links.Count() == 2);
        REQUIRE(t.plan->SelectedWork);
        t.plan->setRoot(t.a);
        CHECK(t.plan->Links.Count() == 2);
        // The link that ends at d comes back selected, the other does not.
        CHECK(t.plan->Links[0]->Selected);
        CHECK_FALSE(t.plan->Links[1]->Selected);
        // Hiding d takes its row and the selected work with it, and the current row falls back to
        // the first.
        t.d->set_hidden(true);
        t.plan->setRoot(t.a);
        CHECK(t.plan->SelectedWork == nullptr);
        CHECK(t.current() == "a");
    }
    SUBCASE("a null root")
    {
        int linkCalls = 0;
        t.plan->OnGetLinks = [&](vcl::TObject*, TLinks*) { ++linkCalls; };
        t.plan->SelectedLink = nullptr;
        t.plan->setRoot(nullptr);
        CHECK(t.plan->Rows.Count() == 0);
        CHECK(t.plan->CurrentRow == nullptr);
        CHECK(t.plan->SelectedWork == nullptr);
        CHECK(t.plan->Links.Count() == 0);
        CHECK(linkCalls == 0);
        // Rows.Last is 0 even though there are no rows.
        CHECK(t.plan->Rows.Last == 0);
        // ForceRedraw builds from the same root again.
        t.plan->Root = t.a;
        t.plan->ForceRedraw();
        CHECK(t.names() == "abcdeg");
    }
}

TEST_CASE("plan defaults, dates and working days")
{
    TPlan* plan = vcl::New<TPlan>(nullptr);
    CHECK(plan->Color() == vcl::clWhite);
    CHECK_FALSE(plan->Ctl3D());
    CHECK(plan->BorderWidth() == 1);
    for (vcl::TControlStyleItem item : {vcl::csCaptureMouse, vcl::csFramed, vcl::csOpaque, vcl::csDoubleClicks,
                                        vcl::csNeedsBorderPaint, vcl::csPannable, vcl::csGestures})
        CHECK(plan->ControlStyle().Contains(item));
    CHECK(plan->Options() == TOptions{opDrawWorks, opDrawLinks});
    for (int i = 0; i < TPlan::ImageCount; ++i)
        CHECK(plan->ImageIndex(i) == -1);
    CHECK(plan->StartDate() == 0);
    CHECK(plan->WithoutDate());
    CHECK(plan->DateFormat() == L"DD MMM YYYY");
    CHECK(plan->SelectedDay == -1);
    CHECK(plan->LineColor == plan->Colors()->GradientHi());
    // The darker line colour is the gradient colour offset by -15, and both follow a change of the
    // scheme.
    CHECK(plan->DarkLineColor == OffsetColor(plan->Colors()->GradientHi(), -15));
    // The colour handler follows the scheme.
    plan->Colors()->SetGradientHi(0x808080);
    CHECK(plan->LineColor == 0x808080);
    CHECK(plan->DarkLineColor == OffsetColor(0x808080, -15));

    // A negative start date is taken as 0, while a fractional one is kept.
    plan->setStartDate(-5);
    CHECK(plan->StartDate() == 0);
    plan->setStartDate(46000.5);
    CHECK(plan->StartDate() == 46000.5);

    // A zero date gives no label; the end label is one day past the end date, 46020 giving 46021.
    plan->SetDateLabels(0, 0);
    CHECK(plan->DateLabels.empty());
    plan->SetDateLabels(46010, 46020);
    REQUIRE(plan->DateLabels.size() == 2);
    CHECK(plan->DateLabels[0].Color == 0xEDDD59);
    CHECK(plan->DateLabels[0].Date == 46010);
    CHECK(plan->DateLabels[1].Color == 0x3749D3);
    CHECK(plan->DateLabels[1].Date == 46021);
    plan->SetDateLabels(0, 46020);
    REQUIRE(plan->DateLabels.size() == 1);
    CHECK(plan->DateLabels[0].Color == 0x3749D3);

    // Without a handler Monday to Friday from day 0, whatever the start date.
    const bool week[] = {true, true, true, true, true, false, false};
    for (int day = -14; day < 21; ++day) {
        CAPTURE(day);
        // Adding 7 after % keeps negative days in 0 to 6: day -1 gives 6, a day off.
        CHECK(plan->IsWorkingDay(day) == week[((day % 7) + 7) % 7]);
    }
    // A handler replaces the weekly rule entirely, so only day 6 is a working day here.
    plan->OnWorkingDay = [](vcl::TObject*, int day) { return day == 6; };
    CHECK(plan->IsWorkingDay(6));
    CHECK_FALSE(plan->IsWorkingDay(1));
    plan->Free();
}

TEST_CASE("removed image lists and popup menus are forgotten")
{
    vcl::TComponent* owner = vcl::New<vcl::TComponent>(nullptr);
    TPlan* plan = vcl::New<TPlan>(owner);
    auto* images = vcl::New<vcl::TCustomImageList>(owner);
    auto* checks = vcl::New<vcl::TCustomImageList>(owner);
    auto* menu = vcl::New<vcl::TPopupMenu>(owner);
    plan->setImages(images);
    plan->setCheckImages(checks);
    plan->setPopup(TPlan::peLink, menu);
    plan->setPopup(TPlan::peGrid, menu);
    plan->setPopup(7, menu); // out of range: ignored
    // Freeing an image list clears the plan's reference to it and leaves the other list as it was.
    images->Free();
    CHECK(plan->Images() == nullptr);
    CHECK(plan->CheckImages() == checks);
    // One menu in two popup slots: freeing it clears both slots.
    menu->Free();
    CHECK(plan->Popup(TPlan::peLink) == nullptr);
    CHECK(plan->Popup(TPlan::peGrid) == nullptr);
    checks->Free();
    CHECK(plan->CheckImages() == nullptr);
    owner->Free();
}
