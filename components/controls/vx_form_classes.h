// The library's controls that forms create by name. A form whose resource holds one of them calls
// RegisterVxFormClasses before reading it; the standard classes are registered with them.
#pragma once

// Registers the standard form classes, the library's buttons and panels and their published
// properties (once; callers from several threads at once all return with it complete).
void RegisterVxFormClasses();
