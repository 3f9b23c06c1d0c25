// The column grid's accessibility object as a screen reader meets it: through oleacc from another
// thread while the grid's thread handles its messages, and the grid's own events.
#include "accessible_fixture.h"
#include "vx_accessible_iids.h"
#include "vx_column_grid.h"
#include "vx_grid_accessible.h"

#include "vcl/Forms.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace access_test;

namespace {

// A column grid of 3 rows (one header row) and 4 columns on a shown form; data cells read
// "r<row>c<column>". Remembers the largest row and column the grid asked its handler about.
struct AccessGridForm {
    // Created in the constructor; nulled by free_form when a test ends the form early.
    vcl::TForm* form;
    VX_column_grid* grid;
    // Extremes of the rows and columns the cell handler was asked about; the main test checks them
    // against the grid's 3 rows and 4 columns to show no out-of-range cell reached it.
    int most_row = -1, most_col = -1, least_col = 0;

    AccessGridForm()
    {
        form = vcl::New<vcl::TForm>(nullptr);
        form->SetBounds(60, 60, 520, 260);
        grid = vcl::New<VX_column_grid>(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 480, 180);
        // Four columns; the last has a caption of two spaces, which the blank-caption subcase
        // relies on to show such a column is not announced.
        static const GRID_COLUMN columns[] = {
            {"name", L"Nazwa", L"", 100, false},
            {"count", L"Ilość", L"", 80, false},
            {"unit", L"Jednostka", L"", 80, false},
            {"blank", L"  ", L"", 80, false},
        };
        INIT_GRID record {};
        record.col_count = 4;
        record.row_count = 3;
        record.align_col = -1;
        record.fixed_cols = 0;
        // One fixed row makes row 0 the header; the handler fills only rows from 1 on, so a header
        // child's name is the column caption, as id 1 giving "Nazwa" shows.
        record.fixed_rows = 1;
        strcpy(record.grid_id, "pozycje");
        // Cell text is "r<row>c<col>" for data rows, e.g. row 2, column 3 gives "r2c3", which the
        // name checks compare against.
        grid->OnCellData = [this](vcl::TObject*, GridCellData& cell) {
            most_row = std::max(most_row, cell.row);
            most_col = std::max(most_col, cell.col);
            least_col = std::min(least_col, cell.col);
            if (cell.row >= 1)
                cell.text = L"r" + std::to_wstring(cell.row) + L"c" + std::to_wstring(cell.col);
        };
        grid->init_grid(record, columns);
        form->Show();
        grid->SetFocus();
        // Pumping lets the form show and the focus arrive before any test reads states or the
        // current cell.
        ui_test::pump_for(50);
    }
    ~AccessGridForm()
    {
        // The form is null here if free_form already ran, so it is not freed twice.
        if (form)
            form->Free();
    }
    void free_form()
    {
        form->Free();
        form = nullptr;
        grid = nullptr;
    }
    // Moves the current cell as the keyboard does.
    void key(WORD vk)
    {
        // A key down and a key up are posted; the up message's lParam sets the previous-state and
        // transition bits a real release carries, and pumping delivers both.
        PostMessageW(grid->Handle(), WM_KEYDOWN, vk, 0);
        PostMessageW(grid->Handle(), WM_KEYUP, vk, 0xC0000000);
        ui_test::pump_for(30);
    }
};

// Returns null on failure; otherwise the caller holds a reference and must Release it.
IAccessible* object_of(HWND window)
{
    IAccessible* found = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, VX::IID_IAccessible, reinterpret_cast<void**>(&found))))
        return nullptr;
    return found;
}

// Any result other than S_OK, S_FALSE included, gives "<failed>", so a name check fails visibly
// rather than comparing empty text.
std::wstring name_of(IAccessible* a, LONG child)
{
    Bstr name;
    if (a->get_accName(child_id(child), &name) != S_OK)
        return L"<failed>";
    return name.text();
}

LONG role_of(IAccessible* a, LONG child)
{
    Variant role;
    // Gives -1 when the call fails or the role does not come back as VT_I4.
    return a->get_accRole(child_id(child), &role) == S_OK && role.v.vt == VT_I4 ? role.v.lVal : -1;
}

LONG state_of(IAccessible* a, LONG child)
{
    Variant state;
    return a->get_accState(child_id(child), &state) == S_OK && state.v.vt == VT_I4 ? state.v.lVal : -1;
}

LONG selection_of(IAccessible* a)
{
    Variant selection;
    // Gives -1 unless the selection comes back as a single VT_I4 child id.
    return a->get_accSelection(&selection) == S_OK && selection.v.vt == VT_I4 ? selection.v.lVal : -1;
}

