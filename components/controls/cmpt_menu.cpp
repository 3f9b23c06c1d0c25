#include "cmpt_common.h"

#include <utility>

void DrawDefaultMenuItem(vcl::TMenuItem* item, vcl::TCanvas* canvas, const vcl::TRect& rect, UINT state)
{
    if (!item || !canvas)
        return;
    // The handler that calls this must not be called again by the default drawing; it is put
    // back even when the drawing throws.
    struct HandlerRestorer {
        vcl::TMenuItem* item;
        vcl::TAdvancedMenuDrawItemEvent handler;
        ~HandlerRestorer() { item->OnAdvancedDrawItem = std::move(handler); }
    } restorer{item, std::exchange(item->OnAdvancedDrawItem, nullptr)};
    item->AdvancedDrawItem(canvas, rect, state, false);
}
