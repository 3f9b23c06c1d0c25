// The plan's columns: automatic widths measured with a fixed font (line feeds break, blanks do
// not), hiding and showing, positions, sorting and the creation order, neighbours, and the
// registry layout through advapi32: round trips, the orders that moving by ID scrambled, and
// values that must be refused without touching the columns.
#include "plan_fixture.h"

#include "vcl/Registry.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>
#include <windows.h>

using namespace VX;

namespace {

// The key under HKEY_CURRENT_USER where the layouts are saved; the tests only add and remove their
// own value in it.
const wchar_t* const layout_key = L"Software\\Veltraxo\\Common";

// The width of one line of text in Tahoma 13 pixels, measured on a DC of our own.
int line_width(const std::wstring& text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    // The old object goes back into the DC before the font is deleted, so the font is never
    // deleted while selected.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return size.cx;
}

// A plan with no owner or parent whose canvas font matches line_width; it is freed when the
// fixture goes.
struct FontPlan {
    FontPlan()
    {
        plan = vcl::New<TPlan>(nullptr);
        plan->Canvas()->Font()->SetName(L"Tahoma");
        plan->Canvas()->Font()->SetHeight(-13);
    }
    ~FontPlan() { plan->Free(); }
    TPlan* plan;
};

// A value name of this process, removed again at the end of the test.
struct OwnValue {
    // The process ID keeps test processes that run at once from sharing one value.
    OwnValue() : name(L"plan-columns-test." + std::to_wstring(GetCurrentProcessId())) {}
    ~OwnValue()
    {
        HKEY key = nullptr;
        // Only the value is removed; the key stays, and nothing is done if the key cannot be
        // opened.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, layout_key, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, name.c_str());
            RegCloseKey(key);
        }
    }
    void write(DWORD type, const void* data, size_t size) const
    {
        HKEY key = nullptr;
        // The key is created when missing; the result of RegSetValueExW is not checked.
        REQUIRE(RegCreateKeyExW(HKEY_CURRENT_USER, layout_key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
                ERROR_SUCCESS);
        RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), DWORD(size));
        RegCloseKey(key);
    }
    void write_records(const std::vector<std::int32_t>& ints) const
    {
        write(REG_BINARY, ints.data(), ints.size() * 4);
    }
    std::vector<std::int32_t> read_records() const
    {
        // At most 64 numbers, 256 bytes, are read; a larger value, a failure or a type other than
        // REG_BINARY gives an empty vector, and size comes back as the bytes read, so 36 bytes
        // give 9 numbers.
        std::vector<std::int32_t> ints(64);
        DWORD size = DWORD(ints.size() * 4), type = 0;
        const LSTATUS status =
            RegGetValueW(HKEY_CURRENT_USER, layout_key, name.c_str(), RRF_RT_ANY, &type, ints.data(), &size);
        if (status != ERROR_SUCCESS || type != REG_BINARY)
            return {};
        ints.resize(size / 4);
        return ints;
    }
    std::wstring name;
};

// Plan columns captioned by their creation number, widths 10, 20, 30, ...
void add_numbered(TPlan* plan, int count)
{
    // Column k gets caption "k" and width 10 * (k + 1), so five columns are 10, 20, 30, 40 and 50
    // wide.
    for (int i = 0; i < count; ++i)
        plan->Columns()->Add(std::to_wstring(i).c_str(), 10 * (i + 1), true);
}

// The IDs in display order.
std::vector<int> order_of(TColumns* columns)
{
    std::vector<int> ids;
    for (int i = 0; i < columns->Count(); ++i)
        ids.push_back(columns->getItem(i)->ID());
    return ids;
}

} // namespace

