#include "vcl/GraphicsStreaming.h"

#include "vcl/ClassesStreaming.h"
#include "vcl/Graphics.h"

namespace vcl {

void RegisterGraphicsProperties()
{
    static const bool registered = [] {
        auto font = [](TPersistent* o) { return static_cast<TFont*>(o); };
        TPropInfo charset, color, height, name, style;
        charset.Name = "Charset";
        charset.GetOrd = [font](TPersistent* o) { return std::int64_t(font(o)->Charset()); };
        charset.SetOrd = [font](TPersistent* o, std::int64_t v) { font(o)->SetCharset(BYTE(v)); };
        color.Name = "Color";
        color.GetOrd = [font](TPersistent* o) { return std::int64_t(font(o)->Color()); };
        color.SetOrd = [font](TPersistent* o, std::int64_t v) { font(o)->SetColor(TColor(v)); };
        height.Name = "Height";
        height.GetOrd = [font](TPersistent* o) { return std::int64_t(font(o)->Height()); };
        height.SetOrd = [font](TPersistent* o, std::int64_t v) { font(o)->SetHeight(int(v)); };
        name.Name = "Name";
        name.Kind = pkString;
        name.GetText = [font](TPersistent* o) { return UTF8String(font(o)->Name()).str(); };
        name.SetText = [font](TPersistent* o, const std::string& v) { font(o)->SetName(UnicodeString(UTF8String(v))); };
        style.Name = "Style";
        style.Kind = pkSet;
        style.Names = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
        style.GetOrd = [font](TPersistent* o) {
            std::int64_t bits = 0;
            for (int i = 0; i < 4; ++i)
                if (font(o)->Style().Contains(TFontStyle(i)))
                    bits |= std::int64_t(1) << i;
            return bits;
        };
        style.SetOrd = [font](TPersistent* o, std::int64_t v) {
            TFontStyles s;
            for (int i = 0; i < 4; ++i)
                if ((v >> i) & 1)
                    s << TFontStyle(i);
            font(o)->SetStyle(s);
        };
        style.SetDefault(0);
        RegisterPublished<TFont>("TFont", "", {charset, color, height, name, style});
        return true;
    }();
    (void)registered;
}

} // namespace vcl
