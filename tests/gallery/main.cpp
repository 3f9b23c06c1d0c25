// The controls gallery: a page per family of the library's controls, each in its states.
//
//   gallery.exe                        the window with its page switcher, for people
//   gallery.exe --save FOLDER          a picture of every page, FOLDER\<page>.png, and the page names
//                                      in FOLDER\pages.txt; exit code 0 when every picture was saved
//   gallery.exe --repaint PAGE COUNT   shows the page, repaints the window COUNT times and exits
//                                      (a GDI trace of the repaints shows what the painting does)
#include "gallery_window.h"
#include "ui_robot.h"

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <shellapi.h>

using namespace gallery;
using namespace vcl;

namespace {

// Moved off the window, so that no control shows the hot look of a mouse it does not have.
void parkMouse() { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1); }

int savePictures(GalleryForm* form, std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    CreateDirectoryW(folder.c_str(), nullptr);
    // Every page's name first: a picture that is then missing is seen as missing.
    {
        std::wofstream names(std::filesystem::path(folder + L"pages.txt"));
        for (const Page& page : Pages())
            names << page.name << L'\n';
    }
    int failed = 0;
    for (const Page& page : Pages()) {
        form->ShowPage(page);
        Settle();
        const std::wstring path = folder + page.name + L".png";
        if (!ui_robot::save_screenshot(form->PagePanel()->Handle(), path)) {
            std::fwprintf(stderr, L"gallery: the picture of page %ls was not saved\n", page.name);
            ++failed;
        }
    }
    return failed ? 1 : 0;
}

int repaint(GalleryForm* form, const wchar_t* name, int count)
{
    const Page* page = FindPage(name);
    if (!page) {
        std::fwprintf(stderr, L"gallery: no page %ls\n", name);
        return 2;
    }
    form->ShowPage(*page);
    Settle();
    for (int i = 0; i < count; ++i) {
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Application->ProcessMessages();
    }
    return 0;
}

int browse(GalleryForm* form)
{
    form->ShowPage(Pages().front());
    form->OnClose = [](TObject*, TCloseAction&) { Application->Terminate(); };
    while (!Application->Terminated())
        Application->HandleMessage();
    return 0;
}

int run(const std::vector<std::wstring>& args)
{
    const bool save = args.size() == 2 && args[0] == L"--save";
    const bool repaints = args.size() == 3 && args[0] == L"--repaint";
    if (!args.empty() && !save && !repaints) {
        std::fwprintf(stderr, L"usage: gallery.exe [--save FOLDER | --repaint PAGE COUNT]\n");
        return 2;
    }
    GalleryForm* form = New<GalleryForm>(nullptr);
    if (!args.empty())
        parkMouse();
    form->Show();
    int status = 0;
    if (save)
        status = savePictures(form, args[1]);
    else if (repaints)
        status = repaint(form, args[1].c_str(), std::wcstol(args[2].c_str(), nullptr, 10));
    else
        status = browse(form);
    form->Free();
    return status;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> args(argv + 1, argv + count);
    LocalFree(argv);
    try {
        return run(args);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gallery: %s\n", error.what());
        return 1;
    }
}
