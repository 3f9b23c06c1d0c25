// Uploads, timed, with the process's peak memory afterwards (the file is the request body as a
// stream, so the peak stays far below the file's size):
//   bench_upload.exe <session token> <project id> <file>
//       one upload into the current project through the platform client (the contribution, the
//       file into its container, the close); ORVANTA_API_URL and ORVANTA_UPLOAD_URL name the platform
//   bench_upload.exe --post <url> <file>
//       the file posted through the HTTP client layer alone (vcl's TNetHTTPClient), as the
//       platform client sends it
//   bench_upload.exe --winhttp <url> <file> <block bytes>
//       a bare WinHTTP loop: the file read and written in blocks of the given size, the floor
//       that Wine's WinHTTP sets for any client
// bench/upload_bench.py starts the receivers, makes the file, runs this under Wine and compares
// with curl.
#include "bench_clock.h"
#include "platform_client/orvanta_api.h"

#include "plugin/file_download_thread_data.h"
#include "vcl/NetHttp.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>
#include <psapi.h>
#include <winhttp.h>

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

void print_rate(long long size, double elapsed)
{
    std::printf("uploaded %lld bytes in %.3f s: %.1f MiB/s\n", size, elapsed,
                elapsed > 0 ? double(size) / (1024.0 * 1024.0) / elapsed : 0.0);
    std::printf("upload_seconds=%.6f\n", elapsed);
}

int post_through_client(const wchar_t* url, const wchar_t* path)
{
    vcl::TNetHTTPClient client(nullptr);
    vcl::TFileStream file(path, vcl::fmOpenRead | vcl::fmShareDenyWrite);
    vcl::TMemoryStream reply;
    print_memory("before");
    const double start = seconds();
    const vcl::_di_IHTTPResponse response =
        client.Execute(L"POST", url, &file, &reply, {{L"Content-Type", L"application/octet-stream"}});
    const double elapsed = seconds() - start;
    print_memory("after");
    print_rate(file.Size(), elapsed);
    return response->StatusCode() == 200 ? 0 : 1;
}

// The least any WinHTTP client can do: one request, the body written block by block as read.
int post_bare_winhttp(const wchar_t* url, const wchar_t* path, DWORD block)
{
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    wchar_t host[256], object[2048];
    parts.lpszHostName = host;
    parts.dwHostNameLength = 256;
    parts.lpszUrlPath = object;
    parts.dwUrlPathLength = 2048;
    if (!WinHttpCrackUrl(url, 0, 0, &parts))
        return 2;
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    LARGE_INTEGER size;
    GetFileSizeEx(file, &size);
    std::vector<unsigned char> buffer(block);
    print_memory("before");
    const double start = seconds();
    const HINTERNET session = WinHttpOpen(L"bench", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
    const HINTERNET connection = WinHttpConnect(session, host, parts.nPort, 0);
    const HINTERNET request = WinHttpOpenRequest(connection, L"POST", object, nullptr, nullptr, nullptr, 0);
    bool ok = request && WinHttpSendRequest(request, L"Content-Type: application/octet-stream", DWORD(-1), nullptr, 0,
                                            DWORD(size.QuadPart), 0);
    for (long long left = size.QuadPart; ok && left > 0;) {
        DWORD got = 0, written = 0;
        ok = ReadFile(file, buffer.data(), DWORD(std::min<long long>(left, block)), &got, nullptr) && got > 0 &&
             WinHttpWriteData(request, buffer.data(), got, &written) && written == got;
        left -= got;
    }
    DWORD status = 0, status_size = sizeof status;
    ok = ok && WinHttpReceiveResponse(request, nullptr) &&
         WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr, &status,
                             &status_size, nullptr) &&
         status == 200;
    for (DWORD read = 1; ok && read > 0;)
        ok = WinHttpReadData(request, buffer.data(), block, &read);
    const double elapsed = seconds() - start;
    WinHttpCloseHandle(request);
    WinHttpCloseHandle(connection);
    WinHttpCloseHandle(session);
    CloseHandle(file);
    print_memory("after");
    print_rate(size.QuadPart, elapsed);
    return ok ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    try {
        if (argc == 4 && std::wstring(argv[1]) == L"--post")
            return post_through_client(argv[2], argv[3]);
        if (argc == 5 && std::wstring(argv[1]) == L"--winhttp")
            return post_bare_winhttp(argv[2], argv[3], DWORD(_wtoi(argv[4])));
    } catch (...) {
        std::fprintf(stderr, "the benchmark failed with an exception\n");
        return 1;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_upload.exe <session token> <project id> <file>\n"
                             "       bench_upload.exe --post <url> <file>\n"
                             "       bench_upload.exe --winhttp <url> <file> <block bytes>\n");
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
        print_rate(size, elapsed);
        return result.IsSuccess() ? 0 : 1;
    } catch (...) {
        std::fprintf(stderr, "the benchmark failed with an exception\n");
        return 1;
    }
}
