// The published properties of the two panels, as the form streams name them.
#include "vx_captionpanel.h"
#include "vx_published_property.h"

#include "vcl/GraphicsStreaming.h"

#include <mutex>

using namespace vcl;
using namespace vx_published;

namespace {

// Registered under the parent name "TPanel"; the defaults given here are this panel's own, and
// Caption is the only entry without one.
void registerCaptionPanel()
{
    using P = VX_CaptionPanel;
    RegisterPublished<P>(
        "VX_CaptionPanel", "TPanel",
        {
            // The panel's own properties with this panel's defaults.
            Boolean<P>("AutoSize", false, [](P* p) { return p->AutoSize(); }, [](P* p, bool v) { p->SetAutoSize(v); }),
            Integer<P>("Color", clBtnFace, [](P* p) { return p->Color(); }, [](P* p, std::int64_t v) { p->SetColor(TColor(v)); }),
            Text<P>("Caption", [](P* p) { return p->Caption(); }, [](P* p, const UnicodeString& v) { p->SetCaption(v); }),
            Integer<P>("CaptionHeight", 22, [](P* p) { return p->CaptionHeight(); },
                       [](P* p, std::int64_t v) { p->set_caption_height(int(v)); }),
            Integer<P>("CaptionColor", clActiveCaption, [](P* p) { return p->CaptionColor(); },
                       [](P* p, std::int64_t v) { p->set_caption_color(TColor(v)); }),
            Boolean<P>("Expanded", true, [](P* p) { return p->Expanded(); }, [](P* p, bool v) { p->set_expanded(v); }),
            Boolean<P>("QuickRepaint", true, [](P* p) { return p->QuickRepaint(); },
                       [](P* p, bool v) { p->SetQuickRepaint(v); }),
            Integer<P>("CollapsedImage", -1, [](P* p) { return p->get_images(0); },
                       [](P* p, std::int64_t v) { p->set_images(0, int(v)); }),
            Integer<P>("ExpandedImage", -1, [](P* p) { return p->get_images(1); },
                       [](P* p, std::int64_t v) { p->set_images(1, int(v)); }),
            ObjectProperty("CaptionFont", [](TPersistent* o) -> TPersistent* { return static_cast<P*>(o)->CaptionFont(); }),
            ObjectProperty("Colors", [](TPersistent* o) -> TPersistent* { return static_cast<P*>(o)->Colors(); }),
            ComponentProperty("Images", &P::SetImages),
            EventProperty("OnCollapse", &P::OnCollapse),
            EventProperty("OnExpand", &P::OnExpand),
        });
}

void registerPanel()
{
    using P = VX_Panel;
    // Each border property reads and writes its own index of the panel's colour pair, with a
    // system-colour default.
    auto border = [](const char* name, int index, TColor defaultValue) {
        return Integer<P>(name, defaultValue, [index](P* p) { return p->get_colors(index); },
                          [index](P* p, std::int64_t v) { p->set_colors(index, TColor(v)); });
    };
    // The gradient properties default to 0, and ColorGradientHi maps to index 1 although it is
    // declared before ColorGradientLo (index 0).
    auto gradient = [](const char* name, int index) {
        return Integer<P>(name, 0, [index](P* p) { return p->get_grad(index); },
                          [index](P* p, std::int64_t v) { p->set_grad(index, TColor(v)); });
    };
    RegisterPublished<P>("VX_Panel", "TPanel",
                         {
                             border("ColorBorderLo", 0, clBtnShadow),
                             border("ColorBorderHi", 1, clBtnHighlight),
                             gradient("ColorGradientHi", 1),
                             gradient("ColorGradientLo", 0),
                             Boolean<P>("Transparent", false, [](P* p) { return p->Transparent(); },
                                        [](P* p, bool v) { p->set_transparent(v); }),
                         });
}

} // namespace

// Can be called any number of times; the once_flag makes the registration happen only on the first
// call, even when calls come from several threads.
void RegisterCaptionPanelProperties()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The caption font is written as a nested TFont (VX_Colors registers itself).
        RegisterGraphicsProperties();
        // The caption panel is registered before the plain panel, and both come after the graphics
        // properties they nest.
        registerCaptionPanel();
        registerPanel();
    });
}