// The state every cell child reports; the focused cell adds STATE_SYSTEM_FOCUSED.
constexpr LONG kCell = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;


} // namespace

// The ids this test checks follow row * 1000 + column + 1: 1 is the header of column 0, 1002 is
// row 1 column 1, 2003 is row 2 column 2, so the last cell gives the child count of 3004.
TEST_CASE("a reader on another thread walks a 3 x 4 column grid through oleacc")
{
    ComApartment com;
    AccessGridForm view;
    const HWND window = view.grid->Handle();
    REQUIRE(view.grid->Focused());
    REQUIRE(view.grid->Row() == 1);
    REQUIRE(view.grid->Col() == 0);

    IAccessible* a = nullptr;
    LONG count = 0;
    std::wstring grid_name, first_name, moved_name, again_name;
    std::vector<LONG> roles, states_before, states_after;
    LONG selection_before = 0, selection_after = 0;
    HRESULT walked = E_FAIL;
    std::vector<LONG> children;
    struct Invalid {
        LONG id;
        HRESULT name, role, state, child;
    };
    std::vector<Invalid> invalid;
    // Each lies outside the 3 x 4 grid under that numbering: a row past 2 (5000, 3001, 3004),
    // column 4 (5, 1005), column -1 (1000), or a negative or huge id.
    const std::vector<LONG> bad_ids = {5000, 3001, 3004, 0x7FFFFFFF, -1, 5, 1000, 1005};
    std::vector<std::wstring> valid_names;
    const std::vector<LONG> good_ids = {1, 4, 1001, 2004};
    // The first and last lambdas query the object from the reader's thread; the third presses keys
    // on the grid's form between them, so the last sees the moved cell.
    run_on_other_thread(
        [&] {
            a = object_of(window);
            if (!a)
                return;
            a->get_accChildCount(&count);
            grid_name = name_of(a, 0);
            first_name = name_of(a, 1002);
            for (LONG id : {0L, 1002L})
                roles.push_back(role_of(a, id));
            for (LONG id : {1001L, 1002L, 2003L})
                states_before.push_back(state_of(a, id));
            selection_before = selection_of(a);
            VARIANT items[6];
            LONG got = 0;
            // Six children asked for from the start; each entry is read as a VT_I4 id and cleared
            // so no variant is leaked.
            walked = AccessibleChildren(a, 0, 6, items, &got);
            for (LONG i = 0; i < got; ++i) {
                children.push_back(items[i].vt == VT_I4 ? items[i].lVal : -1);
                VariantClear(&items[i]);
            }
            for (LONG id : bad_ids) {
                Bstr name;
                Variant role, state;
                IDispatch* child = nullptr;
                // All four queries go to every bad id, and each must answer E_INVALIDARG.
                invalid.push_back({id, a->get_accName(child_id(id), &name), a->get_accRole(child_id(id), &role),
                    a->get_accState(child_id(id), &state), a->get_accChild(child_id(id), &child)});
            }
            for (LONG id : good_ids)
                valid_names.push_back(name_of(a, id));
        },
        [] {},
        [&] {
            // The user moves to row 2, column 2.
            view.key(VK_DOWN);
            view.key(VK_RIGHT);
            view.key(VK_RIGHT);
        },
        [&] {
            if (!a)
                return;
            selection_after = selection_of(a);
            for (LONG id : {1001L, 1002L, 2003L})
                states_after.push_back(state_of(a, id));
            // Asked twice for the same child: the first name carries the "Kolumna:<caption>:"
            // prefix because the column changed, the second is the plain cell text.
            moved_name = name_of(a, selection_after);
            again_name = name_of(a, selection_after);
            a->Release();
        },
        "the reader");
    REQUIRE(a != nullptr);
    CHECK(count == 3004);
    CHECK(grid_name == L"pozycje");
    CHECK(first_name == L"r1c1");
    CHECK(roles == std::vector<LONG> {ROLE_SYSTEM_TABLE, ROLE_SYSTEM_CELL});
    CHECK(selection_before == 1001);
    CHECK(states_before == std::vector<LONG> {kCell | STATE_SYSTEM_FOCUSED, kCell, kCell});
    CHECK(walked == S_OK);
    CHECK(children == std::vector<LONG> {1, 2, 3, 4, 5, 6});
    // CAPTURE names the failing id in the report.
    for (const Invalid& row : invalid) {
        CAPTURE(row.id);
        CHECK(row.name == E_INVALIDARG);
        CHECK(row.role == E_INVALIDARG);
        CHECK(row.state == E_INVALIDARG);
        CHECK(row.child == E_INVALIDARG);
    }
    CHECK(valid_names == std::vector<std::wstring> {L"Nazwa", L"  ", L"r1c0", L"r2c3"});
    // Nothing outside the grid reached the application's handler.
    CHECK(view.most_row <= 2);
    CHECK(view.most_col <= 3);
    CHECK(view.least_col >= 0);
    // Focus follows the current cell; the new column is announced once, by its caption.
    CHECK(selection_after == 2003);
    CHECK(states_after == std::vector<LONG> {kCell, kCell, kCell | STATE_SYSTEM_FOCUSED});
    CHECK(moved_name == L"Kolumna:Jednostka:r2c2");
    CHECK(again_name == L"r2c2");
}

