// The per-user column layout in the registry: one binary value of 12 bytes per column (index,
// width, visibility as little-endian int32s), the columns taken by ascending collection ID.
#include "vx_plan_columns.h"

#include "vcl/Registry.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using vcl::UnicodeString;

namespace VX {

namespace {

const wchar_t* const layout_key = L"Software\\Veltraxo\\Common";

struct Record {
    std::int32_t index, width, visible;
};
constexpr int record_size = 12;

// Record k belongs to the column with the k-th smallest ID: the IDs 0 .. count - 1 of columns
// created once, and still an answer for a collection whose IDs moved on (after Assign).
std::vector<TColumn*> columns_by_id(const TColumns& columns)
{
    std::vector<TColumn*> order;
    for (int i = 0; i < columns.Count(); ++i)
        order.push_back(columns.getItem(i));
    std::sort(order.begin(), order.end(), [](TColumn* a, TColumn* b) { return a->ID() < b->ID(); });
    return order;
}

void put_int32(std::vector<unsigned char>& out, std::int32_t value)
{
    const auto u = std::uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(u >> shift));
}

std::int32_t get_int32(const unsigned char* in)
{
    return std::int32_t(std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16 |
                        std::uint32_t(in[3]) << 24);
}

// Every index 0 .. count - 1 exactly once, and no negative width.
bool layout_fits(const std::vector<Record>& records)
{
    std::vector<bool> seen(records.size(), false);
    for (const Record& r : records) {
        if (r.index < 0 || r.index >= int(records.size()) || seen[size_t(r.index)] || r.width < 0)
            return false;
        seen[size_t(r.index)] = true;
    }
    return true;
}

// Ends the collection's update on every way out, so positions and TotalWidth are recomputed.
struct UpdateScope {
    explicit UpdateScope(TColumns& columns) : columns_(columns) { columns_.BeginUpdate(); }
    ~UpdateScope() { columns_.EndUpdate(); }
    TColumns& columns_;
};

} // namespace

void TColumns::Save(const UnicodeString& name)
{
    try {
        vcl::TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        if (!registry.OpenKey(layout_key, true))
            return;
        std::vector<unsigned char> data;
        for (TColumn* column : columns_by_id(*this)) {
            put_int32(data, column->Index());
            put_int32(data, column->Width());
            put_int32(data, column->Visible() ? 1 : 0);
        }
        registry.WriteBinaryData(name, data.data(), int(data.size()));
        registry.CloseKey();
    } catch (...) {
        // A layout that cannot be kept is not worth a message.
    }
}

bool TColumns::Load(const UnicodeString& name)
{
    try {
        vcl::TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        if (!registry.OpenKeyReadOnly(layout_key))
            return false;
        if (!registry.ValueExists(name) || registry.GetDataType(name) != vcl::rdBinary)
            return false;
        const int size = registry.GetDataSize(name);
        if (Count() == 0 || size != record_size * Count())
            return false;
        std::vector<unsigned char> data(static_cast<size_t>(size));
        if (registry.ReadBinaryData(name, data.data(), size) != size)
            return false;
        registry.CloseKey();

        std::vector<Record> records;
        for (int k = 0; k < Count(); ++k) {
            const unsigned char* r = data.data() + k * record_size;
            records.push_back({get_int32(r), get_int32(r + 4), get_int32(r + 8)});
        }
        if (!layout_fits(records))
            return false;

        std::vector<TColumn*> byId = columns_by_id(*this);
        // Moving the columns in ascending stored index puts each one where it was: a move to
        // position i leaves positions 0 .. i - 1 alone. (Moving them by ID instead scrambles
        // some orders from four columns on.)
        std::vector<size_t> order(records.size());
        for (size_t k = 0; k < records.size(); ++k)
            order[size_t(records[k].index)] = k;
        UpdateScope update(*this);
        for (size_t k : order) {
            TColumn* column = byId[k];
            column->SetIndex(records[k].index);
            column->setWidth(records[k].width);
            column->setVisible(records[k].visible != 0);
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace VX
