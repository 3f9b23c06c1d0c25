// The settings-file side of the column layouts: config::GridsConfig as a settings component,
// whose one published property, the collection of grid records, is its file's content.
#include "grid_config.h"

using namespace vcl;

namespace config {

namespace {

const bool registered = [] {
    RegisterPublished<GridsConfig>(
        "config::GridsConfig", "VX_config",
        {ObjectProperty("Grids", [](TPersistent* o) -> TPersistent* { return static_cast<GridsConfig*>(o)->Grids; })});
    return true;
}();

} // namespace

// The records exist before the settings component loads its file after construction.
GridsConfig::GridsConfig(const UnicodeString& fileName) : VX_config(fileName), Grids(new config::Grids)
{
    (void)registered;
}

// The settings were saved in BeforeDestruction; the records go last.
GridsConfig::~GridsConfig() { delete Grids; }

} // namespace config
