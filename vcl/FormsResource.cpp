// Reading a form from its resource (TCustomForm::ReadFormResource) and what the form does once
// it has been read.
#include "vcl/Forms.h"

#include "vcl/ClassesStreaming.h"
#include "vcl/ControlsPublished.h"
#include "vcl/SysInit.h"

namespace vcl {

namespace {

UnicodeString wide(const std::string& utf8) { return UnicodeString(UTF8String(utf8)); }

// "panelTop.Align" or "panelTop", whichever the reader was at.
UnicodeString itemOf(const TReader& reader)
{
    UnicodeString item = wide(reader.CurrentComponent());
    if (!reader.CurrentProperty().empty())
        item = item.IsEmpty() ? wide(reader.CurrentProperty()) : item + L"." + wide(reader.CurrentProperty());
    return item;
}

} // namespace

void TCustomForm::ReadFormResource(const UnicodeString& resourceName, const THandlerTable& handlers,
                                   const TFieldTable& fields)
{
    RegisterFormClasses();
    UnicodeString failure;
    bool missing = false;
    try {
        TResourceStream stream(HInstance(), resourceName, MAKEINTRESOURCEW(10)); // RT_RCDATA
        TReader reader(&stream);
        reader.Handlers = &handlers;
        try {
            reader.ReadRootComponent(this);
        } catch (Exception& e) {
            const UnicodeString item = itemOf(reader);
            failure = L"Form " + resourceName + (item.IsEmpty() ? UnicodeString() : L", " + item) + L": " + e.Message;
        }
        if (failure.IsEmpty())
            for (const TFormField& field : fields) {
                TComponent* component = FindComponent(wide(field.Name));
                if (!component) {
                    failure = L"Form " + resourceName + L", field " + wide(field.Name) + L": no component of that name";
                    break;
                }
                if (!field.Bind(component)) {
                    failure = L"Form " + resourceName + L", field " + wide(field.Name) + L": the component " +
                              component->ClassName() + L" is not of the field's class";
                    break;
                }
            }
    } catch (EResNotFound& e) {
        failure = e.Message;
        missing = true;
    }
    if (failure.IsEmpty())
        return;
    // The constructor of the form class ends with this exception, and with it the form: what the
    // read created goes first, while the form is whole, and nothing of the form's resource stays
    // bound to its handlers.
    Destroying();
    DestroyComponents();
    if (missing)
        throw EResNotFound(failure);
    throw EReadError(failure);
}

void TCustomForm::Loaded()
{
    if (loadedClientWidth_ >= 0 || loadedClientHeight_ >= 0) {
        SetClientSize(loadedClientWidth_ >= 0 ? loadedClientWidth_ : ClientWidth(),
                      loadedClientHeight_ >= 0 ? loadedClientHeight_ : ClientHeight());
        loadedClientWidth_ = loadedClientHeight_ = -1;
    }
    TWinControl::Loaded();
}

} // namespace vcl
