// One upload into the current project through the platform client (the contribution, the file
// into its container, the close), timed, with the process's peak memory afterwards: the file is
// the request body as a stream, so the peak stays far below the file's size.
//   bench_upload.exe <session token> <project id> <file>
// ORVANTA_API_URL and ORVANTA_UPLOAD_URL name the platform (bench/upload_bench.py starts the mock
// platform, makes the file, runs this under Wine and compares with curl).
#include "bench_clock.h"
#include "platform_client/orvanta_api.h"

#include "plugin/file_download_thread_data.h"

#include <cstdio>
#include <string>
#include <windows.h>
#include <psapi.h>

namespace {

using bench::seconds;

double mib(SIZE_T bytes) { return double(bytes) / (1024.0 * 1024.0); }

void print_memory(const char* when)
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    std::printf("%s: working set %.1f MiB, peak working set %.1f MiB, peak private bytes %.1f MiB\n", when,
                mib(counters.WorkingSetSize), mib(counters.PeakWorkingSetSize), mib(counters.PeakPagefileUsage));
    std::printf("%s_peak_working_set_bytes=%llu\n", when, (unsigned long long)counters.PeakWorkingSetSize);
    std::printf("%s_peak_private_bytes=%llu\n", when, (unsigned long long)counters.PeakPagefileUsage);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_upload.exe <session token> <project id> <file>\n");
        return 2;
    }
    try {
        OrvApi::OrvantaApi api(L"417:6F1C2A9E-3B7D-4E58-9A21-C04D8E5F7B36", L"B82E4D17-95CA-4F03-8E6B-2D7A19C3F540",
                               nullptr);
        api.sessionId = argv[1];
        api.currentProjectId = _wtoi(argv[2]);
        FileDownloadThreadData::Ptr record = FileDownloadThreadData::Create();
        record->upload_success = L"uploaded";
        print_memory("before");
        const double start = seconds();
        const OrvApi::ApiResult result = api.PutFileInCurrentProject(argv[3], record.get());
        const double elapsed = seconds() - start;
        print_memory("after");
        const long long size = record->totalSize;
        std::printf("result: %ls %ls\n", result.GetStatus().c_str(), result.GetErrorMessage().c_str());
        std::printf("uploaded %lld bytes in %.3f s: %.1f MiB/s\n", size, elapsed,
                    elapsed > 0 ? double(size) / (1024.0 * 1024.0) / elapsed : 0.0);
        std::printf("upload_seconds=%.6f\n", elapsed);
        return result.IsSuccess() ? 0 : 1;
    } catch (...) {
        std::fprintf(stderr, "the benchmark failed with an exception\n");
        return 1;
    }
}
