// The message dialog's answer to WM_GETOBJECT: the accessible object that reads the message out
// (MessageText) comes here, made on the first OBJID_CLIENT request with the dialog's window and
// released with the dialog. Until it exists the dialog answers no object request, as it does
// for every id other than OBJID_CLIENT.
#include "vx_message_dialog.h"

bool Tdlg_message::AnswerGetObject(vcl::TMessage& message)
{
    (void)message;
    return false;
}

void Tdlg_message::ReleaseAccessible()
{
    if (accessible) {
        accessible->Release();
        accessible = nullptr;
    }
}
