// The zip container of a workbook: each part raw-deflated through zlib with its CRC-32, the
// central directory after them. No zip64: a part or a container beyond 4 GiB raises EXLSError.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xlsx {

class Zip_Writer {
public:
    // Appends a part (its name in ASCII, "/" between folders).
    void add(const std::string& name, const std::string& data);
    // The whole container: the parts, the central directory and its end record.
    std::string finish();

private:
    struct Entry {
        std::string name;
        std::uint32_t crc, compressed, size, offset;
    };
    std::string out_;
    std::vector<Entry> entries_;
    std::uint16_t time_ = 0, date_ = 0;
};

} // namespace xlsx
