/*
 * Holds a colour scheme of sixteen slots shared by the owner-drawn controls and raises OnChange
 * whenever slots are written through set_colors, Assign or SetGlassEffect. A static initialiser
 * registers each slot as an integer property so that the scheme streams as a nested object. It
 * uses a default-constructed scheme for the defaults. SetGlassEffect derives the selection and
 * focus gradients from two base colours. AdjustGradientColors gives a hi/lo pair taken from the
 * scheme, or from the system button face when both gradient slots are still clBtnFace.
 */
#include "cmpt_common.h"

#include "vcl/ClassesStreaming.h"

#include <algorithm>
#include <typeinfo>

using vcl::TColor;

namespace {

// Published in declaration order, which differs from the slot order in one place: FocusedBorder
// (slot 14) comes right after FocusGradientLo. A colour equal to its slot's default is not stored.
const bool registered = [] {
    // A new scheme's slot values become the published defaults.
    const VX_Colors defaults;
    const std::pair<const char*, int> published[] = {
        {"BorderHi", VX_Colors::slBorderHi},
        {"BorderLo", VX_Colors::slBorderLo},
        {"GradientHi", VX_Colors::slGradientHi},
        {"GradientLo", VX_Colors::slGradientLo},
        {"SelGradientHi", VX_Colors::slSelGradientHi},
        {"SelGradientMid", VX_Colors::slSelGradientMid},
        {"SelGradientLo", VX_Colors::slSelGradientLo},
        {"FocusGradientHi", VX_Colors::slFocusGradientHi},
        {"FocusGradientMid", VX_Colors::slFocusGradientMid},
        {"FocusGradientLo", VX_Colors::slFocusGradientLo},
        {"FocusedBorder", VX_Colors::slFocusedBorder},
        {"ErrorColor", VX_Colors::slErrorColor},
        {"LineColor", VX_Colors::slLineColor},
        {"HeaderBorderLo", VX_Colors::slHeaderBorderLo},
        {"HeaderBorderHi", VX_Colors::slHeaderBorderHi},
        {"Background", VX_Colors::slBackground},
    };
    std::vector<vcl::TPropInfo> properties;
    for (const auto& [name, slot] : published) {
        vcl::TPropInfo p;
        p.Name = name;
        p.Kind = vcl::pkInteger;
        // Getter and setter cast the streamed object to VX_Colors and address the slot captured
        // for this property.
        p.GetOrd = [slot](vcl::TPersistent* o) { return std::int64_t(static_cast<VX_Colors*>(o)->get_colors(slot)); };
        p.SetOrd = [slot](vcl::TPersistent* o, std::int64_t v) { static_cast<VX_Colors*>(o)->set_colors(slot, TColor(v)); };
        p.SetDefault(defaults.get_colors(slot));
        properties.push_back(std::move(p));
    }
    // Registered with an empty parent name.
    vcl::RegisterPublished<VX_Colors>("VX_Colors", "", std::move(properties));
    return true;
}();

} // namespace

VX_Colors::VX_Colors()
    : colors_{vcl::clBtnHighlight, vcl::clBtnShadow, vcl::clBtnFace, vcl::clBtnFace, 0x00EBFDFF, 0x0059DAFF,
              0x00ACECFF,          0x00AAD9FF,       0x0042AEFE,     0x006EBBFF,     0x000000FF, vcl::clBtnShadow,
              vcl::clBtnShadow,    vcl::clBtnHighlight, vcl::clBtnShadow, vcl::clBtnFace}
{
}

void VX_Colors::changed()
{
    if (OnChange)
        OnChange(this);
}

// The index is used unchecked, so callers pass one of the sl slot constants; each write raises
// OnChange.
void VX_Colors::set_colors(int index, TColor color)
{
    colors_[index] = color;
    changed();
}

void VX_Colors::Assign(vcl::TPersistent* source)
{
    // Descendants may carry slots of their own meaning: only the plain scheme is copied.
    if (source && typeid(*source) == typeid(VX_Colors))
        std::copy(std::begin(static_cast<VX_Colors*>(source)->colors_),
                  std::end(static_cast<VX_Colors*>(source)->colors_), colors_);
    // OnChange is raised even when the source is null or of another type and nothing was copied.
    changed();
}

namespace {

// Each byte x moved by share = numerator / denominator of its distance to white (integer division).
TColor lighten(TColor color, int numerator, int denominator)
{
    COLORREF c = COLORREF(vcl::ColorToRGB(color));
    auto one = [&](int x) { return std::min(255, x + numerator * (255 - x) / denominator); };
    return TColor(RGB(one(GetRValue(c)), one(GetGValue(c)), one(GetBValue(c))));
}

TColor add_each(COLORREF c, int delta)
{
    auto one = [delta](int x) { return std::clamp(x + delta, 0, 255); };
    return TColor(RGB(one(GetRValue(c)), one(GetGValue(c)), one(GetBValue(c))));
}

} // namespace

void VX_Colors::SetGlassEffect(TColor selection, TColor focus)
{
    // The slots are written directly so that all six raise one OnChange; e.g. a channel of 100
    // gives Mid 100 + 155/10 = 115, Lo 100 + 2*155/5 = 162 and Hi 100 + 4*155/5 = 224.
    colors_[slSelGradientMid] = lighten(selection, 1, 10);
    colors_[slSelGradientLo] = lighten(selection, 2, 5);
    colors_[slSelGradientHi] = lighten(selection, 4, 5);
    colors_[slFocusGradientMid] = lighten(focus, 1, 10);
    colors_[slFocusGradientLo] = lighten(focus, 2, 5);
    colors_[slFocusGradientHi] = lighten(focus, 4, 5);
    changed();
}

void VX_Colors::AdjustGradientColors(TColor& hi, TColor& lo) const
{
    // A scheme whose gradient slots were changed keeps them, resolved to RGB.
    if (GradientHi() != vcl::clBtnFace || GradientLo() != vcl::clBtnFace) {
        hi = vcl::ColorToRGB(GradientHi());
        lo = vcl::ColorToRGB(GradientLo());
        return;
    }
    COLORREF face = COLORREF(vcl::ColorToRGB(vcl::clBtnFace));
    int r = GetRValue(face), g = GetGValue(face), b = GetBValue(face);
    // For a face of (20,20,20) the darkest case applies: lo is the face and hi becomes (90,90,90).
    if (std::max({r, g, b}) <= 24) {
        lo = TColor(face);
        hi = add_each(face, 70);
    } else if (std::min({r, g, b}) >= 226) {
        hi = TColor(face);
        lo = add_each(face, -40);
    } else {
        lo = add_each(face, -18);
        hi = add_each(face, 18);
    }
}
