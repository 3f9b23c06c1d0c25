// One download through the platform client (the contribution, its document, the direct address),
// timed, with the process's peak memory afterwards: the body streams to disk as it arrives, so the
// peak stays far below the file's size.
//   bench_download.exe <session token> <contribution id> <file name> <folder>
// The file lands in <folder>, made the temporary folder of this process. ORVANTA_API_URL names the
// platform (bench/download_bench.py starts the mock platform, runs this under Wine and compares
// with curl fetching the same file).
#include "bench_clock.h"
#include "platform_client/orvanta_api.h"

#include "plugin/file_download_thread_data.h"

#include <cstdio>
#include <windows.h>
#include <psapi.h>

namespace {

using bench::seconds;

void print_memory()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    std::printf("peak working set %.1f MiB, peak private bytes %.1f MiB\n",
                double(counters.PeakWorkingSetSize) / 1048576.0, double(counters.PeakPagefileUsage) / 1048576.0);
    std::printf("peak_working_set_bytes=%llu\n", (unsigned long long)counters.PeakWorkingSetSize);
    std::printf("peak_private_bytes=%llu\n", (unsigned long long)counters.PeakPagefileUsage);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_download.exe <session token> <contribution id> <file name> <folder>\n");
        return 2;
    }
    try {
        // GetTempPath reads TMP first: the file goes where the caller can find and remove it.
        SetEnvironmentVariableW(L"TMP", argv[4]);
        OrvApi::OrvantaApi api(L"bench", L"bench-secret", nullptr);
        api.sessionId = argv[1];
        FileDownloadThreadData::Ptr record = FileDownloadThreadData::Create();
        for (int i = 0; i < FileDownloadThreadData::textCount; ++i)
            record->text(i) = FileDownloadThreadData::textKeys[i];
        const double start = seconds();
        const vcl::UnicodeString path = api.DownloadFileFromContribution(argv[2], argv[3], record.get());
        const double elapsed = seconds() - start;
        if (path.IsEmpty()) {
            std::fprintf(stderr, "the download failed\n");
            return 1;
        }
        std::printf("downloaded %lld bytes to %ls in %.3f s\n", (long long)record->currentSize.load(), path.c_str(),
                    elapsed);
        std::printf("download_seconds=%.6f\n", elapsed);
        print_memory();
        return 0;
    } catch (...) {
        std::fprintf(stderr, "the benchmark failed with an exception\n");
        return 1;
    }
}
