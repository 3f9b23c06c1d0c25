// The plug-in's three forms as their resources make them: each component's class, parent,
// bounds, alignment, font, options, tab order and handlers checked on the live form; the three
// RCDATA resources in orvanta.dll itself (loaded as data); and the progress window read on a
// thread of its own while the user-interface thread reads a selector, again and again.
#include "platform_client/forms/ifc_file_selector.h"
#include "platform_client/forms/project_selector.h"

#include "plugin/progress_dialog.h"

#include "vcl/SysInit.h"

#include <doctest/doctest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

using namespace vcl;

namespace {

// Gives doctest a std::string it can compare with the char literals in the rows and print when a
// check fails.
std::string utf8(const UnicodeString& text) { return UTF8String(text).str(); }

// What the resource gives one component (-1 / "" for what a row does not check).
struct Expected {
    const char* name;
    const char* className;
    const char* parent;
    TRect bounds;
    TAlign align;
    // -1 for labels, which are not windowed; any value of 0 or more also requires the control to
    // be a TWinControl.
    int tabOrder;
    // A null fontName skips all four font checks, so fontHeight, fontColor and bold are then only
    // placeholders.
    const char* fontName;
    int fontHeight;
    TColor fontColor;
    bool bold;
};

// Each row is looked up by name and must be a control owned by the form. REQUIRE stops the test
// case at the first missing row, so the rows after it go unchecked.
void checkComponents(TForm* form, const std::vector<Expected>& rows)
{
    for (const Expected& e : rows) {
        CAPTURE(e.name);
        // dynamic_cast yields null both for a missing name and for a component that is not a
        // TControl, and the REQUIRE below fails for either.
        auto* control = dynamic_cast<TControl*>(form->FindComponent(UnicodeString(UTF8String(e.name))));
        REQUIRE(control);
        CHECK(utf8(control->ClassName()) == e.className);
        CHECK(control->Owner() == form);
        REQUIRE(control->Parent());
        CHECK(utf8(control->Parent()->Name()) == e.parent);
        // These are the bounds after alignment. The aligned panels and grid therefore report the
        // form's client size: 700 wide, with the bottom panel from 360 to 400.
        CHECK(control->BoundsRect() == e.bounds);
        CHECK(control->Align() == e.align);
        if (e.tabOrder >= 0) {
            auto* windowed = dynamic_cast<TWinControl*>(control);
            REQUIRE(windowed);
            CHECK(windowed->TabOrder() == e.tabOrder);
        }
        if (e.fontName) {
            CHECK(utf8(control->Font()->Name()) == e.fontName);
            CHECK(control->Font()->Height() == e.fontHeight);
            CHECK(control->Font()->Color() == e.fontColor);
            CHECK(control->Font()->Style().Contains(fsBold) == e.bold);
        }
    }
}

// Covers the settings both selector grids share. rowHeight differs between them (20 and 22), and
// an empty widths list checks no column widths at all.
void checkGrid(TStringGrid* grid, int rowHeight, const std::vector<int>& widths)
{
    CHECK(grid->ColCount() == 4);
    CHECK(grid->RowCount() == 2);
    CHECK(grid->FixedCols() == 0);
    CHECK(grid->FixedRows() == 1);
    CHECK(grid->DefaultColWidth() == 100);
    CHECK(grid->DefaultRowHeight() == rowHeight);
    // The options must equal exactly this set, so an extra or a missing option fails the check.
    CHECK(grid->Options() == TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
                                          goRowSelect, goColSizing});
    for (size_t i = 0; i < widths.size(); ++i)
        CHECK(grid->ColWidths(int(i)) == widths[i]);
    // The handlers are only checked to be bound here; the project selector's test then runs
    // OnSelectCell itself.
    CHECK(grid->OnSelectCell);
    CHECK(grid->OnDblClick);
}

