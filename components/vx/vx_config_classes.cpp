/*
 * Defines the print and window-layout settings classes and registers their published properties
 * for the settings XML. VX_print_config adds margins, page range, device, orientation and three
 * owned fonts to VX_config, and the fonts are streamed as nested objects. VX_window_config is a
 * collection item that holds one form's position, size, state and a data string; get applies these
 * to a form and set takes them from one. VX_windows_config looks up these items by Id and reserves
 * its first item for the main window. VX_config_list is a string list that moves each added value
 * to the front, unless sorted, and drops the last entry once max_count is exceeded.
 */
#include "vx_config_classes.h"

#include "vcl/GraphicsStreaming.h"
#include "vx_find_file.h"

#include <windows.h>

using namespace vcl;

namespace {

// RegisterGraphicsProperties runs first so that TFont's own properties are registered; each font
// is registered as an object property through a member pointer, so streaming reaches the TFont
// held by that member.
const bool registered = [] {
    RegisterGraphicsProperties();
    auto font = [](const char* name, TFont* VX_print_config::*member) {
        return ObjectProperty(name, [member](TPersistent* o) -> TPersistent* { return static_cast<VX_print_config*>(o)->*member; });
    };
    RegisterPublished<VX_print_config>(
        "VX_print_config", "VX_config",
        {EnumField("Device", &VX_print_config::Device, {"DEV_PRINTER", "DEV_PDF"}),
         Field("MarginLeft", &VX_print_config::MarginLeft), Field("MarginTop", &VX_print_config::MarginTop),
         Field("MarginRight", &VX_print_config::MarginRight), Field("MarginBottom", &VX_print_config::MarginBottom),
         Field("CopyCount", &VX_print_config::CopyCount), Field("FirstPageNumber", &VX_print_config::FirstPageNumber),
         Field("PageFrom", &VX_print_config::PageFrom), Field("PageTo", &VX_print_config::PageTo),
         EnumField("Orientation", &VX_print_config::Orientation, {"poPortrait", "poLandscape"}),
         font("FontTitle", &VX_print_config::FontTitle), font("FontNormal", &VX_print_config::FontNormal),
         font("FontHeader", &VX_print_config::FontHeader)});
    RegisterPublished<VX_window_config>(
        "VX_window_config", "",
        {Field("Id", &VX_window_config::Id).SetDefault(0), Field("Left", &VX_window_config::Left),
         Field("Top", &VX_window_config::Top), Field("Width", &VX_window_config::Width),
         Field("Height", &VX_window_config::Height),
         EnumField("WindowState", &VX_window_config::WindowState, {"wsNormal", "wsMinimized", "wsMaximized"}).SetDefault(wsNormal),
         Field("Data", &VX_window_config::Data).SetDefault(0)});
    return true;
}();

// Builds an Arial font of the given point size, black, optionally bold; the caller owns the
// returned object.
TFont* new_font(int points, bool bold)
{
    auto* f = new TFont;
    f->SetName(L"Arial");
    f->SetSize(points);
    if (bold)
        f->SetStyle({fsBold});
    f->SetCharset(238);
    f->SetColor(clBlack);
    return f;
}

} // namespace

// ---- VX_print_config ------------------------------------------------------------------------------

VX_print_config::VX_print_config(UnicodeString const& name)
    : VX_config(name), FontTitle(new_font(12, true)), FontNormal(new_font(8, false)), FontHeader(new_font(8, true))
{
    (void)registered;
}

// The three fonts are created in the constructor and owned by this object.
VX_print_config::~VX_print_config()
{
    delete FontTitle;
    delete FontNormal;
    delete FontHeader;
}

// Indexes 0, 1 and 2 select the title, normal and header fonts; any other index, or a null font,
// changes nothing. Only the attributes are copied, so the caller keeps its own font.
void VX_print_config::set_font(int index, TFont* font)
{
    TFont* target = index == 0 ? FontTitle : index == 1 ? FontNormal : index == 2 ? FontHeader : nullptr;
    if (target && font)
        target->Assign(font);
}

