/*
 * Builds xl/sharedStrings.xml. index_of maps a cell's text to an item index, first by the raw text
 * and then by the escaped item, so texts that are equal once escaped share one item. references_
 * counts every use by a cell for the count attribute; items_.size() gives the distinct ones.
 */
#include "xlsx/xlsx_shared_strings.h"

#include "xlsx/xlsx_xml_text.h"

namespace xlsx {

int Shared_Strings::index_of(const std::wstring& text)
{
    // Most texts repeat: found by the text itself, without escaping it again.
    auto known = by_text_.find(text);
    // A text with no writable characters is cached as -1 as well, so it is neither escaped again
    // nor counted.
    if (known == by_text_.end())
        known = by_text_.emplace(text, add(text)).first;
    if (known->second >= 0)
        ++references_;
    return known->second;
}

int Shared_Strings::add(const std::wstring& text)
{
    bool preserve = false;
    const std::string body = xml_cell_text(text, preserve);
    if (body.empty())
        return -1;
    std::string item = preserve ? "<si><t xml:space=\"preserve\">" : "<si><t>";
    item += body;
    item += "</t></si>";
    // Texts that differ only in characters dropped are one item.
    const auto found = index_.find(item);
    if (found != index_.end())
        return found->second;
    // An index is the item's position in items_, so the first distinct text is 0 and xml lists the
    // items in that order.
    const int at = int(items_.size());
    index_.emplace(item, at);
    items_.push_back(std::move(item));
    return at;
}

std::string Shared_Strings::xml() const
{
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    x += "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
         std::to_string(references_) + "\" uniqueCount=\"" + std::to_string(items_.size()) + "\">";
    for (const std::string& item : items_)
        x += item;
    return x + "</sst>";
}

} // namespace xlsx
