// Helper program of check_vx_files.py: writes and reads vx files so that Python's struct and zlib
// can check them from outside.
//   header PATH            a direct vx file: type 7, version 3, name "VX_FILE 2.15", description "ab"
//   zip PATH N EXT         a compressed vx file with the extension EXT ("-": none) and N body bytes
//   unzip PATH OUT         opens a compressed vx file and writes its whole content to OUT plainly
#include "mmsm.h"
#include "vxfl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring wide(const char* s) { return std::wstring(s, s + std::strlen(s)); }

// The body the Python side expects: a mix that compresses, but not to nothing.
unsigned char body_byte(unsigned i) { return static_cast<unsigned char>((1ULL * i * i + i / 7) % 251); }

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "header" && argc == 3) {
        VX_HEADER h(7, 3, "VX_FILE 2.15");
        VXFL_HDR_STRING text{};
        std::strcpy(text.text, "ab");
        vxfl_pack_header_description(h.description, &text);
        const int f = mmsm_create_vx_file(wide(argv[2]).c_str(), MMSM_DIRECT, &h, 3, 7);
        if (f < 0)
            return 2;
        close_vx_file(f);
        return 0;
    }
    if (mode == "zip" && argc == 5) {
        const std::wstring path = wide(argv[2]);
        const std::string ext = std::strcmp(argv[4], "-") == 0 ? "" : argv[4];
        VX_HEADER h(9, 1, nullptr);
        h.ex_size = static_cast<unsigned short>(ext.size());
        const int f = mmsm_create_vx_file(path.c_str(), MMSM_COMPRESSED, &h, 1, 9);
        if (f < 0)
            return 2;
        mmsm_write(f, ext.data(), ext.size());
        const unsigned n = unsigned(std::atoi(argv[3]));
        std::vector<unsigned char> body(n);
        for (unsigned i = 0; i < n; ++i)
            body[i] = body_byte(i);
        mmsm_write(f, body.data(), n);
        if (!mmsm_save_file(f))
            return 3;
        mmsm_close(f);
        return 0;
    }
    if (mode == "unzip" && argc == 4) {
        const int f = mmsm_open(wide(argv[2]).c_str(), MMSM_COMPRESSED, VXFL_O_READ | VXFL_O_BINARY, 384);
        if (f < 0) {
            std::printf("refused\n");
            return 3;
        }
        FILE* out = std::fopen(argv[3], "wb");
        const size_t size = size_t(mmsm_filelength(f));
        std::fwrite(mmsm_get_file_buffer(f, 0), 1, size, out);
        std::fclose(out);
        mmsm_close(f);
        return 0;
    }
    std::printf("unknown mode\n");
    return 99;
}
