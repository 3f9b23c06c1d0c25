// The message dialog's answer to WM_GETOBJECT: the accessible object that reads the message out
// (MessageText) comes here, made on the first OBJID_CLIENT request with the dialog's window and
// released with the dialog. Until it exists the dialog answers no object request, as it does
// for every id other than OBJID_CLIENT.
#include "vx_message_dialog.h"

#include "vx_message_dialog_accessible.h"

namespace {

MessageBoxAccessible* object_of(IUnknown* accessible)
{
    return static_cast<MessageBoxAccessible*>(static_cast<IAccessible*>(accessible));
}

} // namespace

bool Tdlg_message::AnswerGetObject(vcl::TMessage& message)
{
    if (!VX::Accessible::is_client_request(message.LParam))
        return false;
    if (!accessible)
        accessible = static_cast<IAccessible*>(MessageBoxAccessible::create(this));
    message.Result = object_of(accessible)->answer_get_object(message.WParam, message.LParam);
    return true;
}

void Tdlg_message::ReleaseAccessible()
{
    if (accessible) {
        // A reader may still hold the object: it must not read the dialog any more.
        object_of(accessible)->detach();
        accessible->Release();
        accessible = nullptr;
    }
}
