// The compressed file layer against zlib itself: saving and opening a compressed vx file of 1 MiB
// and 64 MiB bodies through mmsm, and compress2 (level 1) / uncompress of the same bytes in
// memory. Prints the times, the ratio of the two and the compression ratio.
//   bench_mmsm.exe [folder]      (the temporary folder by default)
#include "bench_clock.h"
#include "mmsm.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>
#include <zlib.h>

namespace {

using bench::seconds;

// Text-like content with some noise: compresses about as a grid's or XML writer's output does.
std::vector<unsigned char> make_body(size_t n)
{
    std::vector<unsigned char> body(n);
    unsigned x = 12345;
    const char* words[] = {"<row id=\"", "\" name=\"", "Projekt ", "\" value=\"", "\"/>\n", "0", "1.25", "abc"};
    for (size_t i = 0; i < n;) {
        x = x * 1103515245u + 12345u;
        const char* w = words[(x >> 16) % 8];
        for (; *w && i < n; ++w)
            body[i++] = static_cast<unsigned char>(*w);
        if (i < n && (x & 0x100))
            body[i++] = static_cast<unsigned char>('0' + (x >> 24) % 10);
    }
    return body;
}

void run(const std::wstring& folder, size_t n)
{
    const std::vector<unsigned char> body = make_body(n);
    const std::wstring path = folder + L"bench_mmsm.vx";

    double t0 = seconds();
    VX_HEADER header;
    const int out = mmsm_create_vx_file(path.c_str(), MMSM_COMPRESSED, &header, 1, 1);
    mmsm_write(out, body.data(), body.size());
    const bool saved = mmsm_save_file(out);
    const long long file_size = vxfl_filelength(out);
    close_vx_file(out);
    const double save = seconds() - t0;

    t0 = seconds();
    const int in = mmsm_open(path.c_str(), MMSM_COMPRESSED, 0x8000, 384);
    const bool opened = in >= 0 && mmsm_filelength(in) == static_cast<long long>(sizeof(VX_HEADER) + n);
    mmsm_close(in);
    const double open = seconds() - t0;
    DeleteFileW(path.c_str());

    std::vector<unsigned char> packed(compressBound(uLong(n)));
    uLongf packed_size = uLongf(packed.size());
    t0 = seconds();
    compress2(packed.data(), &packed_size, body.data(), uLong(n), 1);
    const double compress = seconds() - t0;
    std::vector<unsigned char> back(n);
    uLongf back_size = uLongf(n);
    t0 = seconds();
    uncompress(back.data(), &back_size, packed.data(), packed_size);
    const double inflate = seconds() - t0;

    std::printf("%6zu KiB body: file %lld bytes (%.1f%%)%s\n", n / 1024, file_size, 100.0 * double(file_size) / double(n),
                saved && opened ? "" : "  FAILED");
    std::printf("  save %8.3f ms   compress2  %8.3f ms   ratio %.2f\n", save * 1e3, compress * 1e3, save / compress);
    std::printf("  open %8.3f ms   uncompress %8.3f ms   ratio %.2f\n", open * 1e3, inflate * 1e3, open / inflate);
}

} // namespace

int main(int argc, char** argv)
{
    std::wstring folder;
    if (argc > 1) {
        folder = std::wstring(argv[1], argv[1] + std::strlen(argv[1]));
        if (!folder.empty() && folder.back() != L'\\')
            folder += L'\\';
    } else {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = temp;
    }
    run(folder, size_t(1) << 20);
    run(folder, size_t(64) << 20);
    return 0;
}
