// The workbook's table of cell texts: each distinct text once, cells refer to it by index.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace xlsx {

class Shared_Strings {
public:
    // The index of the text (added when new); -1 when nothing of it may be written (only
    // characters that XML forbids, or none).
    int index_of(const std::wstring& text);
    bool empty() const { return items_.empty(); }
    // The part xl/sharedStrings.xml.
    std::string xml() const;

private:
    int add(const std::wstring& text);

    std::vector<std::string> items_; // each an <si> element
    std::map<std::string, int> index_;
    std::map<std::wstring, int> by_text_;
    long long references_ = 0;
};

} // namespace xlsx