// After loading, any font stored with clWindowText is set back to black, the colour new_font
// gives.
void VX_print_config::read_config(Xml_Tree_Node* root)
{
    VX_config::read_config(root);
    for (TFont* f : {FontTitle, FontNormal, FontHeader})
        if (f->Color() == clWindowText)
            f->SetColor(clBlack);
}

// Copies every print field and the attributes of all three fonts into another VX_print_config, but
// not file_name or save_ok; any other destination goes to the inherited AssignTo.
void VX_print_config::AssignTo(TPersistent* dest)
{
    auto* d = dynamic_cast<VX_print_config*>(dest);
    if (!d) {
        VX_config::AssignTo(dest);
        return;
    }
    d->MarginLeft = MarginLeft;
    d->MarginTop = MarginTop;
    d->MarginRight = MarginRight;
    d->MarginBottom = MarginBottom;
    d->Device = Device;
    d->CopyCount = CopyCount;
    d->FirstPageNumber = FirstPageNumber;
    d->PageFrom = PageFrom;
    d->PageTo = PageTo;
    d->Orientation = Orientation;
    d->FontTitle->Assign(FontTitle);
    d->FontNormal->Assign(FontNormal);
    d->FontHeader->Assign(FontHeader);
}

// ---- VX_window_config -----------------------------------------------------------------------------

void VX_window_config::Assign(TPersistent* source)
{
    // Only another VX_window_config is copied field by field; any other source goes to
    // TCollectionItem::Assign.
    if (auto* s = dynamic_cast<VX_window_config*>(source)) {
        Id = s->Id;
        Left = s->Left;
        Top = s->Top;
        Width = s->Width;
        Height = s->Height;
        WindowState = s->WindowState;
        Data = s->Data;
        return;
    }
    TCollectionItem::Assign(source);
}

// Applies the stored layout to the form and returns Data; a null form only returns Data. Fields
// equal to unset are not applied. Size is set before position because the clamping below uses the
// form's new width and height.
AnsiString VX_window_config::get(TForm* form)
{
    if (!form)
        return Data;
    if (Width != unset)
        form->SetWidth(Width);
    if (Height != unset)
        form->SetHeight(Height);
    const int desk_left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int desk_top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int desk_right = desk_left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int desk_bottom = desk_top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // Keeps at least 100 pixels of the form on the virtual desktop. Example with a 0..1920 desktop
    // and a width of 800: Left -750 gives -750+800-100 = -50 < 0, so left becomes 0-800+100 =
    // -700; Left 1850 gives 1950 > 1920, so left becomes 1820.
    if (Left != unset) {
        int left = Left;
        if (left + form->Width() - 100 < desk_left)
            left = desk_left - form->Width() + 100;
        else if (left + 100 > desk_right)
            left = desk_right - 100;
        form->SetLeft(left);
    }
    if (Top != unset) {
        int top = Top;
        if (top + form->Height() - 100 < desk_top)
            top = desk_top - form->Height() + 100;
        else if (top + 100 > desk_bottom)
            top = desk_bottom - 100;
        form->SetTop(top);
    }
    // A stored minimized state is restored as normal; only the maximized state is kept.
    form->SetWindowState(WindowState == wsMaximized ? wsMaximized : wsNormal);
    return Data;
}

// Records the form's layout from its window placement; a null form, or a failed GetWindowPlacement
// call, leaves the item unchanged.
void VX_window_config::set(TForm* form, AnsiString const& data)
{
    if (!form)
        return;
    WINDOWPLACEMENT p{};
    p.length = sizeof p;
    if (!GetWindowPlacement(form->Handle(), &p))
        return;
    // In the normal state the form's own bounds are used; otherwise rcNormalPosition gives the
    // restored bounds, so a maximized or minimized window saves the size it returns to.
    if (p.showCmd == SW_SHOWNORMAL) {
        Left = form->Left();
        Top = form->Top();
        Width = form->Width();
        Height = form->Height();
    } else {
        Left = p.rcNormalPosition.left;
        Top = p.rcNormalPosition.top;
        Width = p.rcNormalPosition.right - p.rcNormalPosition.left;
        Height = p.rcNormalPosition.bottom - p.rcNormalPosition.top;
    }
    // IsZoomed also catches a maximized window whose showCmd is not SW_SHOWMAXIMIZED.
    WindowState = (p.showCmd == SW_SHOWMAXIMIZED || IsZoomed(form->Handle())) ? wsMaximized : wsNormal;
    Data = data;
}

