// The tree rows: the shared sign bitmap pixel by pixel, the text offset and the sign's hit test,
// and the connector lines and signs of every row of a small tree as recorded in an enhanced
// metafile (the segments' end points and the pen they were drawn with, not the dots).
#include "cmpt_common.h"

#include "drawing_test_support.h"
#include "smp_tree.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using drawing_test::make_bitmap;
using drawing_test::pixel;

TEST_CASE("the tree-sign bitmap: a plus (collapsed) and a minus (expanded) in light gray frames")
{
    // L light gray frame, G gray sign, . white.
    const char* const expected[9] = {
        "LLLLLLLLLLLLLLLLLL",
        "L.......LL.......L",
        "L...G...LL.......L",
        "L...G...LL.......L",
        "L.GGGGG.LL.GGGGG.L",
        "L...G...LL.......L",
        "L...G...LL.......L",
        "L.......LL.......L",
        "LLLLLLLLLLLLLLLLLL",
    };
    // Maps the picture's letters to RGB values for comparison.
    auto colour = [](char c) { return c == 'L' ? 0xC0C0C0u : c == 'G' ? 0x808080u : 0xFFFFFFu; };
    REQUIRE(Static::bitmap);
    // 18 wide: two 9 x 9 halves side by side, the plus on the left and the minus on the right.
    REQUIRE(Static::bitmap->Width() == 18);
    REQUIRE(Static::bitmap->Height() == 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 18; ++x) {
            CAPTURE(x);
            CAPTURE(y);
            // The shared bitmap is compared pixel by pixel with the picture above.
            CHECK(pixel(*Static::bitmap, x, y) == colour(expected[y][x]));
        }

    // DrawTreeSign copies one 9 x 9 half to the rectangle's top-left corner, nothing more.
    for (bool expanded : {false, true}) {
        CAPTURE(expanded);
        auto target = make_bitmap(14, 13, 0x5A5A5A);
        // The rectangle is only 2 x 2, yet a full 9 x 9 half is copied; only its top-left corner
        // is used.
        Static::DrawTreeSign(target->Canvas()->Handle(), vcl::TRect(3, 2, 5, 4), expanded);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 14; ++x) {
                CAPTURE(x);
                CAPTURE(y);
                bool inside = x >= 3 && x < 12 && y >= 2 && y < 11;
                // Expanded reads from column 9 onwards, the minus half; collapsed reads from
                // column 0, the plus half.
                unsigned want = inside ? colour(expected[y - 2][x - 3 + (expanded ? 9 : 0)]) : 0x5A5A5Au;
                CHECK(pixel(*target, x, y) == want);
            }
    }
}

TEST_CASE("the shared pens: dotted geometric pens in their colours, a solid gray one, stock black")
{
    struct PenCase {
        HPEN pen;
        COLORREF color;
    };
    // The three dotted pens are created with ExtCreatePen, so GetObjectW reports them as an
    // EXTLOGPEN.
    for (const PenCase& c : {PenCase{Static::dotted_pen, 0xC0C0C0}, PenCase{Static::gray_dot_pen, 0x808080},
                             PenCase{Static::yellow_dot_pen, 0x38A4F4}}) {
        CAPTURE(c.color);
        EXTLOGPEN pen{};
        // At least up to elpNumEntries means every fixed field checked below was filled in.
        REQUIRE(GetObjectW(c.pen, sizeof pen, &pen) >= int(offsetof(EXTLOGPEN, elpNumEntries)));
        CHECK((pen.elpPenStyle & PS_TYPE_MASK) == PS_GEOMETRIC);
        CHECK((pen.elpPenStyle & PS_STYLE_MASK) == PS_DOT);
        CHECK(pen.elpWidth == 1);
        CHECK(pen.elpBrushStyle == BS_SOLID);
        CHECK(pen.elpColor == c.color);
    }
    LOGPEN gray{};
    // gray_pen is an ordinary pen, so GetObjectW fills a LOGPEN of exactly that size.
    REQUIRE(GetObjectW(Static::gray_pen, sizeof gray, &gray) == int(sizeof gray));
    CHECK(gray.lopnStyle == PS_SOLID);
    CHECK(gray.lopnColor == 0x808080);
    // The handles themselves are compared, so these are the stock objects, not copies.
    CHECK(Static::black_pen == GetStockObject(BLACK_PEN));
    CHECK(Static::brush == GetStockObject(WHITE_BRUSH));
}

