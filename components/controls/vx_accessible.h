// VX::Accessible: the accessibility object a library window hands to screen readers on
// WM_GETOBJECT. One COM object with two faces, IAccessible (with IDispatch) and IEnumVARIANT,
// sharing one reference count. What the system already knows about the window (parent, focus,
// keyboard shortcut, the window's own state) comes from the standard object oleacc makes for the
// window; everything about children comes from the derived class.
//
// Child ids: 0 (CHILDID_SELF) is the window; the derived class defines the others.
//
// The window that made the object holds one reference and every interface handed out holds
// others, so the object may outlive its window: the window detaches it when it goes (`detach`),
// after which every operation but the IUnknown and IDispatch ones answers CO_E_OBJNOTCONNECTED.
//
// Every operation runs on the window's thread (oleacc marshals other callers to it); none lets an
// exception out (E_OUTOFMEMORY for an allocation failure, E_FAIL for any other).
#pragma once

#include <oleacc.h>
#include <windows.h>

namespace VX {

class Accessible : public IAccessible, public IEnumVARIANT {
public:
    Accessible();
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    // Replaces the standard object by one for `wnd` (CreateStdAccessibleObject, OBJID_CLIENT);
    // a null `wnd` only releases the current one.
    void set_handle(HWND wnd);
    // The window is going for good: no standard object any more, and every later call answers
    // CO_E_OBJNOTCONNECTED. A derived class also drops its pointer to the window's object here.
    virtual void detach();
    bool detached() const { return detached_; }

    // The reference count, for the tests.
    LONG reference_count() const { return count_; }

    // WM_GETOBJECT's answer for a window holding this object: the object's IAccessible face
    // for OBJID_CLIENT (compared on the low 32 bits of lParam, as 64-bit callers may leave the
    // high half unset), 0 (no answer) for every other object id.
    LRESULT answer_get_object(WPARAM wParam, LPARAM lParam);
    static bool is_client_request(LPARAM lParam);

    // IUnknown, shared by both faces.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: nothing is offered through it.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
        VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override;

    // IAccessible.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* help_file, VARIANT child, LONG* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

    // IEnumVARIANT over the children 1 .. get_child_count (), in order. A request past the end
    // stops there: the position never passes the child count, whatever n asks for.
    HRESULT STDMETHODCALLTYPE Next(ULONG n, VARIANT* out, ULONG* written) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG n) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** clone) override;

protected:
    // Destroyed only through Release.
    virtual ~Accessible();

    // A new object of the same class for the same window (reference count 1); null when none
    // can be made.
    virtual Accessible* create_new_instance() = 0;
    virtual int get_child_count() = 0;
    // A new string (the caller frees it); null only when none could be allocated.
    virtual BSTR get_name(int child) = 0;
    virtual int get_role(int child) = 0;
    virtual int get_state(int child) = 0;
    virtual int get_selection() = 0;
    // Whether `child` names the window (0) or one of its children. Every id 0 .. the child count
    // by default; a class whose ids are not dense names only the ids it has.
    virtual bool is_valid_child(int child);

private:
    static void clear(BSTR* text);
    static void clear(VARIANT* variant);
    static void clear(LONG* number);
    static void clear(IDispatch** dispatch);
    template <class Out, class Operation>
    HRESULT answer(Out* out, Operation&& operation);
    // The child id a VARIANT names, when it is a VT_I4 naming a valid child.
    bool valid_child(const VARIANT& child, int& id);

    volatile LONG count_ = 1;
    IAccessible* standard_ = nullptr;
    ULONG position_ = 0;
    bool detached_ = false;
};

} // namespace VX