// By the VCL rule, the Default button answers Enter and the Cancel button answers Escape. The two
// buttons must each take exactly one of the roles, and OK starts out disabled.
void checkButtons(TButton* ok, TButton* cancel)
{
    CHECK(ok->Default());
    CHECK_FALSE(ok->Cancel());
    CHECK_FALSE(ok->Enabled());
    CHECK(utf8(ok->Caption()) == "OK");
    CHECK(cancel->Cancel());
    CHECK_FALSE(cancel->Default());
    CHECK(cancel->Enabled());
    CHECK(utf8(cancel->Caption()) == "Cancel");
    // The callers call buttonCancel->OnClick directly, so a missing handler has to stop the test
    // case before that call.
    REQUIRE(ok->OnClick);
    REQUIRE(cancel->OnClick);
}

// The form-level colour and font that all three form resources set.
void checkFormFont(TForm* form)
{
    CHECK(form->Color() == clBtnFace);
    CHECK(utf8(form->Font()->Name()) == "Tahoma");
    CHECK(form->Font()->Height() == -11);
    CHECK(form->Font()->Color() == clWindowText);
    CHECK(form->Font()->Charset() == DEFAULT_CHARSET);
    CHECK(form->Font()->Style() == TFontStyles{});
}

// The whole path, with the drive Wine gives the Linux root.
std::wstring dllPath()
{
    // Each char is widened through unsigned char so that bytes above 127 do not turn negative. For
    // example, "/a/b.dll" becomes "Z:\a\b.dll".
    std::wstring path = L"Z:";
    for (const char c : std::string(ORVANTA_DLL_PATH))
        path += c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(c));
    return path;
}

// Returns an empty string when the resource is missing or cannot be locked, so the caller's size
// check catches both. The bytes are copied out while the module is still loaded.
std::string resourceBytes(HMODULE module, const wchar_t* name)
{
    HRSRC info = FindResourceW(module, name, RT_RCDATA);
    if (!info)
        return {};
    HGLOBAL data = LoadResource(module, info);
    const char* bytes = static_cast<const char*>(LockResource(data));
    return bytes ? std::string(bytes, SizeofResource(module, info)) : std::string();
}

} // namespace

// Builds the form from its resource and checks the form, each component and the two handlers that
// can run without a server.
TEST_CASE("the project selector from its resource: the form's table on the live form")
{
    // The form has no owner, so the Free at the end is its only release.
    auto* form = New<TformProjectSelector>(nullptr, nullptr);
    form->HandleNeeded(); // aligned in the client area its border gives
    CHECK(utf8(form->Name()) == "formProjectSelector");
    CHECK(form->ClientWidth() == 700);
    CHECK(form->ClientHeight() == 400);
    CHECK(form->BorderStyle() == bsSizeable);
    CHECK(form->Position() == poDesigned);
    checkFormFont(form);
    CHECK(form->OnShow);
    // labelTitle's expected size is its own Width and Height, so only its left and top are fixed
    // by the row. labelInfo, which does not size itself, has the fixed 400 by 14 box.
    checkComponents(form, {
        {"panelTop", "TPanel", "formProjectSelector", TRect(0, 0, 700, 60), alTop, 0, nullptr, 0, 0, false},
        {"labelTitle", "TLabel", "panelTop", TRect(16, 16, 16 + form->labelTitle->Width(), 16 + form->labelTitle->Height()),
         alNone, -1, "Tahoma", -16, clWindowText, true},
        {"labelInfo", "TLabel", "panelTop", TRect(16, 40, 416, 54), alNone, -1, "Tahoma", -11, clNavy, false},
        {"gridProjects", "TStringGrid", "formProjectSelector", TRect(0, 60, 700, 360), alClient, 1, nullptr, 0, 0, false},
        {"panelBottom", "TPanel", "formProjectSelector", TRect(0, 360, 700, 400), alBottom, 2, nullptr, 0, 0, false},
        {"buttonOk", "TButton", "panelBottom", TRect(520, 8, 595, 33), alNone, 0, nullptr, 0, 0, false},
        {"buttonCancel", "TButton", "panelBottom", TRect(610, 8, 685, 33), alNone, 1, nullptr, 0, 0, false},
    });
    CHECK(form->panelTop->BevelOuter() == bvNone);
    CHECK(form->panelBottom->BevelOuter() == bvNone);
    CHECK_FALSE(form->labelInfo->AutoSize());
    // The widths list is empty, so no column width of this grid is checked.
    checkGrid(form->gridProjects, 20, {});
    checkButtons(form->buttonOk, form->buttonCancel);
    // The handlers are the form's: Cancel ends the dialog, a row selects its project.
    form->buttonCancel->OnClick(form->buttonCancel);
    CHECK(form->ModalResult() == mrCancel);
    // One project fills grid row 1, below the fixed header row 0. Selecting column 0 of that row
    // must hand back its id, 12.
    OrvApi::Project project;
    project.id = 12;
    project.name = L"Most";
    form->setProjects({project});
    bool can = true;
    // The handler takes can by reference and may clear it. Only the selected id is checked here.
    form->gridProjects->OnSelectCell(form->gridProjects, 0, 1, can);
    CHECK(form->selectedProjectId == 12);
    // The form has no owner, so it is released here.
    form->Free();
}

