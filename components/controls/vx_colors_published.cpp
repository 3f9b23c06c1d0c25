/*
 * Registers the sixteen slots of VX_Colors as integer properties through the vx_published helper,
 * once per process, with the slot values of a new scheme as the defaults.
 */
#include "vx_colors_published.h"

#include "cmpt_common.h"
#include "vx_published_property.h"

#include <mutex>

void RegisterVXColorsProperties()
{
    static std::once_flag once;
    // The once_flag makes repeated or concurrent calls register the list a single time.
    std::call_once(once, [] {
        // Declared in this order (FocusedBorder right after FocusGradientLo), each bound to its
        // slot; the defaults are those of a new scheme.
        const VX_Colors defaults;
        std::vector<vcl::TPropInfo> properties;
        // Each call appends one property in call order, so the calls below give the streamed
        // order, FocusedBorder included.
        auto slot = [&](const char* name, int index) {
            properties.push_back(vx_published::Integer<VX_Colors>(
                name, defaults.get_colors(index), [index](VX_Colors* c) { return c->get_colors(index); },
                [index](VX_Colors* c, std::int64_t v) { c->set_colors(index, vcl::TColor(v)); }));
        };
        slot("BorderHi", VX_Colors::slBorderHi);
        slot("BorderLo", VX_Colors::slBorderLo);
        slot("GradientHi", VX_Colors::slGradientHi);
        slot("GradientLo", VX_Colors::slGradientLo);
        slot("SelGradientHi", VX_Colors::slSelGradientHi);
        slot("SelGradientMid", VX_Colors::slSelGradientMid);
        slot("SelGradientLo", VX_Colors::slSelGradientLo);
        slot("FocusGradientHi", VX_Colors::slFocusGradientHi);
        slot("FocusGradientMid", VX_Colors::slFocusGradientMid);
        slot("FocusGradientLo", VX_Colors::slFocusGradientLo);
        slot("FocusedBorder", VX_Colors::slFocusedBorder);
        slot("ErrorColor", VX_Colors::slErrorColor);
        slot("LineColor", VX_Colors::slLineColor);
        slot("HeaderBorderLo", VX_Colors::slHeaderBorderLo);
        slot("HeaderBorderHi", VX_Colors::slHeaderBorderHi);
        slot("Background", VX_Colors::slBackground);
        // The list is moved into the registration, so it is built anew on the only run.
        vcl::RegisterPublished<VX_Colors>("VX_Colors", "", std::move(properties));
    });
}
