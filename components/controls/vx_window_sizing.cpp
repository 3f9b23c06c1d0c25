/*
 * Defines the shared drag flag; it starts false, so painting runs normally.
 */
#include "vx_window_sizing.h"

bool is_window_sizing = false;