// ---- VX_windows_config ----------------------------------------------------------------------------

VX_windows_config::VX_windows_config() : TCollection(CollectionItemClass<VX_window_config>())
{
}

// A linear search for an exact Id: the first match wins, and the result is null when none matches.
VX_window_config* VX_windows_config::find_item(AnsiString const& id) const
{
    for (int i = 0; i < Count(); ++i)
        if (item(i)->Id == id)
            return item(i);
    return nullptr;
}

void VX_windows_config::remove_item(AnsiString const& id)
{
    // main_item is cleared first so it never points at a deleted item.
    if (VX_window_config* w = find_item(id)) {
        if (w == main_item)
            main_item = nullptr;
        Delete(w->Index());
    }
}

AnsiString VX_windows_config::construct_form(AnsiString const& id, TForm* form)
{
    VX_window_config* w = find_item(id);
    return w ? w->get(form) : AnsiString();
}

// An empty id records nothing. An unknown id gets a new item, so a later construct_form with that
// id restores this layout.
void VX_windows_config::destruct_form(AnsiString const& id, TForm* form, AnsiString const& data)
{
    if (id.IsEmpty())
        return;
    VX_window_config* w = find_item(id);
    if (!w) {
        w = static_cast<VX_window_config*>(Add());
        w->Id = id;
    }
    w->set(form, data);
}

// The main window always uses the first item, which is created when the collection is empty; its
// Id is overwritten with a fixed name, and main_item keeps it for destruct_main.
AnsiString VX_windows_config::construct_main(TForm* form)
{
    if (Count() == 0)
        Add();
    main_item = item(0);
    main_item->Id = AnsiString("Okno g\xB3\xF3wne"); // Windows-1250, as the library's texts
    return main_item->get(form);
}

// Does nothing unless construct_main has run first.
void VX_windows_config::destruct_main(TForm* form, AnsiString const& data)
{
    if (main_item)
        main_item->set(form, data);
}

// ---- VX_config_list -------------------------------------------------------------------------------

void VX_config_list::AddValue(UnicodeString const& s)
{
    // An equal entry is removed first, so the trimmed value moves rather than duplicates. It then
    // goes to the front, or into sorted order when the list is sorted. Past max_count the last
    // entry is dropped: with max_count 3 holding a,b,c, adding d gives d,a,b.
    const UnicodeString text = s.Trim();
    if (text.IsEmpty())
        return;
    const int at = IndexOf(text);
    if (at >= 0)
        Delete(at);
    if (Sorted())
        Add(text);
    else
        Insert(0, text);
    if (max_count > 0 && Count() > max_count)
        Delete(Count() - 1);
}

// Unlike AddValue, the text is not trimmed before the search.
void VX_config_list::DeleteValue(UnicodeString const& s)
{
    const int at = IndexOf(s);
    if (at >= 0)
        Delete(at);
}

// Adds the entries in other's order, each to the front, so an unsorted list ends up holding
// other's entries in reverse order; a null list adds nothing.
void VX_config_list::AddValues(VX_config_list* other)
{
    for (int i = 0; other && i < other->Count(); ++i)
        AddValue(other->Strings(i));
}

// Checks from the top only and stops at the first entry that names an existing file, so invalid
// entries below it remain.
void VX_config_list::DeleteInvalidFiles()
{
    while (Count() > 0 && !is_file(Strings(0).c_str(), 0))
        Delete(0);
}
