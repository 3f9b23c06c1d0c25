// The host functions the stand-in really implements. Every exported function journals its call
// and forwards here when an implementation is set; the others answer the zero of their result.
#pragma once

#include "viewer/viewer_records.h"

#include "viewer/viewer_functions.def.h"

struct HostImpl {
#define HOST_IMPL_SLOT(R, name, P, A) R(*name) P = nullptr;
    VIEWER_HOST_FUNCTIONS(HOST_IMPL_SLOT, HOST_IMPL_SLOT)
    VIEWER_OPTIONAL_FUNCTIONS(HOST_IMPL_SLOT, HOST_IMPL_SLOT)
#undef HOST_IMPL_SLOT
};

HostImpl& host_impl();

// Fills host_impl() with the host's implementations.
void install_host_functions();