TEST_CASE("names and roles of cells, rows and the grid on the grid's own thread")
{
    ComApartment com;
    AccessGridForm view;
    IAccessible* a = object_of(view.grid->Handle());
    REQUIRE(a != nullptr);

    // Column 3's caption is blank, so reaching it gives the plain cell text; moving back left to
    // column 2 announces that column once.
    SUBCASE("a column whose caption is blank is not announced")
    {
        view.key(VK_RIGHT);
        view.key(VK_RIGHT);
        view.key(VK_RIGHT);
        REQUIRE(view.grid->Col() == 3);
        CHECK(name_of(a, selection_of(a)) == L"r1c3");
        view.key(VK_LEFT);
        CHECK(name_of(a, selection_of(a)) == L"Kolumna:Jednostka:r1c2");
        CHECK(name_of(a, selection_of(a)) == L"r1c2");
    }
    SUBCASE("with whole rows selected a child names its row's every cell")
    {
        // With goRowSelect each row child names all its cells, each after "\n- ", and reports the
        // row role, while the grid itself stays a table.
        view.grid->SetOptions(view.grid->Options() + vcl::TGridOptions {vcl::goRowSelect});
        CHECK(name_of(a, 1001) == L"\n- r1c0\n- r1c1\n- r1c2\n- r1c3");
        CHECK(name_of(a, 2003) == L"\n- r2c0\n- r2c1\n- r2c2\n- r2c3");
        CHECK(role_of(a, 1001) == ROLE_SYSTEM_ROW);
        CHECK(role_of(a, 0) == ROLE_SYSTEM_TABLE);
    }
    SUBCASE("the focused state needs the keyboard focus in the grid")
    {
        CHECK(state_of(a, 1001) == (kCell | STATE_SYSTEM_FOCUSED));
        // Taking the keyboard focus away removes STATE_SYSTEM_FOCUSED, while the selection still
        // names the current cell, 1001.
        SetFocus(nullptr);
        ui_test::pump_for(30);
        REQUIRE_FALSE(view.grid->Focused());
        CHECK(state_of(a, 1001) == kCell);
        CHECK(selection_of(a) == 1001);
    }
    a->Release();
}

TEST_CASE("with EnableAccessibility clear the grid answers nothing of its own")
{
    ComApartment com;
    AccessGridForm view;
    // The flag is cleared only around the request and set back at once, so the later request in
    // this test and the other tests find it on.
    VX_column_grid::EnableAccessibility = false;
    IAccessible* a = object_of(view.grid->Handle());
    VX_column_grid::EnableAccessibility = true;
    REQUIRE(a != nullptr);
    // The system's object for a window without child windows: no children.
    LONG count = -1;
    // The system's object for a window without child windows reports no children.
    CHECK(a->get_accChildCount(&count) == S_OK);
    CHECK(count == 0);
    a->Release();
    // Switched on again, the grid's own object answers.
    IAccessible* ours = object_of(view.grid->Handle());
    REQUIRE(ours != nullptr);
    CHECK(ours->get_accChildCount(&count) == S_OK);
    CHECK(count == 3004);
    ours->Release();
}

