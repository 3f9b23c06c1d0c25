/*
 * Draws the dotted connectors and expand signs of one tree row, and computes where its text starts
 * and where its sign can be clicked. Offsets follow the node's level relative to a base level. A
 * node shows a sign only when it has a first child and is not flagged childless. DrawTreeStructure
 * finds the row's centre from the font height, draws the node's own elbow or sign, then walks up
 * the ancestors to draw their continuing vertical lines. All of this goes through TreeLines, which
 * restores the previous pen when it is destroyed.
 */
#include "cmpt_common.h"

#include "smp_tree.h"

namespace {

bool shows_children(const Smp_Node* node) { return node->first_child && !(node->flags & SMP_CHILDLESS); }

bool is_last_child(const Smp_Node* node) { return node->parent && node->parent->last_child == node; }

// The connectors are drawn with MoveToEx/LineTo (end point excluded) in a dotted pen that is
// selected at the first line only, so a row without connectors leaves the DC's pen alone.
class TreeLines {
public:
    TreeLines(HDC dc, HPEN pen) : dc_(dc), pen_(pen) {}
    ~TreeLines()
    {
        if (previous_)
            SelectObject(dc_, previous_);
    }
    TreeLines(const TreeLines&) = delete;
    TreeLines& operator=(const TreeLines&) = delete;

    void line(int x1, int y1, int x2, int y2)
    {
        if (!previous_)
            previous_ = SelectObject(dc_, pen_);
        MoveToEx(dc_, x1, y1, nullptr);
        LineTo(dc_, x2, y2);
    }

private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ previous_ = nullptr;
};

} // namespace

int GetNodeOffset(const Smp_Node* node, int baseLevel, bool withSign)
{
    if (node->level == baseLevel && !shows_children(node))
        return 0;
    // Example: a node two levels below the base, drawn with its sign, gives (2 + 1) * 10 + 6 = 36.
    return (node->level - baseLevel + 1) * 10 + (withSign ? 6 : 0);
}

bool IsTreeClicked(const Smp_Node* node, int baseLevel, int x)
{
    int d = GetNodeOffset(node, baseLevel, true);
    // Example: a node one level below the base gives d = 2 * 10 + 6 = 26, so any x from 9 to 25
    // counts as a hit on the sign.
    return d - 18 < x && x < d;
}

void DrawTreeStructure(HDC dc, vcl::TRect rect, const Smp_Node* node, const Smp_Node* next, const Smp_Node* top,
                       bool hideTopLines, int textOffset, bool darkLines)
{
    (void)hideTopLines;
    if (!node || !top)
        return;
    const int base = top->level;
    const int depth = node->level - base;
    const int f = GetNodeOffset(node, base, false);
    const int xe = rect.Left + f + 8;
    SIZE text{};
    GetTextExtentPoint32W(dc, L"Wy", 2, &text);
    // yc is the middle of the text line. The horizontal connectors run two pixels below it, at y.
    const int yc = rect.Top + textOffset + text.cy / 2;
    const int y = yc + 2;
    TreeLines lines(dc, darkLines ? Static::gray_dot_pen : Static::dotted_pen);

    if (!shows_children(node)) {
        if (depth > 0) {
            const int x = xe - 21;
            lines.line(xe - 2, y, x, y);
            // A node without a parent keeps the full-height vertical line. Otherwise the line
            // continues below only when the node is not the last child and the next row is a
            // sibling.
            const bool continues = !node->parent || (!is_last_child(node) && next && next->parent == node->parent);
            if (continues)
                lines.line(x, rect.Top, x, rect.Bottom);
            else
                lines.line(x, y, x, rect.Top - 1);
        }
    } else {
        const vcl::TRect sign(rect.Left + f - 7, yc - 2, rect.Left + f + 2, yc + 7);
        Static::DrawTreeSign(dc, sign, node->get_expanded());
        lines.line(xe - 1, y, sign.Right - 1, y);
        if (node->parent && depth > 0) {
            const int x = sign.Left - 6;
            lines.line(sign.Left - 2, y, x, y);
            if (is_last_child(node))
                lines.line(x, y, x, rect.Top - 1);
            else
                lines.line(x, rect.Top, x, rect.Bottom);
        }
        // The line down to the row's bottom edge is drawn only when the row below is this node's
        // own child.
        if (next && node->get_expanded() && next->parent == node)
            lines.line(sign.Left + 4, sign.Bottom, sign.Left + 4, rect.Bottom);
    }

    // The vertical lines of the ancestors that have siblings still to come below this row.
    int dx = -31;
    for (const Smp_Node* q = node->parent; q && q->parent && q->parent->level >= base; q = q->parent, dx -= 10)
        if (!is_last_child(q))
            lines.line(xe + dx, rect.Top, xe + dx, rect.Bottom);
}
