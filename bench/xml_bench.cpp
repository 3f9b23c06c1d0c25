// The XML writer and reader on large documents, for bench/xml_bench.py, which runs this program
// under Wine and Python's xml.etree on the same files and prints the ratios.
//   bench_xml.exe write PATH MEGABYTES   writes a document of about that size (UTF-8)
//   bench_xml.exe read PATH              reads it into an Xml_Tree
// Each prints one line: "seconds <s> nodes <n> peak_bytes <b>" (peak working set of the process);
// the read adds "cpu_seconds <s>" (the process's user and kernel time for the read).
#include "bench_clock.h"
#include "vx_xml_tree.h"
#include "vx_xml_writer.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using bench::seconds;

unsigned long long peak_bytes()
{
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof c;
    GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
    return c.PeakWorkingSetSize;
}

const char* names[] = {"doc", "row", "id", "name", "value", "note"};
enum { DOC, ROW, ID, NAME, VALUE, NOTE };

// User and kernel time of the process: fairer than the clock when the machine is busy.
double cpu_seconds()
{
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    auto s = [](FILETIME t) { return double((unsigned long long)t.dwHighDateTime << 32 | t.dwLowDateTime) / 1e7; };
    return s(kernel) + s(user);
}

std::wstring wide(const char* s) { return std::wstring(s, s + std::strlen(s)); }

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 4) {
        const unsigned long long target = std::strtoull(argv[3], nullptr, 10) << 20;
        const double start = seconds();
        set_encoding_type(ENCD_UTF8);
        if (!xml_open_file_for_save(wide(argv[2]).c_str(), names, 6, nullptr, XML_NL_NONE))
            return 2;
        elem_start(DOC);
        unsigned long long n = 0, written = 0;
        char id[24];
        while (written < target) {
            std::snprintf(id, sizeof id, "%llu", n);
            elem_start_end_arg(ROW, ID, id, NAME, "Projekt \xB9\xE6\xEA \"B\" & <C>", -1);
            elem_start_stop_txt(VALUE, "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 1234.5678");
            elem_start_stop_txt(NOTE, "line one\r\nline two & more");
            elem_stop(ROW);
            ++n;
            written += 200; // about the bytes of one row
        }
        elem_stop(DOC);
        xml_close_file();
        std::printf("seconds %.3f nodes %llu peak_bytes %llu\n", seconds() - start, 1 + 3 * n, peak_bytes());
        return 0;
    }
    if (mode == "read" && argc == 3) {
        const double start = seconds(), cpu_start = cpu_seconds();
        Xml_Tree t(names, 6, false);
        if (!read_xml_tree(&t, wide(argv[2]).c_str(), nullptr, 0))
            return 3;
        std::printf("seconds %.3f nodes %d peak_bytes %llu cpu_seconds %.3f\n", seconds() - start, t.count, peak_bytes(),
                    cpu_seconds() - cpu_start);
        return 0;
    }
    std::fprintf(stderr, "usage: bench_xml write PATH MEGABYTES | read PATH\n");
    return 1;
}
