// The plug-in's settings component: initial values when the file holds none, every option and
// the window geometry through a save and a load, the file's form, and the collection copied in.
#include "settings.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>
#include <string>

using namespace vcl;

namespace {

// The process id in the name keeps two test programs running at once from sharing a file.
std::wstring settings_path()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"orvanta_settings_test_" + std::to_wstring(GetCurrentProcessId()) + L".xml";
}

// Reads the whole file in binary mode; a file that cannot be opened gives an empty string.
std::string file_bytes(std::wstring const& path)
{
    std::string out;
    if (FILE* f = _wfopen(path.c_str(), L"rb")) {
        char block[4096];
        size_t n;
        while ((n = std::fread(block, 1, sizeof block, f)) > 0)
            out.append(block, n);
        std::fclose(f);
    }
    return out;
}

// A file that cannot be opened is silently not written.
void write_file(std::wstring const& path, std::string const& bytes)
{
    if (FILE* f = _wfopen(path.c_str(), L"wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// The values a new `Settings` holds when the file gave it nothing: expand level 8, sort column 1
// ascending, and an empty geometry.
void check_initial(Settings* s)
{
    CHECK(s->windowsGeometry->Count() == 0);
    CHECK_FALSE(s->filterCaseSensitive);
    CHECK_FALSE(s->filterWholeWords);
    CHECK(s->filterHighlightResults);
    CHECK(s->usePropertySets);
    CHECK_FALSE(s->showAvailableProperties);
    CHECK(s->panelOptionsVisible);
    CHECK(s->singleLine);
    CHECK(s->singleLineProperty);
    CHECK_FALSE(s->autoSelect);
    CHECK(s->expandLevel == 8);
    CHECK(s->propertyWindowSortColumn == 1);
    CHECK(s->propertyWindowSortAscending);
}

} // namespace

// Each content in turn is loaded by the constructor, must leave every option at its initial value,
// and after `Free` the file must hold exactly `initial`, even when it started as junk.
TEST_CASE("Settings: a file without values keeps the initial values; only the empty geometry is written")
{
    // Options at their defaults are left out; the collection has no default and is always stored.
    const std::string initial = "<?xml version=\"1.0\"  encoding=\"none\"?>\n\n<Object>\n"
                                "   <Property Name=\"windowsGeometry\" Type=\"14\">\n"
                                "      <Items>\n"
                                "      </Items>\n"
                                "   </Property>\n"
                                "</Object>";
    const std::wstring path = settings_path();
    for (const char* content : {"", "<?xml version=\"1.0\"  encoding=\"none\"?>\n\n<Object>\n</Object>", "junk",
                                initial.c_str()}) {
        CAPTURE(content);
        write_file(path, content);
        auto* s = New<Settings>(path);
        check_initial(s);
        s->Free();
        // `Free` writes the file, so an empty or junk file is replaced by the initial form.
        CHECK(file_bytes(path) == initial);
    }
    DeleteFileW(path.c_str());
    auto* s = New<Settings>(path); // no file at all
    check_initial(s);
    s->file_name = UnicodeString();
    s->Free();
}

// An emptied collection still writes its Items block, and the reader must resume after it, so the
// options that follow are not lost.
TEST_CASE("Settings: an empty window geometry between other values is written and read back")
{
    const std::wstring path = settings_path();
    DeleteFileW(path.c_str());
    auto* s = New<Settings>(path);
    s->windowsGeometry->Add();
    s->windowsGeometry->Clear(); // emptied after use
    s->filterCaseSensitive = true;
    s->expandLevel = 3;
    s->Free();
    const std::string text = file_bytes(path);
    CHECK(text.find("<Property Name=\"windowsGeometry\" Type=\"14\">\n      <Items>\n      </Items>\n   </Property>\n"
                    "   <Property Name=\"filterCaseSensitive\"") != std::string::npos);

    auto* t = New<Settings>(path);
    CHECK(t->windowsGeometry->Count() == 0);
    CHECK(t->filterCaseSensitive); // the values after the empty collection are read in place
    CHECK(t->expandLevel == 3);
    t->Free();
    // Loading and saving again changes nothing in the file.
    CHECK(file_bytes(path) == text);
    DeleteFileW(path.c_str());
}

// Every option is set away from its initial value, with a negative sort column and a large expand
// level, so that a value read back cannot be mistaken for a default.
TEST_CASE("Settings: every option and the window geometry through a save and a load")
{
    const std::wstring path = settings_path();
    DeleteFileW(path.c_str());
    auto* s = New<Settings>(path);
    s->filterCaseSensitive = true;
    s->filterWholeWords = true;
    s->filterHighlightResults = false;
    s->usePropertySets = false;
    s->showAvailableProperties = true;
    s->panelOptionsVisible = false;
    s->singleLine = false;
    s->singleLineProperty = false;
    s->autoSelect = true;
    s->expandLevel = 300;
    s->propertyWindowSortColumn = -2;
    s->propertyWindowSortAscending = false;
    VX_windows_config other;
    auto* w = static_cast<VX_window_config*>(other.Add());
    w->Id = "selector";
    w->Left = 10;
    w->Top = 20;
    w->Width = 640;
    w->Height = 480;
    w->WindowState = wsMaximized;
    w->Data = "columns=1,2";
    VX_windows_config* const owned = s->windowsGeometry;
    // `set_windowsGeometry` copies the items into the collection the settings already own, so the
    // stack object `other` can end with the test.
    s->set_windowsGeometry(&other);
    CHECK(s->windowsGeometry == owned); // copied in, not replaced
    REQUIRE(owned->Count() == 1);
    s->Free();

    const std::string text = file_bytes(path);
    CHECK(text.find("   <Property Name=\"filterCaseSensitive\" Type=\"9\">1</Property>\n") != std::string::npos);
    CHECK(text.find("   <Property Name=\"expandLevel\" Type=\"3\">300</Property>\n") != std::string::npos);
    CHECK(text.find("   <Property Name=\"propertyWindowSortColumn\" Type=\"2\">-2</Property>\n") != std::string::npos);
    CHECK(text.find("<Property Name=\"WindowState\" Type=\"7\">wsMaximized</Property>") != std::string::npos);
    // The geometry collection is written before the options.
    CHECK(text.find("<Property Name=\"windowsGeometry\" Type=\"14\">") < text.find("filterCaseSensitive"));

    auto* t = New<Settings>(path);
    CHECK(t->filterCaseSensitive);
    CHECK(t->filterWholeWords);
    CHECK_FALSE(t->filterHighlightResults);
    CHECK_FALSE(t->usePropertySets);
    CHECK(t->showAvailableProperties);
    CHECK_FALSE(t->panelOptionsVisible);
    CHECK_FALSE(t->singleLine);
    CHECK_FALSE(t->singleLineProperty);
    CHECK(t->autoSelect);
    CHECK(t->expandLevel == 300);
    CHECK(t->propertyWindowSortColumn == -2);
    CHECK_FALSE(t->propertyWindowSortAscending);
    REQUIRE(t->windowsGeometry->Count() == 1);
    VX_window_config* back = t->windowsGeometry->find_item("selector");
    REQUIRE(back);
    CHECK(back->Left == 10);
    CHECK(back->Top == 20);
    CHECK(back->Width == 640);
    CHECK(back->Height == 480);
    CHECK(back->WindowState == wsMaximized);
    CHECK(back->Data == AnsiString("columns=1,2"));
    t->Free();
    // A load followed by a save writes the same bytes.
    CHECK(file_bytes(path) == text); // a load and a save change nothing
    DeleteFileW(path.c_str());
}
