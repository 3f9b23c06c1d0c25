// The gallery's pages: each fills a page (a blank panel of PageWidth x PageHeight) with the
// controls of one family in their states. A new page is a function in a file of its own and
// one line in the table of gallery_pages.cpp.
#pragma once

#include "vcl/Controls.h"

#include <vector>

namespace gallery {

// Every page has this size: the pictures of all pages compare side by side.
constexpr int PageWidth = 900;
constexpr int PageHeight = 640;

struct Page {
    const wchar_t* name;  // the picture's file name (name.png) and the command line's page name
    const wchar_t* title; // what the page switcher shows
    void (*fill)(vcl::TWinControl* page);
};

// The pages in the order the switcher shows them.
const std::vector<Page>& Pages();
// The page of this name, null when there is none.
const Page* FindPage(const wchar_t* name);

void FillButtonsPage(vcl::TWinControl* page);
void FillEditsPage(vcl::TWinControl* page);
void FillListsPage(vcl::TWinControl* page);
void FillPanelsPage(vcl::TWinControl* page);
void FillCanvasPage(vcl::TWinControl* page);
void FillMarkedTextPage(vcl::TWinControl* page);
void FillWindowHelpersPage(vcl::TWinControl* page);
void FillDrawingPage(vcl::TWinControl* page);
void FillPlanPage(vcl::TWinControl* page);
void FillBrowsePage(vcl::TWinControl* page);
void FillVxButtonsPage(vcl::TWinControl* page);
void FillVxPanelsPage(vcl::TWinControl* page);
void FillPlanControlPage(vcl::TWinControl* page);
void FillEntryControlsPage(vcl::TWinControl* page);
// Only where the controls of the 32-bit build are compiled in.
void FillGroupsPage(vcl::TWinControl* page);
void FillStandardGridPage(vcl::TWinControl* page);
void FillEditorsGridPage(vcl::TWinControl* page);
void FillColumnGridPage(vcl::TWinControl* page);
void FillDialogsPage(vcl::TWinControl* page);
void FillCommonGridPage(vcl::TWinControl* page);
// Only where the controls of the 32-bit build are compiled in.
void FillTreeGridPage(vcl::TWinControl* page);
void FillGridToolsPage(vcl::TWinControl* page);

} // namespace gallery
