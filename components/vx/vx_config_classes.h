// The settings classes the library offers on top of VX_config: print settings, form geometry
// (one item per form id) and a most-recently-used list.
#pragma once

#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vx_config.h"

enum DEVICE_type { DEV_PRINTER, DEV_PDF };
enum TPrinterOrientation { poPortrait, poLandscape };

class VX_print_config : public VX_config {
public:
    DEVICE_type Device = DEV_PRINTER;
    int MarginLeft = 6, MarginTop = 6, MarginRight = 6, MarginBottom = 6;
    int CopyCount = 1;
    int FirstPageNumber = 1;
    int PageFrom = 1;
    int PageTo = 9999;
    TPrinterOrientation Orientation = poPortrait;
    vcl::TFont* FontTitle;
    vcl::TFont* FontNormal;
    vcl::TFont* FontHeader;

    explicit VX_print_config(vcl::UnicodeString const& file_name);
    ~VX_print_config() override;

    // Assigns font to FontTitle (0), FontNormal (1) or FontHeader (2); other indexes do nothing.
    void set_font(int index, vcl::TFont* font);
    // The inherited reading; then a font left in the system's default colour becomes black.
    void read_config(Xml_Tree_Node* root) override;

protected:
    // dest must be a VX_print_config: margins, device, counts, pages, orientation and fonts.
    void AssignTo(vcl::TPersistent* dest) override;
};

class VX_window_config : public vcl::TCollectionItem {
public:
    static constexpr int unset = int(0x80000000u);
    vcl::AnsiString Id;
    int Left = unset, Top = unset, Width = unset, Height = unset;
    vcl::TWindowState WindowState = vcl::wsNormal;
    vcl::AnsiString Data;

    explicit VX_window_config(vcl::TCollection* collection) : vcl::TCollectionItem(collection) {}
    void Assign(vcl::TPersistent* source) override;

    // Applies the stored geometry, keeping at least 100 pixels of the form on the desktop, and
    // returns Data.
    vcl::AnsiString get(vcl::TForm* form);
    // Takes the form's geometry (the restored rectangle when it is not shown normally), its
    // maximized state and data; nothing when the window placement cannot be read.
    void set(vcl::TForm* form, vcl::AnsiString const& data);
};

class VX_windows_config : public vcl::TCollection {
public:
    VX_window_config* main_item = nullptr;

    VX_windows_config();
    VX_window_config* item(int i) const { return static_cast<VX_window_config*>(Items(i)); }
    vcl::AnsiString construct_form(vcl::AnsiString const& id, vcl::TForm* form);
    void destruct_form(vcl::AnsiString const& id, vcl::TForm* form, vcl::AnsiString const& data);
    VX_window_config* find_item(vcl::AnsiString const& id) const;   // ids compare exactly
    void remove_item(vcl::AnsiString const& id);
    vcl::AnsiString construct_main(vcl::TForm* form);
    void destruct_main(vcl::TForm* form, vcl::AnsiString const& data);
};

class VX_config_list : public vcl::TStringList {
public:
    int max_count = 0;   // 0: no limit

    // The trimmed text moves to the front (or is added, sorted); the last entry past max_count
    // is dropped.
    void AddValue(vcl::UnicodeString const& s);
    void DeleteValue(vcl::UnicodeString const& s);
    void AddValues(VX_config_list* other);
    // Deletes entries from the front while they are not existing files.
    void DeleteInvalidFiles();
};