TEST_CASE("automatic widths follow caption and mask in the plan's font; line feeds break, blanks do not")
{
    FontPlan f;
    TColumns* columns = f.plan->Columns();
    struct WidthCase {
        const wchar_t* caption;
        const wchar_t* mask;
        int fixed;
        int expected;
    };
    // An automatic width is the widest line plus 4; a mask is measured in place of the caption,
    // and an empty caption leaves just the 4.
    const WidthCase cases[] = {
        {L"Nazwa", L"", 0, line_width(L"Nazwa") + 4},
        {L"Nazwa", L"", 120, 120},
        {L"Długa nazwa kolumny", L"", 0, line_width(L"Długa nazwa kolumny") + 4},
        {L"Data\nrozpoczęcia prac", L"", 0, std::max(line_width(L"Data"), line_width(L"rozpoczęcia prac")) + 4},
        {L"Nr", L"0000000000", 0, line_width(L"0000000000") + 4},
        {L"", L"", 0, 4},
    };
    int total = 0;
    for (const WidthCase& c : cases) {
        CAPTURE(std::wstring(c.caption));
        // A zero fixed width means the caption and mask overload, whose width is measured.
        TColumn* column = c.fixed ? columns->Add(c.caption, c.fixed, true) : columns->Add(c.caption, c.mask, true);
        CHECK(column->Width() == c.expected);
        total += c.expected;
        // Every case is visible, so TotalWidth is the running sum of the expected widths.
        CHECK(columns->TotalWidth == total);
        CHECK(column->LinkedColumn == -1);
        CHECK(column->DefaultVisible);
    }
    // TextWidth breaks at line feeds and returns the widest line, without the 4; blanks stay on
    // one line.
    CHECK(f.plan->TextWidth(L"Data\nrozpoczęcia prac") ==
          std::max(line_width(L"Data"), line_width(L"rozpoczęcia prac")));
    CHECK(f.plan->TextWidth(L"a b c d e f") == line_width(L"a b c d e f"));
    // A caption change measures again; a fixed width stays.
    TColumn* first = columns->getItem(0);
    first->setCaption(L"Nazwa zadania");
    CHECK(first->Width() == line_width(L"Nazwa zadania") + 4);
    TColumn* fixed = columns->getItem(1);
    fixed->setCaption(L"Bardzo długi nagłówek kolumny");
    CHECK(fixed->Width() == 120);
}

TEST_CASE("hiding and showing move TotalWidth and the positions")
{
    // Three columns 50, 80 and 30 wide, so the last starts at 130.
    PlanFixture f(800, 400, {50, 80, 30}, 0);
    TColumns* columns = f.plan->Columns();
    TColumn* middle = columns->getItem(1);
    TColumn* last = columns->getItem(2);
    CHECK(columns->TotalWidth == 160);
    CHECK(last->Left == 130);
    middle->setVisible(false);
    // The hidden middle column drops out of the sum and the last column moves left onto 50.
    CHECK(columns->TotalWidth == 80);
    CHECK(last->Left == 50);
    middle->setVisible(true);
    CHECK(columns->TotalWidth == 160);
    CHECK(last->Left == 130);
    middle->setWidth(100);
    // A width change of a shown column moves the total and the columns after it: 50 + 100 + 30 =
    // 180, last at 150.
    CHECK(columns->TotalWidth == 180);
    CHECK(last->Left == 150);
    middle->setVisible(false);
    middle->setWidth(10); // a hidden column's width does not count
    CHECK(columns->TotalWidth == 80);
}

TEST_CASE("neighbours, first and last, sorting and the creation order")
{
    FontPlan f;
    add_numbered(f.plan, 5);
    TColumns* columns = f.plan->Columns();
    // ID 3, the 40-wide column, is hidden for the neighbour checks.
    columns->getItem(3)->setVisible(false);
    CHECK(columns->First(true) == columns->getItem(0));
    CHECK(columns->First(false) == columns->getItem(1)); // FirstSelectable 1
    CHECK(columns->Last(false) == columns->getItem(4));
    // Next and Prev pass over the hidden column, so 2 and 4 are neighbours.
    CHECK(columns->getItem(2)->Next() == columns->getItem(4));
    CHECK(columns->getItem(4)->Next() == nullptr);
    CHECK(columns->getItem(4)->Prev(false) == columns->getItem(2));
    // Prev(false) does not go back to column 0 from column 1; Prev(true) does.
    CHECK(columns->getItem(1)->Prev(false) == nullptr);
    CHECK(columns->getItem(1)->Prev(true) == columns->getItem(0));
    for (int i = 0; i < 5; ++i)
        if (i != 3)
            columns->getItem(i)->setVisible(false);
    // With every column hidden both ends are null.
    CHECK(columns->First(false) == nullptr);
    CHECK(columns->Last(true) == nullptr);
    for (int i = 0; i < 5; ++i)
        columns->getItem(i)->setVisible(true);

    // Sorting by width, widest first, reverses the IDs; the positions follow, index 1 starting
    // after the 50-wide ID 4.
    columns->Sort([](TColumn* a, TColumn* b) { return a->Width() > b->Width(); });
    CHECK(order_of(columns) == std::vector<int>{4, 3, 2, 1, 0});
    CHECK(columns->getItem(0)->Left == 0);
    CHECK(columns->getItem(1)->Left == 50);
    // Default puts the columns back in creation order; the last then starts at 10 + 20 + 30 + 40 =
    // 100.
    columns->Default();
    CHECK(order_of(columns) == std::vector<int>{0, 1, 2, 3, 4});
    CHECK(columns->getItem(4)->Left == 100);
    CHECK(columns->getId(3) == columns->getItem(3));
    // No column was ever given ID 9.
    CHECK(columns->getId(9) == nullptr);
    CHECK(columns->getPlan() == f.plan);

    // The current column never outlives its column: deleted, or replaced by a copy of the set.
    f.plan->CurrentColumn = columns->getItem(2);
    // Deleting ID 1 leaves the current column alone; it is ID 2, now at index 1.
    columns->Delete(1);
    CHECK(f.plan->CurrentColumn == columns->getItem(1));
    // This deletes ID 2, the current column itself.
    columns->Delete(1);
    CHECK(f.plan->CurrentColumn == nullptr);
    f.plan->CurrentColumn = columns->getItem(0);
    FontPlan other;
    add_numbered(other.plan, 2);
    // columns still points at the same collection afterwards, now holding the two copied columns,
    // 10 + 20 wide.
    f.plan->setColumns(other.plan->Columns());
    CHECK(f.plan->CurrentColumn == nullptr);
    CHECK(columns->Count() == 2);
    CHECK(columns->TotalWidth == 30);
}

