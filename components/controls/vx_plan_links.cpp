/*
 * TLink keeps two ends resolved against the plan's rows, picks its colour from its state and
 * repaints the area it spans. TLinks owns the links and deletes them on Clear and in its
 * destructor. It resolves each end's row and work when a link is added, and it clears the plan's
 * SelectedLink when the selection or the contents change. TLinkButtons pairs button rectangles
 * with links for hit tests.
 */
#include "vx_plan_links.h"

#include "cmpt_common.h"
#include "vcl/ImgList.h"
#include "vx_plan.h"

#include <algorithm>

namespace VX {

// ---- TLink

TLink::TLink(Smp_Node_Ex* fromNode, Smp_Node_Ex* toNode)
{
    From.Node = fromNode;
    To.Node = toNode;
}

vcl::TColor TLink::getColor() const
{
    // Critical wins over Selected, and Selected over Highlighted. A selected link without a plan
    // keeps its own Color.
    if (Critical)
        return 0x0000FF;
    if (Selected)
        return Plan ? OffsetColor(Plan->Colors()->FocusGradientMid(), -10) : Color;
    if (Highlighted)
        return 0x1E2DFF;
    return Color;
}

void TLink::setSelected(bool selected)
{
    // An unchanged state causes no repaint.
    if (selected == Selected)
        return;
    Selected = selected;
    Invalidate();
}

void TLink::Invalidate() const
{
    if (!Plan || From.Row == -1 || To.Row == -1)
        return;
    // The area spans from the top of the From end's row to the bottom of the To end's row.
    const vcl::TPoint p1(Plan->DayToPixel(From.Day), Plan->RowToPixel(From.Row));
    const vcl::TPoint p2(Plan->DayToPixel(To.Day), Plan->RowToPixel(To.Row) + Plan->Rows.Height);
    Plan->InvalidateRect(p1, p2);
}

vcl::TRect TLink::GetButtonRect(bool atFrom) const
{
    if (!Plan)
        return vcl::TRect();
    int width = 0, height = 0;
    if (Plan->Images()) {
        width = Plan->Images()->Width();
        height = Plan->Images()->Height();
    }
    const TLinkPoint& end = atFrom ? From : To;
    int x = Plan->DayToPixel(end.Day);
    int y = Plan->RowToPixel(end.Row);
    // A stop end puts the button 4 px right of its day, and a start end puts it width + 6 px left
    // of it. The vertical offset is either 4 px below the row top or half the image height plus 8.
    // It is picked from the day order of the two ends, and for a start end also from the lag.
    if (end.Type == ltStop) {
        x += 4;
        y += To.Day < From.Day ? height / 2 + 8 : 4;
    } else {
        x -= width + 6;
        y += From.Day >= To.Day && To.Day - From.Day == Lag ? 4 : height / 2 + 8;
    }
    return vcl::TRect(x, y, x + width, y + height);
}

// ---- TLinks

TLinks::~TLinks()
{
    for (TLink* link : links_)
        delete link;
}

TLink* TLinks::Add(TLink* link)
{
    links_.push_back(link);
    link->Plan = plan_;
    for (TLinkPoint* end : {&link->From, &link->To}) {
        end->Row = plan_->Rows.GetRow(end->Node);
        // A node that is not among the rows gives a negative row, which leaves Work null and makes
        // Invalidate do nothing.
        if (end->Row >= 0)
            end->Work = plan_->Rows.Rows[size_t(end->Row)]->GetWork(*end);
    }
    return link;
}

void TLinks::SelectLinks(TWork* work)
{
    for (TLink* link : links_)
        link->setSelected(work && (link->From.Work == work || link->To.Work == work));
    plan_->SelectedLink = nullptr;
}

void TLinks::Clear()
{
    for (TLink* link : links_)
        delete link;
    links_.clear();
    plan_->SelectedLink = nullptr;
}

// ---- TLinkButtons

TLink* TLinkButtons::GetLinkFromCursor(int x, int y) const
{
    for (const TLinkButton& button : buttons_)
        if (x >= button.Rect.Left && x < button.Rect.Right && y >= button.Rect.Top && y < button.Rect.Bottom)
            return button.Link;
    return nullptr;
}

} // namespace VX
