// The column layouts in a settings file: config::GridsConfig saves its grid records when it goes
// and reads them when it is made, and column grids find their record by their exact Id.
#include "column_grid_tools_fixture.h"

#include "grid_config.h"

#include "vcl/IOUtils.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vcl;
using grid_tools_test::ToolsGridForm;

namespace {

// Column ids follow the list order, 0 to 3, and ids_of reports them by display position.
const std::vector<grid_tools_test::ColumnSpec> layout_columns = {
    {"sel", L"", 20}, {"name", L"Nazwa", 100}, {"qty", L"Liczba", 60}, {"price", L"Cena", 70},
};

std::wstring settings_path(const wchar_t* name) { return (TPath::GetTempPath() + name).str(); }

std::string file_text(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The class-wide layouts for the length of a test.
struct Layouts {
    config::GridsConfig* config;
    // The file is read when the object is made, and the config becomes the class-wide one that
    // grids look up.
    explicit Layouts(const std::wstring& path) : config(New<config::GridsConfig>(UnicodeString(path)))
    {
        VX_column_grid::GridsConfig = config;
    }
    ~Layouts()
    {
        // The static is cleared before Free, which writes the file, so no grid reaches a freed
        // config.
        VX_column_grid::GridsConfig = nullptr;
        config->Free();
    }
};

// A record that would show the sample's columns after the first in reverse order.
void add_reversed_record(config::GridsConfig* config, const wchar_t* name)
{
    // Only Id is set. Width and Hidden keep their defaults, 0 and false, as the round-trip test
    // shows.
    config::Grid* record = config->Grids->Add(name);
    for (const char* id : {"sel", "price", "qty", "name"})
        record->Columns->Add()->Id = id;
}

std::vector<int> ids_of(VX_column_grid* grid)
{
    std::vector<int> ids;
    // The id at each display position: after columns 1 and 3 are swapped this gives {0, 3, 2, 1}.
    for (int p = 0; p < grid->ColCount(); ++p)
        ids.push_back(grid->get_col_id(p));
    return ids;
}

} // namespace

TEST_CASE("the layouts survive the settings file: every field of every record")
{
    const std::wstring path = settings_path(L"grids_config_roundtrip.xml");
    // Removed first, so the new config starts with no records.
    DeleteFileW(path.c_str());
    {
        auto* config = New<config::GridsConfig>(UnicodeString(path));
        config::Grid* first = config->Grids->Add(L"orders");
        first->AlignCol = false;
        first->AlignColFixed = true;
        first->OneLineList = true;
        config::Column* column = first->Columns->Add();
        column->Id = "name";
        column->Width = 123;
        column->Hidden = true;
        first->Columns->Add()->Id = "qty";
        config::Grid* second = config->Grids->Add(L"Zamówienia");
        second->Columns->Add()->Id = "ż";
        config->Free(); // saves
    }
    const std::string xml = file_text(path);
    CHECK(xml.find("config::GridsConfig") == std::string::npos); // no class names, only properties
    CHECK(xml.find("<Property Name=\"Grids\"") != std::string::npos);
    CHECK(xml.find("<Property Name=\"Columns\"") != std::string::npos);

    // A new config reads back what the freed one saved.
    auto* config = New<config::GridsConfig>(UnicodeString(path));
    REQUIRE(config->Grids->Count() == 2);
    config::Grid* first = config->Grids->getGrid(0);
    CHECK(first->Name == L"orders");
    CHECK_FALSE(first->AlignCol);
    CHECK(first->AlignColFixed);
    CHECK(first->OneLineList);
    REQUIRE(first->Columns->Count() == 2);
    CHECK(first->Columns->getColumn(0)->Id == "name");
    CHECK(first->Columns->getColumn(0)->Width == 123);
    CHECK(first->Columns->getColumn(0)->Hidden);
    CHECK(first->Columns->getColumn(1)->Id == "qty");
    // A width never set comes back as 0.
    CHECK(first->Columns->getColumn(1)->Width == 0);
    CHECK_FALSE(first->Columns->getColumn(1)->Hidden);
    config::Grid* second = config->Grids->getGrid(1);
    CHECK(second->Name == L"Zamówienia");
    CHECK(second->AlignCol); // the default
    REQUIRE(second->Columns->Count() == 1);
    CHECK(second->Columns->getColumn(0)->Id == AnsiString("ż"));
    config->Free();
    DeleteFileW(path.c_str());
}

TEST_CASE("grids find their layout by their exact Id")
{
    const std::wstring path = settings_path(L"grids_config_grids.xml");
    DeleteFileW(path.c_str());

    SUBCASE("two grids of one Id share one record")
    {
        Layouts layouts(path);
        {
            ToolsGridForm a(layout_columns, 2, -1, "shared");
            // Swaps display positions 1 and 3 and then hides position 2. Both changes are saved
            // when `a` goes.
            a.grid->ExchangeColumns(1, 3, true);
            a.grid->setColHidden(2, true);
        } // saves when it goes
        REQUIRE(layouts.config->Grids->Count() == 1);
        ToolsGridForm b(layout_columns, 2, -1, "shared");
        CHECK(ids_of(b.grid) == std::vector<int>{0, 3, 2, 1});
        CHECK(b.grid->getColHidden(2));
        b.grid->setColHidden(2, false);
        // Writing back updates the existing "shared" record and adds none.
        b.grid->WriteColumnsToConfig();
        CHECK(layouts.config->Grids->Count() == 1);
    }
    SUBCASE("a record whose Name differs only in letter case is not used; the next save adds one")
    {
        Layouts layouts(path);
        add_reversed_record(layouts.config, L"SHARED");
        ToolsGridForm g(layout_columns, 2, -1, "shared");
        // Unchanged order: the "SHARED" record was not applied.
        CHECK(ids_of(g.grid) == std::vector<int>{0, 1, 2, 3});
        g.grid->WriteColumnsToConfig();
        REQUIRE(layouts.config->Grids->Count() == 2);
        // The new record is appended after the old one, and the old record's reversed order stays
        // as it was.
        CHECK(layouts.config->Grids->getGrid(1)->Name == L"shared");
        CHECK(layouts.config->Grids->getGrid(0)->Columns->getColumn(1)->Id == "price");
    }
    SUBCASE("a grid with an empty Id never reads or writes a record")
    {
        Layouts layouts(path);
        add_reversed_record(layouts.config, L"");
        {
            ToolsGridForm g(layout_columns, 2, -1, "");
            // The record with the empty name is ignored, and the write adds nothing and changes
            // nothing in it.
            CHECK(ids_of(g.grid) == std::vector<int>{0, 1, 2, 3});
            g.grid->ExchangeColumns(1, 2, true);
            g.grid->WriteColumnsToConfig();
        }
        REQUIRE(layouts.config->Grids->Count() == 1);
        CHECK(layouts.config->Grids->getGrid(0)->Columns->getColumn(1)->Id == "price");
    }
    SUBCASE("the layout reaches the file and comes back to a new grid of that Id")
    {
        {
            // `g` is declared after `layouts`, so it is destroyed first: the grid saves its record
            // into the config, and the config's Free then writes the file.
            Layouts layouts(path);
            ToolsGridForm g(layout_columns, 2, -1, "filed");
            g.grid->ExchangeColumns(1, 2, true);
        }
        // A new config reads the file back, so the layout comes from the file and not from memory.
        Layouts layouts(path);
        REQUIRE(layouts.config->Grids->FindGridConfig(L"filed") != nullptr);
        ToolsGridForm g(layout_columns, 2, -1, "filed");
        CHECK(ids_of(g.grid) == std::vector<int>{0, 2, 1, 3});
    }
    DeleteFileW(path.c_str());
}
