// The event callbacks the plug-in registers with the host. Each one forwards to the virtual
// operation of the plug-in object that bears the event's name.
#pragma once

#include "viewer/viewer_records.h"

namespace host_callbacks {

// The callback every ribbon button is created with.
viewer::Callback button_click();

// Registers the sixteen event callbacks that precede the plug-in's own load step.
void register_event_callbacks(viewer::Handle hostHandle);

// Registers the model-load and save callbacks, which follow the load step so that a model load
// reaches an object whose client and buttons exist.
void register_model_callbacks(viewer::Handle hostHandle);

} // namespace host_callbacks
