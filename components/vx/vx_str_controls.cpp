// VxStr from the text of the library's edit controls.
#include "vx_str.h"

#include "vcl/StdCtrls.h"

void VxStr::set(vcl::TCustomEdit* edit)
{
    if (edit)
        *this = edit->Text().c_str();
}

void VxStr::set(vcl::TMemo* memo)
{
    if (memo)
        *this = memo->Lines()->Text().c_str();
}
