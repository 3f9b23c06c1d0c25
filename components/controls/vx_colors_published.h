// The published properties of the colour scheme VX_Colors, which every owner-drawn control
// nests under its `Colors` property in the form streams.
#pragma once

// Registers them once; later calls do nothing. Safe from any thread.
void RegisterVXColorsProperties();
