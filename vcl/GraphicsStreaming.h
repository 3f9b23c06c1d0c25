// The published properties of the drawing objects for component streaming: TFont's Charset,
// Color, Height, Name and Style (Size is Height in points and is not stored).
#pragma once

namespace vcl {
// Registers them (once; later calls do nothing).
void RegisterGraphicsProperties();
} // namespace vcl
