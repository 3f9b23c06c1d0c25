// The compressed file layer against zlib itself in the same process: saving and opening a
// compressed vx file of 1 MiB and 64 MiB bodies through mmsm, and raw zlib doing the same work
// (compress2 at level 1 and one write; one read and uncompress into a block of the known size).
// Prints the medians of paired runs, the ratio with its range, and the peak memory.
//   bench_mmsm.exe [folder]      (the temporary folder by default)
#include "bench_clock.h"
#include "mmsm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>
#include <psapi.h>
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

// Raw zlib with the same file work as the layer: the body compressed with compress2 and written
// whole; read whole and inflated with uncompress into a block of the known size.
double reference_save(const std::wstring& path, const std::vector<unsigned char>& body)
{
    const double t0 = seconds();
    uLongf packed_size = compressBound(uLong(body.size()));
    unsigned char* packed = static_cast<unsigned char*>(std::malloc(packed_size));
    compress2(packed, &packed_size, body.data(), uLong(body.size()), 1);
    const HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, packed, DWORD(packed_size), &written, nullptr);
    FlushFileBuffers(f);
    CloseHandle(f);
    std::free(packed);
    return seconds() - t0;
}

double reference_open(const std::wstring& path, size_t n)
{
    const double t0 = seconds();
    const HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const DWORD size = GetFileSize(f, nullptr);
    unsigned char* packed = static_cast<unsigned char*>(std::malloc(size));
    DWORD got = 0;
    ReadFile(f, packed, size, &got, nullptr);
    CloseHandle(f);
    unsigned char* body = static_cast<unsigned char*>(std::malloc(n));
    uLongf body_size = uLongf(n);
    const bool ok = uncompress(body, &body_size, packed, got) == Z_OK && body_size == n;
    std::free(body);
    std::free(packed);
    const double elapsed = seconds() - t0;
    return ok ? elapsed : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void print_pairs(const char* what, const std::vector<double>& ours, const std::vector<double>& raw)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / raw[i]);
    std::printf("  %s: mmsm %8.2f ms   raw zlib %8.2f ms   ratio %.2f (%.2f-%.2f over %zu pairs)\n", what,
                median(ours) * 1e3, median(raw) * 1e3, median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), ratios.size());
}

void run(const std::wstring& folder, size_t n, int pairs)
{
    const std::vector<unsigned char> body = make_body(n);
    const std::wstring path = folder + L"bench_mmsm.vx", raw_path = folder + L"bench_mmsm.raw";
    std::vector<double> save, open, raw_save, raw_open;
    long long file_size = 0;
    bool all_ok = true;
    for (int i = 0; i < pairs; ++i) {
        // The pairs alternate which side goes first, so that neither always meets a warm cache.
        const bool raw_first = i % 2;
        if (raw_first)
            raw_save.push_back(reference_save(raw_path, body));
        double t0 = seconds();
        VX_HEADER header;
        const int out = mmsm_create_vx_file(path.c_str(), MMSM_COMPRESSED, &header, 1, 1);
        mmsm_write(out, body.data(), body.size());
        all_ok = mmsm_save_file(out) && all_ok;
        file_size = vxfl_filelength(out);
        close_vx_file(out);
        save.push_back(seconds() - t0);
        if (!raw_first)
            raw_save.push_back(reference_save(raw_path, body));

        if (raw_first)
            raw_open.push_back(reference_open(raw_path, n));
        t0 = seconds();
        const int in = mmsm_open(path.c_str(), MMSM_COMPRESSED, 0x8000, 384);
        all_ok = in >= 0 && mmsm_filelength(in) == static_cast<long long>(sizeof(VX_HEADER) + n) &&
                 std::memcmp(mmsm_get_file_buffer(in, sizeof(VX_HEADER)), body.data(), n) == 0 && all_ok;
        // The comparison is not part of the open's time.
        const double opened = seconds() - t0;
        t0 = seconds();
        mmsm_close(in);
        open.push_back(opened + (seconds() - t0));
        if (!raw_first)
            raw_open.push_back(reference_open(raw_path, n));
        all_ok = raw_open.back() > 0 && all_ok;
    }
    DeleteFileW(path.c_str());
    DeleteFileW(raw_path.c_str());
    std::printf("%6zu KiB body: file %lld bytes (%.1f%%)%s\n", n / 1024, file_size, 100.0 * double(file_size) / double(n),
                all_ok ? "" : "  FAILED");
    print_pairs("save", save, raw_save);
    print_pairs("open", open, raw_open);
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
    run(folder, size_t(1) << 20, 15);
    run(folder, size_t(64) << 20, 7);
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof c;
    GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
    std::printf("peak working set %.1f MiB (the 64 MiB body is held three times: the source, the layer's block, "
                "the reference's block)\n",
                double(c.PeakWorkingSetSize) / 1048576.0);
    return 0;
}
