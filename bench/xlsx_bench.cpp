// The workbook writer on a large grid export: ROWS rows of 12 columns, each cell given its value
// and whole look one by one as the grid export does (every fifth row shaded, the last four
// columns right-aligned numbers). Prints the time to fill the sheet, the time to write the file,
// the file's size and the peak memory.
//   bench_xlsx.exe [rows] [folder]      (100000 rows, the temporary folder by default)
#include "bench_clock.h"
#include "xlsx/XLSReadWriteII5.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <windows.h>
#include <psapi.h>

using namespace xlsx;

namespace {

void fill(TXLSWorksheet* s, int rows)
{
    for (int col = 0; col < 12; ++col)
        s->GetColumns()->GetItems(col)->SetPixelWidth(64 + col * 8);
    for (int row = 0; row < rows; ++row) {
        s->GetRows()->GetItems(row)->SetPixelHeight(18);
        for (int col = 0; col < 12; ++col) {
            const bool number = col >= 8;
            if (number)
                s->SetAsFloat(col, row, row * 1.25 + col);
            else
                s->SetAsString(col, row, L"Element " + vcl::UnicodeString(row % 977) + L"/" + vcl::UnicodeString(col));
            TXLSCell* c = s->GetCell(col, row);
            c->SetHorizAlignment(number ? chaRight : chaLeft);
            c->SetVertAlignment(cvaTop);
            c->SetWrapText(true);
            c->SetFontCharset(238);
            c->SetFontName(L"Tahoma");
            c->SetFontSize(8);
            c->SetFontStyle(row == 0 ? TXLSFontStyles{xfsBold} : TXLSFontStyles{});
            c->SetFontColor(0x000000);
            c->SetFillPatternForeColorRGB(row % 5 == 0 ? 0xE0E0E0 : 0xFFFFFF);
            c->SetBorderLeftStyle(cbsThin);
            c->SetBorderLeftColor(xcBlack);
            c->SetBorderRightStyle(cbsThin);
            c->SetBorderRightColor(xcBlack);
            c->SetBorderTopStyle(cbsThin);
            c->SetBorderTopColor(xcBlack);
            c->SetBorderBottomStyle(cbsThin);
            c->SetBorderBottomColor(xcBlack);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::wstring folder;
    if (argc > 2) {
        folder = std::wstring(argv[2], argv[2] + std::strlen(argv[2]));
    } else {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = temp;
    }
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    const std::wstring path = folder + L"bench_xlsx.xlsx";

    auto* xls = vcl::New<TXLSReadWriteII5>(nullptr);
    const double t0 = bench::seconds();
    fill(xls->GetItems(0), rows);
    const double t1 = bench::seconds();
    xls->SetFilename(path);
    try {
        xls->Write();
    } catch (const EXLSError& e) {
        std::printf("error: %s\n", e.what());
        xls->Free();
        return 1;
    }
    const double t2 = bench::seconds();
    xls->Free();

    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    DeleteFileW(path.c_str());
    PROCESS_MEMORY_COUNTERS c{};
    GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
    std::printf("%d rows x 12 columns: fill %.3f s, write %.3f s (%.0f cells/s), file %.1f MiB, peak memory %.0f MiB\n",
                rows, t1 - t0, t2 - t1, rows * 12 / (t2 - t1), data.nFileSizeLow / 1048576.0,
                c.PeakWorkingSetSize / 1048576.0);
    return 0;
}