namespace {

// A tree of this shape, every node with children expanded:
//   A
//     B
//       C
//         G
//       D
//     E
//   F
struct SmallTree {
    // Declared first so that it exists before the member initialisers below call add_root. Members
    // initialise in declaration order, so B's children are C then D.
    Smp_Tree tree;
    Smp_Node* a = tree.add_root(new Smp_Node);
    Smp_Node* b = a->add_last_child(new Smp_Node);
    Smp_Node* c = b->add_last_child(new Smp_Node);
    Smp_Node* g = c->add_last_child(new Smp_Node);
    Smp_Node* d = b->add_last_child(new Smp_Node);
    Smp_Node* e = a->add_last_child(new Smp_Node);
    Smp_Node* f = tree.add_root(new Smp_Node);

    SmallTree()
    {
        // Only A, B and C have children. D, E, F and G are leaves.
        for (Smp_Node* n : {a, b, c})
            n->set_expanded(true);
    }
};

} // namespace

TEST_CASE("GetNodeOffset and IsTreeClicked")
{
    SmallTree t;
    // Has a child but is flagged childless, so it must be offset like a leaf.
    Smp_Node childless;
    childless.add_last_child(new Smp_Node);
    childless.set_childless(true);
    struct Case {
        const char* name;
        const Smp_Node* node;
        int base;
        int plain;
        int withSign;
    };
    // In this table a leaf at the base level gets 0. Every other row gets (level − base + 1) × 10,
    // plus 6 with the sign: G at level 3 gives 40 and 46.
    const Case cases[] = {
        {"leaf at the base level", t.f, 0, 0, 0},
        {"childless-flagged at the base level", &childless, 0, 0, 0},
        {"with children at the base level", t.a, 0, 10, 16},
        {"with children one level down", t.b, 0, 20, 26},
        {"leaf three levels down", t.g, 0, 40, 46},
        {"leaf at a deeper base level", t.e, 1, 0, 0},
        {"with children at a deeper base level", t.c, 1, 20, 26},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(GetNodeOffset(c.node, c.base, false) == c.plain);
        CHECK(GetNodeOffset(c.node, c.base, true) == c.withSign);
        // The sign is hit strictly between offset - 18 and the offset.
        const int d = c.withSign;
        CHECK_FALSE(IsTreeClicked(c.node, c.base, d - 18));
        CHECK(IsTreeClicked(c.node, c.base, d - 17));
        CHECK(IsTreeClicked(c.node, c.base, d - 1));
        CHECK_FALSE(IsTreeClicked(c.node, c.base, d));
    }
}