TEST_CASE("the object follows the grid's window and outlives the grid")
{
    ComApartment com;
    AccessGridForm view;
    IAccessible* first = object_of(view.grid->Handle());
    REQUIRE(first != nullptr);

    // A new window: the same object, its standard part now on the new window.
    view.grid->RecreateWnd();
    const HWND window = view.grid->Handle();
    IAccessible* again = object_of(window);
    CHECK(again == first);
    IAccessible* standard = nullptr;
    REQUIRE(CreateStdAccessibleObject(window, OBJID_CLIENT, VX::IID_IAccessible, reinterpret_cast<void**>(&standard)) ==
        S_OK);
    Variant ours, theirs;
    // Equal states from our object and a standard object made on the new window show that its
    // standard part now serves the new window.
    CHECK(first->get_accState(child_id(CHILDID_SELF), &ours) == S_OK);
    CHECK(standard->get_accState(child_id(CHILDID_SELF), &theirs) == S_OK);
    CHECK(ours.v.lVal == theirs.v.lVal);
    standard->Release();
    if (again)
        again->Release();
    first->Release();

    // A reader on another thread holds the object while the grid goes.
    IAccessible* held = nullptr;
    HRESULT before = E_FAIL, name_after = S_OK, count_after = S_OK, walk_after = S_OK;
    LONG count = 0;
    // The reader takes the object and counts children, the grid's form is freed, then the reader
    // calls again; each later call, the enumerator's included, must answer CO_E_OBJNOTCONNECTED.
    run_on_other_thread(
        [&] {
            held = object_of(window);
            if (held)
                before = held->get_accChildCount(&count);
        },
        [] {},
        [&] { view.free_form(); },
        [&] {
            if (!held)
                return;
            Bstr name;
            name_after = held->get_accName(child_id(1001), &name);
            count_after = held->get_accChildCount(&count);
            IEnumVARIANT* children = nullptr;
            if (SUCCEEDED(held->QueryInterface(VX::IID_IEnumVARIANT, reinterpret_cast<void**>(&children)))) {
                VARIANT item;
                walk_after = children->Next(1, &item, nullptr);
                children->Release();
            }
            held->Release();
        },
        "the reader around the grid's end");
    REQUIRE(held != nullptr);
    CHECK(before == S_OK);
    CHECK(name_after == CO_E_OBJNOTCONNECTED);
    CHECK(count_after == CO_E_OBJNOTCONNECTED);
    CHECK(walk_after == CO_E_OBJNOTCONNECTED);
}

namespace {

// A grid object that counts its own end.
class CountedGridAccessible : public VX::GridAccessible {
public:
    CountedGridAccessible(VX_column_grid* grid, int& ended) : GridAccessible(grid), ended_(ended) {}

protected:
    ~CountedGridAccessible() override { ++ended_; }

private:
    int& ended_;
};

} // namespace

TEST_CASE("a grid object ends with the last reference, given back on its enumerator face")
{
    ComApartment com;
    AccessGridForm view;
    int ended = 0;
    // Created with one reference; QueryInterface adds a second on the enumerator face.
    auto* object = new CountedGridAccessible(view.grid, ended);
    IEnumVARIANT* children = nullptr;
    REQUIRE(object->QueryInterface(VX::IID_IEnumVARIANT, reinterpret_cast<void**>(&children)) == S_OK);
    VARIANT items[3];
    ULONG written = 0;
    // Three children from the start give ids 1, 2 and 3.
    CHECK(children->Next(3, items, &written) == S_OK);
    CHECK(ids_of(items, written) == std::vector<LONG> {1, 2, 3});
    // Both faces share one count: releasing the IAccessible face leaves 1 and the object alive,
    // releasing the enumerator face reaches 0 and ends it.
    CHECK(static_cast<IAccessible*>(object)->Release() == 1);
    CHECK(ended == 0);
    CHECK(children->Release() == 0);
    CHECK(ended == 1);
}

TEST_CASE("moving the current cell raises selection and focus for the new cell")
{
    ComApartment com;
    AccessGridForm view;
    WinEventRecorder recorder;
    REQUIRE(recorder.hooked());
    const HWND window = view.grid->Handle();
    // Events raised while the form showed and took focus are pumped through and cleared, so only
    // the two key presses are recorded.
    ui_test::pump_for(50);
    WinEventRecorder::clear();
    view.key(VK_RIGHT);
    view.key(VK_DOWN);
    // Waits up to 2000 ms for at least four events on the grid's window.
    ui_test::pump_until([&] { return WinEventRecorder::of(window).size() >= 4; }, 2000);
    // Right moves from row 1 column 0 to column 1 (1002), down moves to row 2 (2002); each move
    // raises selection, then focus.
    const std::vector<WinEventSeen> expected {
        {EVENT_OBJECT_SELECTION, window, OBJID_CLIENT, 1002},
        {EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, 1002},
        {EVENT_OBJECT_SELECTION, window, OBJID_CLIENT, 2002},
        {EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, 2002},
    };
    CHECK(WinEventRecorder::of(window) == expected);
    // The object the events name agrees with them.
    IAccessible* a = object_of(window);
    REQUIRE(a != nullptr);
    CHECK(selection_of(a) == 2002);
    CHECK(state_of(a, 2002) == (kCell | STATE_SYSTEM_FOCUSED));
    a->Release();
}
