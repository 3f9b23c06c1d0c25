// The browse control on long reports: prepare of a million lazily read lines with a 20-column
// raster (one painting reads the rows that show), and fill of 100 000 framed lines.
//   bench_browse.exe [prepare_lines [fill_lines]]
// Each step prints one line: "<step> lines <n> cols <c> seconds <s> private_bytes <b> bytes_per_line <x>"
// (private bytes the step added to the process) and the run ends with the peak working set.
// A grid that kept every cell of every row (40 bytes on x86-64, 24 in the 32-bit build) would
// need lines x columns x that for the same report: the line "full_grid_bytes" prints it.
#include "bench_clock.h"
#include "vx_browse.h"

#include "vcl/Forms.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace vcl;
using bench::seconds;

unsigned long long private_bytes()
{
    // Wine leaves PrivateUsage at 0; the committed bytes are the same measure here.
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof c;
    GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
    return c.PagefileUsage;
}

unsigned long long peak_working_set()
{
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof c;
    GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
    return c.PeakWorkingSetSize;
}

// A report line of about 100 characters: single frames around a number and a text.
std::string framed_line(int n)
{
    std::string line = "\xB3 ";
    const std::string number = std::to_string(n);
    line += std::string(8 - std::min<size_t>(8, number.size()), ' ') + number;
    line += " \xB3 Pozycja raportu numer " + number;
    line.resize(96, ' ');
    line += "\xB3";
    return line;
}

void report(const char* step, int lines, int cols, double start, unsigned long long before)
{
    const double elapsed = seconds() - start;
    const long long added = (long long)private_bytes() - (long long)before;
    std::printf("%s lines %d cols %d seconds %.3f private_bytes %lld bytes_per_line %.1f\n", step, lines, cols,
                elapsed, added, lines ? double(added) / lines : 0.0);
    std::printf("full_grid_bytes %s %llu\n", step, (unsigned long long)lines * unsigned(cols) * 40ull);
}

} // namespace

int main(int argc, char** argv)
{
    const int prepareLines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int fillLines = argc > 2 ? std::atoi(argv[2]) : 100000;

    TForm* form = New<TForm>(nullptr);
    form->SetBounds(0, 0, 800, 600);
    VX_browse* browse = New<VX_browse>(form);
    browse->SetParent(form);
    browse->SetBounds(0, 0, 780, 560);
    TFont font;
    font.SetName(L"DejaVu Sans Mono");
    font.SetHeight(-14);
    browse->set_font(&font);
    browse->HandleNeeded();
    browse->GetTextLine = [](TObject*, int line, AnsiString& text, void* data) {
        const int count = *static_cast<int*>(data);
        if (line >= count)
            return false;
        // Row 0 is wide enough for the largest raster.
        text = AnsiString(line == 0 ? std::string(400, '\xC4') : framed_line(line));
        return true;
    };
    TBitmap bitmap;
    bitmap.SetSize(browse->ClientWidth(), browse->ClientHeight());

    int count = prepareLines;
    unsigned long long before = private_bytes();
    double start = seconds();
    browse->prepare(&count, 0, count);
    browse->Perform(WM_PAINT, WPARAM(bitmap.Canvas()->Handle()), 0);
    report("prepare", browse->RowCount(), browse->ColCount(), start, before);

    browse->clear();
    count = fillLines;
    before = private_bytes();
    start = seconds();
    browse->fill(&count, 0);
    report("fill", browse->RowCount(), browse->ColCount(), start, before);

    std::printf("peak_working_set %llu\n", peak_working_set());
    form->Free();
    return 0;
}