TEST_CASE("the registry layout: records by collection ID, the stored example, every order of four and five")
{
    OwnValue value;
    SUBCASE("Save writes index, width and visibility per ID")
    {
        FontPlan f;
        add_numbered(f.plan, 4);
        TColumns* columns = f.plan->Columns();
        // Putting ID 3 at index 0 gives the order 3 0 1 2.
        columns->getId(3)->SetIndex(0); // order 3 0 1 2
        columns->getId(1)->setVisible(false);
        columns->getId(2)->setWidth(77);
        columns->Save(value.name.c_str());
        // Three numbers per ID in ID order: index, width, visibility; ID 1 is at index 2, width
        // 20, hidden, and ID 3 is at index 0, width 40.
        CHECK(value.read_records() == std::vector<std::int32_t>{1, 10, 1, 2, 20, 0, 3, 77, 1, 0, 40, 1});
    }
    SUBCASE("the stored example of three columns")
    {
        // ID 0 at index 2 with width 80, ID 1 at index 0 with width 40, ID 2 at index 1 with width
        // 60 and hidden.
        value.write_records({2, 80, 1, 0, 40, 1, 1, 60, 0});
        FontPlan f;
        add_numbered(f.plan, 3);
        CHECK(f.plan->Init(value.name.c_str()));
        TColumns* columns = f.plan->Columns();
        CHECK(order_of(columns) == std::vector<int>{1, 2, 0});
        CHECK_FALSE(columns->getId(2)->Visible());
        CHECK(columns->getId(0)->Width() == 80);
        // Hidden ID 2 does not count: 40 + 80; ID 0 starts after the 40-wide ID 1.
        CHECK(columns->TotalWidth == 120);
        CHECK(columns->getId(0)->Left == 40);
    }
    SUBCASE("every order of four and five columns comes back")
    {
        // 24 orders of four and 120 of five, each stored with widths 10, 11, ... and read back
        // into fresh columns.
        for (int count : {4, 5}) {
            std::vector<int> perm(static_cast<size_t>(count));
            std::iota(perm.begin(), perm.end(), 0);
            do {
                // perm[k] is the stored index of the column with ID k.
                std::vector<std::int32_t> ints;
                for (int k = 0; k < count; ++k)
                    ints.insert(ints.end(), {perm[size_t(k)], 10 + k, 1});
                value.write_records(ints);
                FontPlan f;
                add_numbered(f.plan, count);
                // Each column must land on its stored index whatever order the IDs are placed in.
                REQUIRE(f.plan->Init(value.name.c_str()));
                for (int k = 0; k < count; ++k) {
                    CAPTURE(k);
                    CHECK(f.plan->Columns()->getId(k)->Index() == perm[size_t(k)]);
                }
            } while (std::next_permutation(perm.begin(), perm.end()));
        }
    }
    SUBCASE("the layout name is saved when the plan goes")
    {
        {
            FontPlan f;
            add_numbered(f.plan, 3);
            // Init keeps the name even though it returns false, so the plan still saves under it.
            CHECK_FALSE(f.plan->Init(value.name.c_str())); // nothing stored yet
            // ID 0 moves to the end, giving the order 1 2 0 that is saved when f goes at the
            // closing brace.
            f.plan->Columns()->getId(0)->SetIndex(2);
        }
        CHECK(value.read_records() == std::vector<std::int32_t>{2, 10, 1, 0, 20, 1, 1, 30, 1});
    }
    SUBCASE("columns copied into another plan: record k is the column with the k-th smallest ID")
    {
        FontPlan source, copy;
        add_numbered(source.plan, 3);
        add_numbered(copy.plan, 3);
        // The copy's old IDs 0 to 2 are not reused, so the copied columns get 3, 4 and 5.
        copy.plan->setColumns(source.plan->Columns());
        CHECK(copy.plan->Columns()->getItem(0)->ID() == 3); // IDs go on after the old ones
        value.write_records({2, 80, 1, 0, 40, 1, 1, 60, 0});
        CHECK(copy.plan->Init(value.name.c_str()));
        // Record 0 goes to ID 3 (index 2), record 1 to ID 4 (index 0), record 2 to ID 5 (index 1):
        // order 4 5 3.
        CHECK(order_of(copy.plan->Columns()) == std::vector<int>{4, 5, 3});
        copy.plan->Columns()->Save(value.name.c_str());
        CHECK(value.read_records() == std::vector<std::int32_t>{2, 80, 1, 0, 40, 1, 1, 60, 0});
    }
}

