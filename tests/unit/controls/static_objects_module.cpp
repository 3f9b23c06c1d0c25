// A module holding the controls library, as the plug-in does: it hands out the handles of the
// shared drawing objects so that a test can see them made at load and gone after unload.
#include "cmpt_common.h"

extern "C" __declspec(dllexport) void shared_drawing_objects(HGDIOBJ objects[5])
{
    objects[0] = Static::dotted_pen;
    objects[1] = Static::gray_pen;
    objects[2] = Static::gray_dot_pen;
    objects[3] = Static::yellow_dot_pen;
    objects[4] = Static::bitmap ? Static::bitmap->Handle() : nullptr;
}
