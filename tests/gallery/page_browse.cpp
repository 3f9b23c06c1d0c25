// The browse control: a report with single and double frames, blocks and a Polish text, with all
// frame bytes (FullGrahics), with the simple set, and with frames printed as text.
#include "gallery_layout.h"

#include "browse_sample_report.h"
#include "vx_browse.h"

namespace gallery {

using namespace vcl;

namespace {

constexpr TColor activeInk = TColor(0x800000);
constexpr TColor activePaper = TColor(0xE0FFFF);

VX_browse* browse(StateTable& table, int column, bool fullGraphics, bool drawFrames)
{
    static const std::vector<std::string> report = browse_sample_report();
    VX_browse* control = table.Add<VX_browse>(column);
    TFont font;
    font.SetName(L"DejaVu Sans Mono");
    font.SetHeight(-13);
    control->set_font(&font);
    control->set_color(2, activeInk);
    control->set_color(3, activePaper);
    control->SetFullGrahics(fullGraphics);
    control->SetDrawFrames(drawFrames);
    control->GetTextLine = [](TObject*, int line, AnsiString& text, void*) {
        if (size_t(line) >= report.size())
            return false;
        text = AnsiString(report[size_t(line)]);
        return true;
    };
    control->prepare(nullptr, 0, int(report.size()));
    return control;
}

// The focused look of a sample that cannot have the focus: its normal pair is the active one.
void forceFocusColours(VX_browse* control)
{
    control->set_color(0, activeInk);
    control->set_color(1, activePaper);
}

} // namespace

void FillBrowsePage(TWinControl* page)
{
    StateTable table(page, {L"Not focused", L"Focused"});
    struct Row {
        const wchar_t* caption;
        bool full, frames;
        int height;
    } rows[] = {
        {L"FullGrahics on", true, true, 190},
        {L"FullGrahics off", false, true, 190},
        {L"DrawFrames off", true, false, 190},
    };
    VX_browse* focused = nullptr;
    for (const Row& row : rows) {
        table.Row(row.caption, row.height);
        browse(table, 0, row.full, row.frames);
        VX_browse* active = browse(table, 1, row.full, row.frames);
        if (!focused)
            focused = active;
        else
            forceFocusColours(active);
    }
    GiveFocus(focused);
}

} // namespace gallery