TEST_CASE("values that do not fit are refused and leave the columns as they were")
{
    OwnValue value;
    struct BadCase {
        const char* what;
        std::vector<std::int32_t> ints;
        // size_t(-1) is the marker for one extra zero byte.
        size_t cut;     // bytes taken off the end (or added when negative)
        DWORD type;
    };
    const std::vector<std::int32_t> good{2, 80, 1, 0, 40, 1, 1, 60, 0};
    // The good value is 36 bytes, three records for three columns; each bad case breaks the size,
    // the type, an index, a width or the record count.
    const BadCase cases[] = {
        {"35 bytes", good, 1, REG_BINARY},
        {"37 bytes", good, size_t(-1), REG_BINARY},
        {"another type", good, 0, REG_SZ},
        {"a DWORD", {7}, 0, REG_DWORD},
        {"an index twice", {0, 80, 1, 0, 40, 1, 1, 60, 0}, 0, REG_BINARY},
        {"an index past the end", {3, 80, 1, 0, 40, 1, 1, 60, 0}, 0, REG_BINARY},
        {"a negative index", {-1, 80, 1, 0, 40, 1, 1, 60, 0}, 0, REG_BINARY},
        {"a negative width", {2, -80, 1, 0, 40, 1, 1, 60, 0}, 0, REG_BINARY},
        {"four columns' records", {0, 1, 1, 1, 1, 1, 2, 1, 1, 3, 1, 1}, 0, REG_BINARY},
    };
    for (const BadCase& c : cases) {
        CAPTURE(c.what);
        // The numbers are turned into bytes so that the size can be made odd.
        std::vector<unsigned char> bytes(reinterpret_cast<const unsigned char*>(c.ints.data()),
                                         reinterpret_cast<const unsigned char*>(c.ints.data()) + c.ints.size() * 4);
        if (c.cut == size_t(-1))
            bytes.push_back(0);
        else
            bytes.resize(bytes.size() - c.cut);
        value.write(c.type, bytes.data(), bytes.size());
        FontPlan f;
        add_numbered(f.plan, 3);
        TColumns* columns = f.plan->Columns();
        CHECK_FALSE(f.plan->Init(value.name.c_str()));
        CHECK(order_of(columns) == std::vector<int>{0, 1, 2});
        // The untouched columns are still 10, 20 and 30 wide, so the total is 60 and index 2
        // starts at 30.
        CHECK(columns->TotalWidth == 60);
        CHECK(columns->getItem(2)->Left == 30);
        // Positions and TotalWidth are still kept up to date afterwards.
        columns->getItem(0)->setWidth(15);
        // 15 + 20 + 30 = 65, and index 2 now starts at 35.
        CHECK(columns->TotalWidth == 65);
        CHECK(columns->getItem(2)->Left == 35);
        // The layout name is kept even so: the plan saves over the bad value when it goes.
        CHECK(f.plan->LayoutName() == value.name.c_str());
    }
    SUBCASE("a value the registry refuses to store is neither reported nor half written")
    {
        FontPlan f;
        add_numbered(f.plan, 3);
        const std::wstring tooLong(20000, L'x'); // value names end at 16383 characters
        // The name is too long for the registry; Save must neither throw nor leave a value that
        // Load could read.
        CHECK_NOTHROW(f.plan->Columns()->Save(tooLong.c_str()));
        CHECK_FALSE(f.plan->Columns()->Load(tooLong.c_str()));
        CHECK(order_of(f.plan->Columns()) == std::vector<int>{0, 1, 2});
    }
    SUBCASE("a missing value")
    {
        FontPlan f;
        add_numbered(f.plan, 3);
        // A name no test writes, so the value is absent.
        CHECK_FALSE(f.plan->Columns()->Load(L"plan-columns-test.never-written"));
        CHECK(order_of(f.plan->Columns()) == std::vector<int>{0, 1, 2});
    }
}