TEST_CASE("the IFC file selector from its resource: the form's table on the live form")
{
    // Like the project selector's test, with the captions checked as well and fixed widths for all
    // four columns.
    auto* form = New<TformIfcFileSelector>(nullptr, nullptr, nullptr);
    form->HandleNeeded();
    CHECK(utf8(form->Name()) == "formIfcFileSelector");
    CHECK(utf8(form->Caption()) == "IFC File Selection");
    CHECK(form->ClientWidth() == 800);
    CHECK(form->ClientHeight() == 450);
    CHECK(form->Position() == poScreenCenter);
    checkFormFont(form);
    CHECK(form->OnShow);
    checkComponents(form, {
        {"panelTop", "TPanel", "formIfcFileSelector", TRect(0, 0, 800, 70), alTop, 0, nullptr, 0, 0, false},
        {"labelTitle", "TLabel", "panelTop", TRect(16, 16, 16 + form->labelTitle->Width(), 16 + form->labelTitle->Height()),
         alNone, -1, "Tahoma", -16, clWindowText, true},
        {"labelInfo", "TLabel", "panelTop", TRect(16, 45, 16 + form->labelInfo->Width(), 45 + form->labelInfo->Height()),
         alNone, -1, "Tahoma", -11, clNavy, false},
        {"gridFiles", "TStringGrid", "formIfcFileSelector", TRect(0, 70, 800, 410), alClient, 1, nullptr, 0, 0, false},
        {"panelBottom", "TPanel", "formIfcFileSelector", TRect(0, 410, 800, 450), alBottom, 2, nullptr, 0, 0, false},
        {"buttonOk", "TButton", "panelBottom", TRect(620, 8, 695, 33), alNone, 0, nullptr, 0, 0, false},
        {"buttonCancel", "TButton", "panelBottom", TRect(710, 8, 785, 33), alNone, 1, nullptr, 0, 0, false},
    });
    CHECK(utf8(form->labelTitle->Caption()) == "Select IFC file to download:");
    CHECK(utf8(form->labelInfo->Caption()) == "Select file from the list below and click OK or double-click on file");
    // The column widths 250 + 200 + 200 + 140 make 790, which fits in the 800-pixel client width.
    checkGrid(form->gridFiles, 22, {250, 200, 200, 140});
    checkButtons(form->buttonOk, form->buttonCancel);
    form->buttonCancel->OnClick(form->buttonCancel);
    CHECK(form->ModalResult() == mrCancel);
    form->Free();
}

// Only what the stream sets is checked; the title and texts given to the constructor are not
// compared.
TEST_CASE("the progress window from its resource, before the constructor's own settings")
{
    auto* form = New<TformProgressDialog>(nullptr, nullptr, L"Tytuł", L"", L"", L"", L"", L"", L"");
    CHECK(utf8(form->Name()) == "formProgressDialog");
    checkFormFont(form);
    CHECK(form->BorderStyle() == bsDialog);
    CHECK(form->Position() == poScreenCenter);
    CHECK(form->Left() == 0);
    CHECK(form->Top() == 0);
    // The resource binds the close handler: closing hides the window and stops the timer.
    REQUIRE(form->OnClose);
    // The timer is switched on first, so a disabled timer afterwards shows that the handler
    // stopped it.
    form->timerUpdate->SetEnabled(true);
    // The action starts as caFree, so reading caHide afterwards proves that the handler set it.
    TCloseAction action = caFree;
    form->OnClose(form, action);
    CHECK(action == caHide);
    CHECK_FALSE(form->timerUpdate->Enabled());
    form->Free();
}