namespace {

struct Segment {
    int x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};

struct Blit {
    // Destination origin and size, plus the source origin. The source x selects which half of the
    // sign bitmap was copied.
    int x, y, width, height, sourceX, sourceY;
    bool operator==(const Blit&) const = default;
};

struct Recorded {
    std::vector<Segment> segments;
    std::vector<Blit> blits;
    std::vector<COLORREF> penColors; // of every pen created and selected, in order
    int penSelections = 0;           // SelectObject of a pen (created or stock)
};

struct Enumeration {
    Recorded* out = nullptr;
    // A LineTo record holds only its end point, so the start is the position left by the previous
    // MoveTo or LineTo.
    POINT at{};
    // Filled by the pen-creation records, so that later SelectObject records can be matched to a
    // colour.
    std::vector<std::pair<DWORD, COLORREF>> pens; // object index -> colour
};

// Rebuilds segments, sign copies and pen use from the records, in the order they were recorded.
int CALLBACK record_tree(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    auto* s = reinterpret_cast<Enumeration*>(data);
    switch (record->iType) {
    case EMR_MOVETOEX: {
        auto* r = reinterpret_cast<const EMRMOVETOEX*>(record);
        s->at = POINT{r->ptl.x, r->ptl.y};
        break;
    }
    // Records a segment from the current position and then moves there, just as LineTo moves the
    // DC's position.
    case EMR_LINETO: {
        auto* r = reinterpret_cast<const EMRLINETO*>(record);
        s->out->segments.push_back({int(s->at.x), int(s->at.y), int(r->ptl.x), int(r->ptl.y)});
        s->at = POINT{r->ptl.x, r->ptl.y};
        break;
    }
    case EMR_BITBLT: {
        auto* r = reinterpret_cast<const EMRBITBLT*>(record);
        // Keeps only the destination, size and source origin; the source DC and the raster
        // operation are not checked.
        s->out->blits.push_back({int(r->xDest), int(r->yDest), int(r->cxDest), int(r->cyDest), int(r->xSrc), int(r->ySrc)});
        break;
    }
    case EMR_EXTCREATEPEN: {
        auto* r = reinterpret_cast<const EMREXTCREATEPEN*>(record);
        // ihPen is the handle-table index that later SelectObject records refer to.
        s->pens.push_back({r->ihPen, r->elp.elpColor});
        break;
    }
    case EMR_CREATEPEN: {
        auto* r = reinterpret_cast<const EMRCREATEPEN*>(record);
        s->pens.push_back({r->ihPen, r->lopn.lopnColor});
        break;
    }
    case EMR_SELECTOBJECT: {
        DWORD object = reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject;
        // Stock objects carry the ENHMETA_STOCK_OBJECT bit. Selecting a stock pen counts as a pen
        // selection but adds no colour.
        if (object == (ENHMETA_STOCK_OBJECT | BLACK_PEN) || object == (ENHMETA_STOCK_OBJECT | WHITE_PEN) ||
            object == (ENHMETA_STOCK_OBJECT | NULL_PEN))
            ++s->out->penSelections;
        for (const auto& [index, color] : s->pens)
            if (index == object) {
                ++s->out->penSelections;
                s->out->penColors.push_back(color);
            }
        break;
    }
    }
    return 1;
}

// A 100 x 20 cell at (5, 40). Connector columns for levels 0, 1 and 2 fall at x 12, 22 and 32,
// which is cell.Left plus 7 plus 10 per level.
constexpr vcl::TRect cell(5, 40, 105, 60);
// Used to place the text's middle, as yc = top + textOffset + h / 2.
constexpr int textOffset = 3;

struct Drawing {
    Recorded recorded;
    int textHeight = 0;
    bool penKept = false; // the DC's pen after the call is the one it had before
};

Drawing record_row(const Smp_Node* node, const Smp_Node* next, const Smp_Node* top, bool hideTopLines, bool darkLines)
{
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    REQUIRE(dc);
    Drawing drawing;
    // The font stays selected during the call, and the measured height is what the tests use to
    // place yc.
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, L"Wy", 2, &size);
    drawing.textHeight = size.cy;
    // A handle comparison, so restoring the very same pen object is required.
    HGDIOBJ before = GetCurrentObject(dc, OBJ_PEN);
    DrawTreeStructure(dc, cell, node, next, top, hideTopLines, textOffset, darkLines);
    drawing.penKept = GetCurrentObject(dc, OBJ_PEN) == before;
    HENHMETAFILE meta = CloseEnhMetaFile(dc);
    REQUIRE(meta);
    Enumeration enumeration;
    enumeration.out = &drawing.recorded;
    EnumEnhMetaFile(nullptr, meta, record_tree, &enumeration, nullptr);
    DeleteEnhMetaFile(meta);
    return drawing;
}

// Makes the recorded segments readable in a failure message.
std::string describe(const std::vector<Segment>& segments)
{
    std::string text;
    for (const Segment& s : segments)
        text += "(" + std::to_string(s.x1) + "," + std::to_string(s.y1) + ")-(" + std::to_string(s.x2) + "," +
                std::to_string(s.y2) + ") ";
    return text;
}

} // namespace

