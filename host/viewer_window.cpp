/*
 * Builds the viewer window's contents: a self-drawn ribbon child above a list box of loaded
 * models. The ribbon's geometry is recomputed from HostState's item list on every paint, hit test
 * and click, so no cached layout can go stale. One Parts object holds the child handles, the GDI+
 * token, an image cache and the hover state. create_viewer_window_parts starts GDI+ and hooks
 * host().changed to repaint and refill. close_viewer_window_parts unhooks it and releases the
 * cached images before shutting GDI+ down.
 */
#include "viewer_window.h"

#include "host_state.h"
#include "ifc_header.h"

#include <algorithm>
#include <map>
#include <memory>

#include <gdiplus.h>

namespace {

constexpr int buttonWidth = 72;
constexpr int buttonHeight = 78;
constexpr int arrowHeight = 12;   // the lower part of a drop-down button opens its menu
constexpr int groupCaptionHeight = 16;
constexpr int groupPadding = 4;
// 78 + 16 + 3*4 = 106: buttons span y 8 to 86, the group frame y 4 to 102, its caption strip y 86
// to 102.
constexpr int ribbonHeight = buttonHeight + groupCaptionHeight + 3 * groupPadding;
constexpr int hintHeight = 20;
// Menu item i gets id 1000 + i; a cancelled menu returns 0, which fails the range check in
// open_dropdown.
constexpr UINT_PTR firstMenuId = 1000;

struct Parts {
    HWND ribbon = nullptr;
    HWND models = nullptr;
    ULONG_PTR gdiplusToken = 0;
    std::map<std::wstring, std::unique_ptr<Gdiplus::Bitmap>> images;
    // Id of the button under the mouse; 0 is what button_at gives for no button.
    int hovered = 0;
    // Whether a WM_MOUSELEAVE has been requested; each leave ends the request, so it is cleared
    // there.
    bool tracking = false;
};

Parts& parts()
{
    static Parts p;
    return p;
}

HostState& host() { return HostState::instance(); }

// A button's place in the ribbon, by layout.
struct Placed {
    int id;
    RECT rect;
};

struct Layout {
    std::vector<std::pair<int, RECT>> groups;
    std::vector<Placed> buttons;
};

// Items whose dropdown field is set belong to a drop-down's menu rather than the ribbon; hidden
// items take no place.
bool in_group(const RibbonItem& item, int group)
{
    return item.kind != RibbonItem::Kind::Group && item.parent == group && !item.dropdown && item.visible;
}

// Example: a first group with two buttons starts at 4, puts them at x 8..80 and 82..154, and ends
// at max(160, 84) = 160; the next group starts at 164. An empty group still gets max(12, 84) = 84,
// an 80-pixel minimum width.
Layout layout_ribbon()
{
    Layout layout;
    int x = groupPadding;
    for (const auto& group : host().ribbon) {
        if (group.kind != RibbonItem::Kind::Group)
            continue;
        const int left = x;
        x += groupPadding;
        for (const auto& item : host().ribbon)
            if (in_group(item, group.id)) {
                layout.buttons.push_back({item.id, RECT{x, groupPadding * 2, x + buttonWidth, groupPadding * 2 + buttonHeight}});
                x += buttonWidth + 2;
            }
        x = std::max(x + groupPadding, left + 80);
        layout.groups.push_back({group.id, RECT{left, groupPadding, x, ribbonHeight - groupPadding}});
        x += groupPadding;
    }
    return layout;
}

// Recomputes the whole layout per call and returns the first rectangle holding the point, or 0.
int button_at(POINT point)
{
    for (const auto& placed : layout_ribbon().buttons)
        if (PtInRect(&placed.rect, point))
            return placed.id;
    return 0;
}

Gdiplus::Bitmap* image(const std::wstring& path)
{
    if (path.empty())
        return nullptr;
    // operator[] inserts an empty entry on first use; a file that fails to load leaves it empty,
    // so loading is tried again on the next paint.
    auto& cached = parts().images[path];
    if (!cached) {
        cached.reset(Gdiplus::Bitmap::FromFile(path.c_str()));
        if (cached && cached->GetLastStatus() != Gdiplus::Ok)
            cached.reset();
    }
    return cached.get();
}

void draw_image(Gdiplus::Graphics& graphics, Gdiplus::Bitmap* bitmap, int x, int y, int size, bool enabled)
{
    if (!bitmap)
        return;
    Gdiplus::ImageAttributes attributes;
    if (!enabled) {
        // Grey and faint, as a disabled command looks.
        Gdiplus::ColorMatrix grey = {{{0.3f, 0.3f, 0.3f, 0, 0},
                                      {0.59f, 0.59f, 0.59f, 0, 0},
                                      {0.11f, 0.11f, 0.11f, 0, 0},
                                      {0, 0, 0, 0.45f, 0},
                                      {0, 0, 0, 0, 1}}};
        attributes.SetColorMatrix(&grey);
    }
    // The whole source image is scaled into a size-by-size square; an enabled image gets empty
    // attributes and is drawn unchanged.
    graphics.DrawImage(bitmap, Gdiplus::Rect(x, y, size, size), 0, 0, INT(bitmap->GetWidth()), INT(bitmap->GetHeight()),
                       Gdiplus::UnitPixel, &attributes);
}

void paint_ribbon(HWND window, HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    HBRUSH background = CreateSolidBrush(RGB(243, 245, 248));
    FillRect(dc, &client, background);
    DeleteObject(background);
    SetBkMode(dc, TRANSPARENT);
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // The old font is put back at the end so the paint context is returned as it was given.
    HGDIOBJ oldFont = SelectObject(dc, font);
    // Needs GDI+ started, which create_viewer_window_parts does before the ribbon can paint.
    Gdiplus::Graphics graphics(dc);

    const Layout layout = layout_ribbon();
    for (const auto& [id, rect] : layout.groups) {
        RECT frame = rect;
        FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        // The group's caption fills the bottom 16 pixels of its frame, just below the buttons.
        RECT caption{rect.left, rect.bottom - groupCaptionHeight, rect.right, rect.bottom};
        SetTextColor(dc, RGB(80, 80, 80));
        DrawTextW(dc, host().find_item(id)->caption.c_str(), -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    for (const auto& placed : layout.buttons) {
        const RibbonItem& item = *host().find_item(placed.id);
        RECT r = placed.rect;
        // Disabled buttons never get the hover highlight.
        if (item.enabled && placed.id == parts().hovered) {
            HBRUSH hover = CreateSolidBrush(RGB(205, 225, 247));
            FillRect(dc, &r, hover);
            DeleteObject(hover);
        }
        const bool large = !item.image.empty();
        Gdiplus::Bitmap* bitmap = image(large ? item.image : item.small_image);
        const int size = large ? 32 : 16;
        // A large image is preferred; a 16-pixel one is centred in the same 32-pixel area. For a
        // button at x 8..80, top 8: large at (28, 12), small at (36, 20).
        draw_image(graphics, bitmap, (r.left + r.right - size) / 2, r.top + 4 + (32 - size) / 2, size, item.enabled);
        // Text starts 40 pixels down, below the image area; a drop-down keeps its bottom 12 pixels
        // for the arrow.
        RECT text{r.left + 2, r.top + 40, r.right - 2, r.bottom - (item.kind == RibbonItem::Kind::Dropdown ? arrowHeight : 0)};
        SetTextColor(dc, item.enabled ? RGB(20, 20, 20) : RGB(160, 160, 160));
        DrawTextW(dc, item.text.c_str(), -1, &text, DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS);
        if (item.kind == RibbonItem::Kind::Dropdown) {
            // With a bottom of 86 the arrow's centre is y 79, the triangle spanning y 77 to 81 and
            // 8 pixels across.
            const int cx = (r.left + r.right) / 2, cy = r.bottom - arrowHeight / 2 - 1;
            POINT arrow[] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
            HBRUSH fill = CreateSolidBrush(item.enabled ? RGB(60, 60, 60) : RGB(170, 170, 170));
            HGDIOBJ oldBrush = SelectObject(dc, fill);
            // A null pen draws only the fill; the old objects are reselected before the brush is
            // deleted.
            HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
            Polygon(dc, arrow, 3);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            DeleteObject(fill);
        }
    }
    // The hovered button's hint, as a person reads it before clicking.
    RECT hint{4, ribbonHeight, client.right - 4, client.bottom};
    SetTextColor(dc, RGB(60, 60, 60));
    if (const RibbonItem* item = host().find_item(parts().hovered)) {
        std::wstring line = item->hint;
        // Line breaks become spaces because the hint is drawn on a single line.
        std::replace(line.begin(), line.end(), L'\n', L' ');
        DrawTextW(dc, line.c_str(), -1, &hint, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    SelectObject(dc, oldFont);
}

// The drop-down's menu: its buttons by text, disabled as they are in the ribbon.
void open_dropdown(HWND window, const RibbonItem& dropdown, const RECT& rect)
{
    HMENU menu = CreatePopupMenu();
    std::vector<int> ids;
    for (const auto& item : host().ribbon)
        if (item.dropdown == dropdown.id && item.visible) {
            // The menu id encodes the item's index in ids, so the returned command maps straight
            // back to a ribbon item.
            AppendMenuW(menu, MF_STRING | (item.enabled ? 0 : MF_GRAYED), firstMenuId + ids.size(), item.text.c_str());
            ids.push_back(item.id);
        }
    POINT below{rect.left, rect.bottom};
    ClientToScreen(window, &below);
    // TPM_RETURNCMD makes TrackPopupMenu return the chosen id instead of posting WM_COMMAND; an
    // empty menu is never shown.
    const UINT chosen = ids.empty() ? 0
                                    : UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, below.x,
                                                          below.y, 0, window, nullptr));
    DestroyMenu(menu);
    // The click happens after the menu is destroyed.
    if (chosen >= firstMenuId && chosen < firstMenuId + ids.size())
        host().click(ids[chosen - firstMenuId]);
}

void on_click(HWND window, POINT point)
{
    const int id = button_at(point);
    const RibbonItem* item = host().find_item(id);
    if (!item || !item->enabled)
        return;
    // On a drop-down, only the bottom 12 pixels open the menu; a click higher up acts on the
    // button itself.
    for (const auto& placed : layout_ribbon().buttons)
        if (placed.id == id && item->kind == RibbonItem::Kind::Dropdown && point.y >= placed.rect.bottom - arrowHeight) {
            open_dropdown(window, *item, placed.rect);
            return;
        }
    host().click(id);
}

LRESULT CALLBACK ribbon_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        paint_ribbon(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_MOUSEMOVE: {
        // The casts through short keep negative coordinates negative.
        const int hovered = button_at(POINT{short(LOWORD(lparam)), short(HIWORD(lparam))});
        // TrackMouseEvent asks for a single WM_MOUSELEAVE, so it is requested again after each
        // leave.
        if (!parts().tracking) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
            parts().tracking = TrackMouseEvent(&track);
        }
        // Repaints only when the hovered button changes; no erase is needed because the paint
        // fills the whole background.
        if (hovered != parts().hovered) {
            parts().hovered = hovered;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        parts().tracking = false;
        parts().hovered = 0;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP:
        on_click(window, POINT{short(LOWORD(lparam)), short(HIWORD(lparam))});
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

void refresh_models()
{
    if (!parts().models)
        return;
    // The list is emptied and rebuilt in full from model_list_lines on every change.
    SendMessageW(parts().models, LB_RESETCONTENT, 0, 0);
    for (const auto& line : model_list_lines())
        SendMessageW(parts().models, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

} // namespace

std::vector<std::wstring> model_list_lines()
{
    std::vector<std::wstring> lines;
    for (const auto& path : host().loaded_ifc_files) {
        const std::wstring schema = read_ifc_schema(path);
        // find_last_of gives npos when there is no separator, and npos + 1 wraps to 0, so the
        // whole path is kept as the name; "C:\m\a.ifc" gives "a.ifc".
        const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
        lines.push_back(name + L"    [" + (schema.empty() ? L"no IFC schema" : schema) + L"]    " + path);
    }
    return lines;
}

void create_viewer_window_parts(HWND main_window)
{
    Gdiplus::GdiplusStartupInput input;
    // The token is kept so close_viewer_window_parts can shut GDI+ down.
    Gdiplus::GdiplusStartup(&parts().gdiplusToken, &input, nullptr);

    WNDCLASSW window_class{};
    window_class.lpfnWndProc = ribbon_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = L"LumoraRibbon";
    RegisterClassW(&window_class);
    // The ribbon is 106 + 20 = 126 pixels tall, hint strip included; the width of 100 is a
    // placeholder until layout_viewer_window runs at the end.
    parts().ribbon = CreateWindowExW(0, L"LumoraRibbon", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, ribbonHeight + hintHeight,
                                     main_window, nullptr, window_class.hInstance, nullptr);
    parts().models = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                                     0, 0, 100, 100, main_window, nullptr, window_class.hInstance, nullptr);
    SendMessageW(parts().models, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    // Any change to the host's state repaints the ribbon and refills the model list.
    host().changed = [] {
        if (parts().ribbon)
            InvalidateRect(parts().ribbon, nullptr, FALSE);
        refresh_models();
    };
    layout_viewer_window(main_window);
}

void layout_viewer_window(HWND main_window)
{
    RECT client;
    GetClientRect(main_window, &client);
    if (parts().ribbon)
        MoveWindow(parts().ribbon, 0, 0, client.right, ribbonHeight + hintHeight, TRUE);
    if (parts().models)
        MoveWindow(parts().models, 0, ribbonHeight + hintHeight, client.right,
                   std::max<LONG>(0, client.bottom - ribbonHeight - hintHeight), TRUE);
}

void close_viewer_window_parts()
{
    // Unhooked first so no repaint is requested during teardown; the cached bitmaps are released
    // before GdiplusShutdown because GDI+ objects must not outlive it.
    host().changed = nullptr;
    parts().images.clear();
    if (parts().gdiplusToken)
        Gdiplus::GdiplusShutdown(parts().gdiplusToken);
    parts().gdiplusToken = 0;
}
