// Alignment, anchors and size constraints: where a parent puts its children when its client area
// changes, and the sizes a control may take.
#include "vcl/Controls.h"

#include "vcl/ControlsInternal.h"

#include <algorithm>

namespace vcl {

using namespace detail;

// Lays out a parent's children and limits the sizes a control may take. Realign waits while
// alignment is disabled or the parent is loading; otherwise it passes the client rect, after
// AdjustClientRect, to AlignControls. AlignControls first moves anchored children, using edge
// distances that UpdateAnchorRules recorded against the parent's size. It then docks aligned
// children edge by edge, shrinking the rectangle that is left. While the pass runs,
// csAlignmentNeeded is set on the parent, so anchor distances are not re-measured from positions
// the pass is changing.
void TControl::SetAlign(TAlign align)
{
    if (align == align_)
        return;
    align_ = align;
    // A docked control gets left/top anchors. alNone and alCustom keep the anchors already set.
    if (align != alNone && align != alCustom)
        anchors_ = TAnchors{akLeft, akTop};
    RequestAlign();
}

void TControl::SetAnchors(TAnchors anchors)
{
    anchors_ = anchors;
    // Re-measures edge distances from the current position, so the new anchors apply from here.
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules()
{
    // Skipped during an alignment pass, so bounds set by the layout do not replace the distances
    // measured before it.
    if (!parent_ || (parent_->controlState_.Contains(csAlignmentNeeded)))
        return;
    // Uses the client area once the parent has a window, and its outer size before that.
    const TPoint size = parent_->HandleAllocated() ? TPoint(parent_->ClientRect().Width(), parent_->ClientRect().Height())
                                                   : TPoint(parent_->Width(), parent_->Height());
    anchorParentSize_ = size;
    // Right and Bottom are the gaps to the parent's far edges. Example: parent 300 wide, left 20,
    // width 100, so Right is 180.
    anchorRules_ = TRect(left_, top_, size.X - (left_ + width_), size.Y - (top_ + height_));
}

TRect TControl::AnchoredBounds(int parentWidth, int parentHeight) const
{
    TRect bounds = BoundsRect();
    // If the recorded parent width is negative, the bounds are returned unchanged.
    if (anchorParentSize_.X < 0)
        return bounds;
    if (anchors_.Contains(akRight)) {
        // With both side anchors the control stretches: a rule of 180 in a parent grown to 400
        // gives Right 220. With only akRight it shifts instead: Right 120 moves by 400-180-120 =
        // 100 and keeps its width.
        if (anchors_.Contains(akLeft))
            bounds.Right = parentWidth - anchorRules_.Right;
        else
            bounds.Offset(parentWidth - anchorRules_.Right - bounds.Right, 0);
    }
    if (anchors_.Contains(akBottom)) {
        if (anchors_.Contains(akTop))
            bounds.Bottom = parentHeight - anchorRules_.Bottom;
        else
            bounds.Offset(0, parentHeight - anchorRules_.Bottom - bounds.Bottom);
    }
    return bounds;
}

void TControl::RequestAlign()
{
    // Only an aligned control changes the parent's layout.
    if (parent_ && align_ != alNone)
        parent_->Realign();
}

void TWinControl::EnableAlign()
{
    // Nested disables are counted. The counter is clamped to 0 so an extra enable cannot drive it
    // negative. A realign requested in the meantime runs once at the end.
    if (--alignDisabled_ <= 0) {
        alignDisabled_ = 0;
        if (realignPending_)
            Realign();
    }
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    fixUpTabOrders();
    // Runs a realign that was requested while loading, after the tab orders are fixed.
    if (realignPending_)
        Realign();
}

void TWinControl::Realign()
{
    if (alignDisabled_ > 0 || ComponentState().Contains(csLoading)) {
        realignPending_ = true;
        return;
    }
    realignPending_ = false;
    TRect rect = handle_ ? ClientRect() : TRect(0, 0, width_, height_);
    // AdjustClientRect may shrink the area given to docked children.
    AdjustClientRect(rect);
    AlignControls(nullptr, rect);
}

void TWinControl::AlignControls(TControl*, TRect& rect)
{
    controlState_ << csAlignmentNeeded;
    // Anchors hold their distances to the edges of the whole client area (UpdateAnchorRules
    // measured them there), not to the part that AdjustClientRect leaves for aligned children.
    const TRect client = handle_ ? ClientRect() : TRect(0, 0, width_, height_);
    const int parentWidth = client.Width(), parentHeight = client.Height();
    for (TControl* child : std::vector<TControl*>(controls_)) {
        if (child->Align() != alNone || !child->Visible())
            continue;
        // Left/top anchors keep the control where it already is.
        if (child->Anchors() == TAnchors{akLeft, akTop})
            continue;
        const TRect bounds = child->AnchoredBounds(parentWidth, parentHeight);
        child->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    }
    // Top and bottom children take the full width first. Left and right children share the height
    // that remains, and alClient children get whatever is left.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> aligned;
        for (TControl* child : controls_)
            if (child->Align() == align && child->Visible())
                aligned.push_back(child);
        // Controls of one alignment keep their order along the edge they stick to.
        std::stable_sort(aligned.begin(), aligned.end(), [align](TControl* a, TControl* b) {
            switch (align) {
            case alTop: return a->Top() < b->Top();
            // Sorts by bottom edge, descending, so the lowest control is placed first against the
            // bottom.
            case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft: return a->Left() < b->Left();
            case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
            default: return false;
            }
        });
        // Example: rect 0,0,300,200 with two alTop children 30 high places them at 0 and 30, and
        // rect.Top ends at 60.
        for (TControl* child : aligned) {
            TRect bounds = child->BoundsRect();
            switch (align) {
            case alTop:
                bounds = Bounds(rect.Left, rect.Top, rect.Width(), child->Height());
                rect.Top += child->Height();
                break;
            case alBottom:
                bounds = Bounds(rect.Left, rect.Bottom - child->Height(), rect.Width(), child->Height());
                rect.Bottom -= child->Height();
                break;
            case alLeft:
                bounds = Bounds(rect.Left, rect.Top, child->Width(), rect.Height());
                rect.Left += child->Width();
                break;
            case alRight:
                bounds = Bounds(rect.Right - child->Width(), rect.Top, child->Width(), rect.Height());
                rect.Right -= child->Width();
                break;
            default:
                bounds = rect;
                break;
            }
            // Clamped to zero when docked children use up more than the remaining space.
            child->SetBounds(bounds.Left, bounds.Top, std::max(bounds.Width(), 0), std::max(bounds.Height(), 0));
        }
    }
    // Cleared so anchor distances are measured again.
    controlState_ >> csAlignmentNeeded;
}

void TSizeConstraints::change(int& field, int value)
{
    // An equal value is neither stored nor reported, so OnChange fires only on a real change.
    if (field == value)
        return;
    field = value;
    if (OnChange)
        OnChange(this);
}

void TSizeConstraints::Apply(int& width, int& height) const
{
    // A maximum of 0 or less means no upper limit. The minimum is applied last, so it wins when it
    // exceeds the maximum: max 100, min 150 and width 300 give 100, then 150.
    if (maxWidth_ > 0)
        width = std::min(width, maxWidth_);
    if (maxHeight_ > 0)
        height = std::min(height, maxHeight_);
    width = std::max(width, minWidth_);
    height = std::max(height, minHeight_);
}

} // namespace vcl