TEST_CASE("DrawTreeStructure: connector lines and signs of every row")
{
    SmallTree t;
    // Positions relative to the cell: yc is the text's middle, y = yc + 2 the connectors' row.
    const int top = cell.Top, bottom = cell.Bottom;
    // The height comes from one row; it depends only on the font, not the node.
    const int h = record_row(t.f, nullptr, t.a, false, false).textHeight;
    REQUIRE(h > 0);
    const int yc = top + textOffset + h / 2, y = yc + 2;
    struct Row {
        const char* name;
        const Smp_Node* node;
        const Smp_Node* next;
        int signX;     // the sign's left edge, or -1 for none
        bool expanded; // which sign
        std::vector<Segment> lines;
    };
    // A full-height line through the whole cell, drawn for an ancestor that still has a sibling
    // below.
    auto whole = [&](int x) { return Segment{x, top, x, bottom}; };
    // Runs from the connector row up to top − 1. LineTo leaves out its end point, so rows top to y
    // are inked.
    auto half = [&](int x) { return Segment{x, y, x, top - 1}; };
    // Signs sit at column − 4 (8, 18, 28), centring the 9-pixel sign on its column. A leaf's line
    // starts at cell.Left plus its GetNodeOffset with sign: 5 + 46 = 51 for G.
    const Row rows[] = {
        {"A: root with children", t.a, t.b, 8, true, {{22, y, 16, y}, {12, yc + 7, 12, bottom}}},
        {"B: first child with children", t.b, t.c, 18, true,
         {{32, y, 26, y}, {16, y, 12, y}, whole(12), {22, yc + 7, 22, bottom}}},
        {"C: first grandchild with a child", t.c, t.g, 28, true,
         {{42, y, 36, y}, {26, y, 22, y}, whole(22), {32, yc + 7, 32, bottom}, whole(12)}},
        {"G: only child, two ancestors with siblings to come", t.g, t.d, -1, false,
         {{51, y, 32, y}, half(32), whole(22), whole(12)}},
        {"D: last leaf of B", t.d, t.e, -1, false, {{41, y, 22, y}, half(22), whole(12)}},
        {"E: last leaf of A", t.e, t.f, -1, false, {{31, y, 12, y}, half(12)}},
        {"F: leaf at the base level", t.f, nullptr, -1, false, {}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        for (bool darkLines : {false, true}) {
            CAPTURE(darkLines);
            // Keeps the hideTopLines == false result, so the second pass can be compared against
            // it.
            Recorded first;
            for (bool hideTopLines : {false, true}) {
                CAPTURE(hideTopLines);
                Drawing drawing = record_row(row.node, row.next, t.a, hideTopLines, darkLines);
                const Recorded& r = drawing.recorded;
                CAPTURE(describe(r.segments));
                // The order matters too: the node's own lines come first, then the ancestors'
                // columns from the innermost outwards.
                CHECK(r.segments == row.lines);
                if (row.signX < 0)
                    CHECK(r.blits.empty());
                else
                    CHECK(r.blits == std::vector<Blit>{{row.signX, yc - 2, 9, 9, row.expanded ? 9 : 0, 0}});
                CHECK(drawing.penKept);
                if (row.lines.empty()) {
                    // No line, no pen selected.
                    CHECK(r.penSelections == 0);
                } else {
                    // One dotted pen selected for all the lines, then the previous pen back.
                    CHECK(r.penSelections == 2);
                    // Only one pen is created; it is gray with darkLines and light gray otherwise.
                    CHECK(r.penColors == std::vector<COLORREF>{darkLines ? 0x808080u : 0xC0C0C0u});
                }
                // hideTopLines changes nothing.
                if (hideTopLines) {
                    CHECK(r.segments == first.segments);
                    CHECK(r.blits == first.blits);
                } else {
                    first = r;
                }
            }
        }
    }
}

TEST_CASE("DrawTreeStructure: collapsed, childless and last-row cases")
{
    SmallTree t;
    const int top = cell.Top, bottom = cell.Bottom;
    const int h = record_row(t.f, nullptr, t.a, false, false).textHeight;
    const int yc = top + textOffset + h / 2, y = yc + 2;

    // Each subcase reruns from the top with a fresh SmallTree, so collapsing B or flagging C does
    // not carry over into the others.
    SUBCASE("a collapsed node: the plus sign and no line down to its children")
    {
        t.b->set_expanded(false);
        Drawing drawing = record_row(t.b, t.e, t.a, false, false);
        // Source x 0 is the plus half.
        CHECK(drawing.recorded.blits == std::vector<Blit>{{18, yc - 2, 9, 9, 0, 0}});
        CHECK(drawing.recorded.segments == std::vector<Segment>{{32, y, 26, y}, {16, y, 12, y}, {12, top, 12, bottom}});
    }
    SUBCASE("an expanded node whose next row is not its child: no line down")
    {
        // D follows C but is not C's child, so no line runs down from C's sign.
        Drawing drawing = record_row(t.c, t.d, t.a, false, false);
        CHECK(drawing.recorded.segments ==
              std::vector<Segment>{{42, y, 36, y}, {26, y, 22, y}, {22, top, 22, bottom}, {12, top, 12, bottom}});
    }
    SUBCASE("a node flagged childless is drawn as a leaf")
    {
        t.c->set_childless(true);
        // A childless C gets a leaf's line from x 41, like D, and no sign.
        Drawing drawing = record_row(t.c, t.d, t.a, false, false);
        CHECK(drawing.recorded.blits.empty());
        CHECK(drawing.recorded.segments == std::vector<Segment>{{41, y, 22, y}, {22, top, 22, bottom}, {12, top, 12, bottom}});
    }
    SUBCASE("a leaf with siblings to come but no row below: half line")
    {
        t.c->set_childless(true);
        // With no next row, C's column ends at the connector row, even though D is still to come.
        Drawing drawing = record_row(t.c, nullptr, t.a, false, false);
        CHECK(drawing.recorded.segments == std::vector<Segment>{{41, y, 22, y}, {22, y, 22, top - 1}, {12, top, 12, bottom}});
    }
    SUBCASE("a deeper base level: the levels above it get no lines")
    {
        // With B as the top row, C is one level down: its connector column is the cell's first.
        Drawing drawing = record_row(t.c, t.g, t.b, false, false);
        // Source x 9, because C is still expanded. Its sign moves one column left to x 18.
        CHECK(drawing.recorded.blits == std::vector<Blit>{{18, yc - 2, 9, 9, 9, 0}});
        CHECK(drawing.recorded.segments ==
              std::vector<Segment>{{32, y, 26, y}, {16, y, 12, y}, {12, top, 12, bottom}, {22, yc + 7, 22, bottom}});
    }
    SUBCASE("no node: nothing drawn")
    {
        // A null node draws nothing and selects no pen.
        Drawing drawing = record_row(nullptr, t.a, t.a, false, false);
        CHECK(drawing.recorded.segments.empty());
        CHECK(drawing.recorded.blits.empty());
        CHECK(drawing.recorded.penSelections == 0);
    }
}

TEST_CASE("DrawTreeStructure on a bitmap: the sign's pixels and a dotted connector")
{
    SmallTree t;
    // A white background, so both the gray dots and the sign's pixels stand out from it.
    auto bitmap = make_bitmap(110, 70, 0xFFFFFF);
    HDC dc = bitmap->Canvas()->Handle();
    SIZE size{};
    // Measured with the bitmap DC's own font, which is also in the DC during the call.
    GetTextExtentPoint32W(dc, L"Wy", 2, &size);
    const int yc = cell.Top + textOffset + size.cy / 2;
    // B is expanded and darkLines is set, so the minus half and gray dots are expected.
    DrawTreeStructure(dc, cell, t.b, t.c, t.a, false, textOffset, true);
    for (int dy = 0; dy < 9; ++dy)
        for (int dx = 0; dx < 9; ++dx) {
            CAPTURE(dx);
            CAPTURE(dy);
            // The minus half starts at column 9 of the shared bitmap.
            CHECK(pixel(*bitmap, 18 + dx, yc - 2 + dy) == pixel(*Static::bitmap, 9 + dx, dy));
        }
    // The vertical line at x 12 over the cell: dots of the dark pen, never a solid run.
    int gray = 0;
    for (int yy = cell.Top; yy < cell.Bottom; ++yy) {
        unsigned p = pixel(*bitmap, 12, yy);
        CHECK((p == 0x808080u || p == 0xFFFFFFu));
        gray += p == 0x808080u;
    }
    // Dots fall on about every other row, so at least half the 20 rows minus one are gray, but
    // never all of them.
    CHECK(gray >= (cell.Bottom - cell.Top) / 2 - 1);
    CHECK(gray < cell.Bottom - cell.Top);
    // The line stops at the cell's edges: nothing is drawn just above or just below it.
    CHECK(pixel(*bitmap, 12, cell.Top - 1) == 0xFFFFFF);
    CHECK(pixel(*bitmap, 12, cell.Bottom) == 0xFFFFFF);
}