// Compares each form stream stored in the DLL with the one in this test program, byte for byte.
TEST_CASE("orvanta.dll, loaded as data, holds the three forms under their class names")
{
    // Loaded as a data file and image resource, the DLL's code is not run, so only its resources
    // are read.
    HMODULE dll = LoadLibraryExW(dllPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    REQUIRE(dll);
    for (const wchar_t* name : {L"TFORMPROGRESSDIALOG", L"TFORMPROJECTSELECTOR", L"TFORMIFCFILESELECTOR"}) {
        CAPTURE(utf8(name));
        const std::string inDll = resourceBytes(dll, name);
        // More than 4 bytes keeps the signature compare in range; a missing resource comes back
        // empty and fails here.
        REQUIRE(inDll.size() > 4);
        // TPF0 is the signature that opens a binary VCL form stream.
        CHECK(inDll.compare(0, 4, "TPF0") == 0);
        // The same stream as the one this program reads its forms from.
        CHECK(inDll == resourceBytes(HInstance(), name));
    }
    FreeLibrary(dll);
}

// Runs 20 rounds, because a race between the two threads shows only in some of them.
TEST_CASE("a progress window read on its own thread while the user-interface thread reads selectors")
{
    for (int round = 0; round < 20; ++round) {
        CAPTURE(round);
        std::atomic<bool> done{false};
        // Starts as "not run", so a thread that never reaches its assignment still fails the final
        // check.
        std::string progressFailure = "not run";
        std::thread progress([&] {
            try {
                auto* window = New<TformProgressDialog>(nullptr, nullptr, L"Transfer pliku", L"Przygotowywanie...",
                                                        L"Anuluj", L"Zamknij", L"OK", L"Błąd", L"Anulowanie...");
                window->ShowProgress(L"Pobieranie", L"C:\\a\\b.ifc", 100);
                window->UpdateProgress(50);
                // The progress bar was shown with a maximum of 100 and set to 50, so 50 is its
                // expected position.
                const bool right = window->Name() == L"formProgressDialog" && window->OnClose &&
                                   window->Font()->Name() == L"Tahoma" && window->progressBar->Position() == 50;
                window->Free();
                // This is written before done, and the main thread reads it only after join, which
                // orders the write before the read.
                progressFailure = right ? "" : "the window read on the thread is not as its resource says";
            } catch (const std::exception& e) {
                progressFailure = e.what();
            }
            // done is atomic so that the main thread's polling loop can read it while this thread
            // sets it.
            done = true;
        });
        // Three pairs of selectors are built per round on this thread while the worker builds its
        // window, so both threads read form resources at the same time.
        for (int i = 0; i < 3; ++i) {
            auto* selector = New<TformProjectSelector>(nullptr, nullptr);
            auto* files = New<TformIfcFileSelector>(nullptr, nullptr, nullptr);
            CHECK(selector->gridProjects->Parent() == selector);
            CHECK(files->gridFiles->ColWidths(0) == 250);
            CHECK(files->buttonCancel->Cancel());
            files->Free();
            selector->Free();
        }
        // Waits up to 30 s, polling every 5 ms.
        const ULONGLONG end = GetTickCount64() + 30000;
        while (!done && GetTickCount64() < end)
            Sleep(5);
        if (!done) {
            // A joinable std::thread destroyed as FAIL leaves the scope would call std::terminate,
            // so the thread is detached first.
            progress.detach();
            FAIL("the progress thread did not end within 30 s");
        }
        progress.join();
        // An empty string means the worker built, used and freed its window as expected.
        CHECK(progressFailure == "");
    }
}
