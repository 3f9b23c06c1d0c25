/*
 * Makes a TFont's properties streamable by name. Two identifier tables map colour and charset
 * names to values. RegisterGraphicsProperties describes Charset, Color, Height, Name and Style as
 * TPropInfo records whose getters and setters call TFont's accessors, and registers them for
 * TFont. Values read from a stream go through TFont's own setters, so each change releases the
 * font from the canvases that hold it.
 */
#include "vcl/GraphicsStreaming.h"

#include "vcl/ClassesStreaming.h"
#include "vcl/Graphics.h"

namespace vcl {

namespace {

// Pairs each named colour constant, system colours included, with its identifier for IdentToColor.
const TIdentMapEntry colorIdents[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"}, {clMedGray, "clMedGray"},
    {clNone, "clNone"}, {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"}, {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"}, {clMenu, "clMenu"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"}, {clActiveBorder, "clActiveBorder"}, {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"}, {clBtnShadow, "clBtnShadow"}, {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clInfoText, "clInfoText"}, {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"}, {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
};

// The GDI *_CHARSET names paired with their values for IdentToCharset.
const TIdentMapEntry charsetIdents[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"}, {DEFAULT_CHARSET, "DEFAULT_CHARSET"}, {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"}, {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"}, {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"}, {GB2312_CHARSET, "GB2312_CHARSET"}, {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"}, {TURKISH_CHARSET, "TURKISH_CHARSET"}, {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"}, {BALTIC_CHARSET, "BALTIC_CHARSET"}, {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"}, {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"}, {OEM_CHARSET, "OEM_CHARSET"},
};

} // namespace

// Returns IdentToInt's result for the colour table; the value comes back through color.
bool IdentToColor(const std::string& ident, std::int64_t& color) { return IdentToInt(ident, color, colorIdents); }

bool IdentToCharset(const std::string& ident, std::int64_t& charset) { return IdentToInt(ident, charset, charsetIdents); }

void RegisterGraphicsProperties()
{
    // A function-local static is initialised once, even when several threads call this at the same
    // time, so later calls register nothing again.
    static const bool registered = [] {
        // A cast with no check: the properties are registered only for TFont, so each object
        // passed in is taken to be one.
        auto font = [](TPersistent* o) { return static_cast<TFont*>(o); };
        TPropInfo charset, color, height, name, style;
        charset.Name = "Charset";
        charset.GetOrd = [font](TPersistent* o) { return std::int64_t(font(o)->Charset()); };
        // The BYTE cast keeps the low 8 bits of the streamed value.
        charset.SetOrd = [font](TPersistent* o, std::int64_t v) { font(o)->SetCharset(BYTE(v)); };
        charset.IdentToInt = IdentToCharset;
        color.Name = "Color";
        color.GetOrd = [font](TPersistent* o) { return std::int64_t(font(o)->Color()); };
        color.SetOrd = [font](TPersistent* o, std::int64_t v) { font(o)->SetColor(TColor(v)); };
        color.IdentToInt = IdentToColor;
        height.Name = "Height";
        height.GetOrd = [font](TPersistent* o) { return std::int64_t(font(o)->Height()); };
        height.SetOrd = [font](TPersistent* o, std::int64_t v) { font(o)->SetHeight(int(v)); };
        name.Name = "Name";
        name.Kind = pkString;
        // The name is converted between UnicodeString and a UTF-8 std::string in both directions.
        name.GetText = [font](TPersistent* o) { return UTF8String(font(o)->Name()).str(); };
        name.SetText = [font](TPersistent* o, const std::string& v) { font(o)->SetName(UnicodeString(UTF8String(v))); };
        style.Name = "Style";
        style.Kind = pkSet;
        style.Names = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
        // Bit i stands for TFontStyle i; for example, bold and underline give 1 | 4 = 5.
        style.GetOrd = [font](TPersistent* o) {
            std::int64_t bits = 0;
            for (int i = 0; i < 4; ++i)
                if (font(o)->Style().Contains(TFontStyle(i)))
                    bits |= std::int64_t(1) << i;
            return bits;
        };
        // The reverse mapping ignores bits above 3, so 5 gives fsBold and fsUnderline.
        style.SetOrd = [font](TPersistent* o, std::int64_t v) {
            TFontStyles s;
            for (int i = 0; i < 4; ++i)
                if ((v >> i) & 1)
                    s << TFontStyle(i);
            font(o)->SetStyle(s);
        };
        // 0 is the empty style set in this bit encoding.
        style.SetDefault(0);
        RegisterPublished<TFont>("TFont", "", {charset, color, height, name, style});
        return true;
    }();
    (void)registered;
}

} // namespace vcl
