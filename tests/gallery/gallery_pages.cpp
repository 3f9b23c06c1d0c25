/*
 * Holds the table of gallery pages and finds one by name. Pages builds the table once, on its
 * first call, as a function-local static. FindPage and the window therefore see the same entries
 * at fixed addresses. Two entries exist only when GALLERY_32BIT_CONTROLS is defined, which shifts
 * the positions of the pages after them.
 */
#include "gallery_pages.h"

#include <cwchar>

namespace gallery {

const std::vector<Page>& Pages()
{
    static const std::vector<Page> pages{
        {L"buttons", L"Buttons", FillButtonsPage},
        {L"edits", L"Edits and pickers", FillEditsPage},
        {L"lists", L"Lists and grids", FillListsPage},
        {L"panels", L"Panels and labels", FillPanelsPage},
        {L"canvas", L"Canvas", FillCanvasPage},
        {L"text", L"Marked-up text", FillMarkedTextPage},
        {L"window_helpers", L"Window helpers", FillWindowHelpersPage},
        {L"drawing", L"Drawing helpers", FillDrawingPage},
        {L"plan", L"Plan model", FillPlanPage},
        {L"browse", L"Browse", FillBrowsePage},
        {L"vx_buttons", L"Library buttons", FillVxButtonsPage},
        {L"vx_panels", L"Caption and bordered panels", FillVxPanelsPage},
        {L"plan_control", L"Plan control", FillPlanControlPage},
        {L"entry_controls", L"Entry controls", FillEntryControlsPage},
#ifdef GALLERY_32BIT_CONTROLS
        {L"groups", L"Groups and sums", FillGroupsPage},
#endif
        {L"standard_grid", L"Standard grid", FillStandardGridPage},
        {L"editors_grid", L"Editors grid", FillEditorsGridPage},
        {L"column_grid", L"Column grid", FillColumnGridPage},
        {L"dialogs", L"Dialogs", FillDialogsPage},
        {L"common_grid", L"Common grid", FillCommonGridPage},
#ifdef GALLERY_32BIT_CONTROLS
        {L"tree_grid", L"Tree grid", FillTreeGridPage},
#endif
        {L"grid_tools", L"Column chooser", FillGridToolsPage},
    };
    return pages;
}

const Page* FindPage(const wchar_t* name)
{
    // A linear, case-sensitive search in which the first exact match wins. A title such as
    // L"Buttons" matches no name, so it gives null.
    for (const Page& page : Pages())
        if (std::wcscmp(page.name, name) == 0)
            return &page;
    return nullptr;
}

} // namespace gallery
