/*
 * Registers the published properties that form resources carry, for controls, forms, panels,
 * labels, buttons, grids, progress bars, timers and image lists, each class named together with
 * its parent class. Each property is a TPropInfo with a name, a kind, and getters and setters.
 * These are made by helpers such as IntProperty or built by hand, and they convert between the
 * property's text or numbers and the class's methods. Name tables let the cursor and modal result
 * properties accept identifiers. RegisterFormClasses is the single entry point and runs every
 * registration once, including the classes that can be created by name.
 */
#include "vcl/ControlsPublished.h"

#include "vcl/Buttons.h"
#include "vcl/ClassesStreaming.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/GraphicsStreaming.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"

#include <utility>

namespace vcl {

namespace {

// Names of the cursor constants, looked up by IdentToCursor so a Cursor property can be read as a
// name such as crHandPoint.
const TIdentMapEntry cursorIdents[] = {
    {crDefault, "crDefault"}, {crNone, "crNone"}, {crArrow, "crArrow"}, {crCross, "crCross"},
    {crIBeam, "crIBeam"}, {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"}, {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"}, {crUpArrow, "crUpArrow"}, {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"}, {crHSplit, "crHSplit"}, {crVSplit, "crVSplit"}, {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"}, {crNo, "crNo"}, {crAppStart, "crAppStart"}, {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"}, {crSize, "crSize"},
};

// Names of the modal results, used by IdentToModalResult for the ModalResult property of TButton.
const TIdentMapEntry modalResultIdents[] = {
    {mrNone, "mrNone"}, {mrOk, "mrOk"}, {mrCancel, "mrCancel"}, {mrAbort, "mrAbort"}, {mrRetry, "mrRetry"},
    {mrIgnore, "mrIgnore"}, {mrYes, "mrYes"}, {mrNo, "mrNo"}, {mrClose, "mrClose"}, {mrHelp, "mrHelp"},
    {mrTryAgain, "mrTryAgain"}, {mrContinue, "mrContinue"}, {mrAll, "mrAll"}, {mrNoToAll, "mrNoToAll"},
    {mrYesToAll, "mrYesToAll"},
};

// A text property through a getter and a setter that take UnicodeString.
template <class T>
TPropInfo TextProperty(const std::string& name, UnicodeString (*get)(T*), void (*set)(T*, const UnicodeString&))
{
    TPropInfo p;
    p.Name = name;
    p.Kind = pkString;
    p.SetDefault(0);
    // Text is a UTF-8 std::string on the property side and a UnicodeString on the class side; each
    // direction converts through UTF8String.
    p.GetText = [get](TPersistent* o) { return UTF8String(get(static_cast<T*>(o))).str(); };
    p.SetText = [set](TPersistent* o, const std::string& v) { set(static_cast<T*>(o), UnicodeString(UTF8String(v))); };
    return p;
}

// A property a form resource carries that the stand-in has no use for (the framework's scaling
// of old forms): read and forgotten.
TPropInfo Ignored(const std::string& name, TPropKind kind)
{
    // For example, PixelsPerInch = 96 in a resource calls SetOrd, which drops the value; GetOrd
    // answers 0, and Stored is false.
    TPropInfo p;
    p.Name = name;
    p.Kind = kind;
    p.Stored = false;
    p.GetOrd = [](TPersistent*) { return std::int64_t(0); };
    p.SetOrd = [](TPersistent*, std::int64_t) {};
    return p;
}

// ClientWidth and ClientHeight of a form are kept while it loads and applied in Loaded, when its
// border style is final: the frame around the client area depends on it.
TPropInfo ClientSize(const std::string& name, bool width)
{
    // Reading gives the current client size. Setting only hands the value on, so ClientWidth = 400
    // in a resource becomes SetLoadedClientWidth(400) and leaves the size unchanged for now.
    // Stored is false.
    TPropInfo p;
    p.Name = name;
    p.Kind = pkInteger;
    p.Stored = false;
    p.GetOrd = [width](TPersistent* o) {
        auto* form = static_cast<TCustomForm*>(o);
        return std::int64_t(width ? form->ClientWidth() : form->ClientHeight());
    };
    p.SetOrd = [width](TPersistent* o, std::int64_t v) {
        auto* form = static_cast<TCustomForm*>(o);
        if (width)
            form->SetLoadedClientWidth(int(v));
        else
            form->SetLoadedClientHeight(int(v));
    };
    return p;
}

void registerControl()
{
    // The names Align reads and writes.
    const std::vector<std::string> aligns = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"};
    // The entry that TWinControl, TCustomLabel and TSpeedButton name as their parent. Caption and
    // Hint go through TextProperty with lambdas, since their values are UnicodeString. Color and
    // Cursor also accept names, through IdentToColor and IdentToCursor. Font is reached as an
    // object through its getter rather than set as a value.
    RegisterPublished<TControl>(
        "TControl", "TComponent",
        {
            IntProperty("Left", &TControl::Left, &TControl::SetLeft),
            IntProperty("Top", &TControl::Top, &TControl::SetTop),
            IntProperty("Width", &TControl::Width, &TControl::SetWidth),
            IntProperty("Height", &TControl::Height, &TControl::SetHeight),
            EnumProperty("Align", &TControl::Align, &TControl::SetAlign, aligns),
            SetProperty("Anchors", &TControl::Anchors, &TControl::SetAnchors, {"akLeft", "akTop", "akRight", "akBottom"}),
            TextProperty<TControl>(
                "Caption", [](TControl* c) { return c->Caption(); },
                [](TControl* c, const UnicodeString& v) { c->SetCaption(v); }),
            IntProperty("Color", &TControl::Color, &TControl::SetColor, IdentToColor),
            BoolProperty("Enabled", &TControl::Enabled, &TControl::SetEnabled),
            BoolProperty("Visible", &TControl::Visible, &TControl::SetVisible),
            ObjectProperty("Font", [](TPersistent* o) -> TPersistent* { return static_cast<TControl*>(o)->Font(); }),
            BoolProperty("ParentFont", &TControl::ParentFont, &TControl::SetParentFont),
            BoolProperty("ParentColor", &TControl::ParentColor, &TControl::SetParentColor),
            TextProperty<TControl>(
                "Hint", [](TControl* c) { return c->Hint(); }, [](TControl* c, const UnicodeString& v) { c->SetHint(v); }),
            BoolProperty("ShowHint", &TControl::ShowHint, &TControl::SetShowHint),
            BoolProperty("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint),
            IntProperty("Cursor", &TControl::Cursor, &TControl::SetCursor, IdentToCursor),
            EventProperty("OnClick", &TControl::OnClick),
            EventProperty("OnDblClick", &TControl::OnDblClick),
            EventProperty("OnMouseDown", &TControl::OnMouseDown),
            EventProperty("OnMouseMove", &TControl::OnMouseMove),
            EventProperty("OnMouseUp", &TControl::OnMouseUp),
            EventProperty("OnMouseEnter", &TControl::OnMouseEnter),
            EventProperty("OnMouseLeave", &TControl::OnMouseLeave),
            EventProperty("OnResize", &TControl::OnResize),
        });
    // Windowed controls add tab order, the 3D look, double buffering, the parent background, and
    // the focus and key events.
    RegisterPublished<TWinControl>(
        "TWinControl", "TControl",
        {
            IntProperty("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder),
            BoolProperty("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop),
            BoolProperty("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D),
            BoolProperty("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D),
            BoolProperty("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered),
            BoolProperty("ParentBackground", &TWinControl::ParentBackground, &TWinControl::SetParentBackground),
            EventProperty("OnEnter", &TWinControl::OnEnter),
            EventProperty("OnExit", &TWinControl::OnExit),
            EventProperty("OnKeyDown", &TWinControl::OnKeyDown),
            EventProperty("OnKeyPress", &TWinControl::OnKeyPress),
            EventProperty("OnKeyUp", &TWinControl::OnKeyUp),
        });
}

void registerForm()
{
    // ClientWidth and ClientHeight go through ClientSize rather than IntProperty. OldCreateOrder,
    // PixelsPerInch and TextHeight are accepted and dropped. ActiveControl has only a setter,
    // which takes a component.
    RegisterPublished<TCustomForm>(
        "TCustomForm", "TWinControl",
        {
            EnumProperty("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle,
                         {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}),
            SetProperty("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
                        {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}),
            EnumProperty("Position", &TCustomForm::Position, &TCustomForm::SetPosition,
                         {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                          "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}),
            EnumProperty("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle,
                         {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}),
            EnumProperty("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState,
                         {"wsNormal", "wsMinimized", "wsMaximized"}),
            BoolProperty("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview),
            ClientSize("ClientWidth", true),
            ClientSize("ClientHeight", false),
            Ignored("OldCreateOrder", pkBool),
            Ignored("PixelsPerInch", pkInteger),
            Ignored("TextHeight", pkInteger),
            ComponentProperty("ActiveControl", &TCustomForm::SetActiveControl),
            EventProperty("OnShow", &TCustomForm::OnShow),
            EventProperty("OnHide", &TCustomForm::OnHide),
            EventProperty("OnActivate", &TCustomForm::OnActivate),
            EventProperty("OnDeactivate", &TCustomForm::OnDeactivate),
            EventProperty("OnClose", &TCustomForm::OnClose),
            EventProperty("OnCloseQuery", &TCustomForm::OnCloseQuery),
            EventProperty("OnCreate", &TCustomForm::OnCreate),
            EventProperty("OnDestroy", &TCustomForm::OnDestroy),
            EventProperty("OnPaint", &TCustomForm::OnPaint),
        });
    // TForm names TCustomForm as its parent and adds no property of its own; TPanel, TLabel,
    // TDrawGrid, TStringGrid and TImageList below do the same with their bases.
    RegisterPublished<TForm>("TForm", "TCustomForm", {});
}

void registerStandardControls()
{
    // Shared name lists: the alignment names serve both the panel and the label, and the bevel
    // names serve both bevel properties of the panel.
    const std::vector<std::string> alignments = {"taLeftJustify", "taRightJustify", "taCenter"};
    const std::vector<std::string> bevels = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
    // Panels add the bevels, the border width, the caption's placement and ShowCaption.
    RegisterPublished<TCustomPanel>(
        "TCustomPanel", "TWinControl",
        {
            EnumProperty("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter, bevels),
            EnumProperty("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner, bevels),
            IntProperty("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth),
            IntProperty("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth),
            EnumProperty("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment, alignments),
            EnumProperty("VerticalAlignment", &TCustomPanel::VerticalAlignment, &TCustomPanel::SetVerticalAlignment,
                         {"taAlignTop", "taAlignBottom", "taVerticalCenter"}),
            BoolProperty("ShowCaption", &TCustomPanel::ShowCaption, &TCustomPanel::SetShowCaption),
        });
    RegisterPublished<TPanel>("TPanel", "TCustomPanel", {});

    // The label names TControl as its parent, not TWinControl. FocusControl has only a setter,
    // which takes a component.
    RegisterPublished<TCustomLabel>(
        "TCustomLabel", "TControl",
        {
            EnumProperty("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment, alignments),
            EnumProperty("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout, {"tlTop", "tlCenter", "tlBottom"}),
            BoolProperty("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize),
            BoolProperty("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap),
            BoolProperty("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent),
            BoolProperty("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar),
            ComponentProperty("FocusControl", &TCustomLabel::SetFocusControl),
        });
    RegisterPublished<TLabel>("TLabel", "TCustomLabel", {});

    // TButtonControl publishes only WordWrap. TButton adds Default, Cancel and ModalResult, the
    // last of which can also be given by name through IdentToModalResult.
    RegisterPublished<TButtonControl>(
        "TButtonControl", "TWinControl",
        {BoolProperty("WordWrap", &TButtonControl::WordWrap, &TButtonControl::SetWordWrap)});
    RegisterPublished<TButton>(
        "TButton", "TButtonControl",
        {
            BoolProperty("Default", &TButton::Default, &TButton::SetDefault),
            BoolProperty("Cancel", &TButton::Cancel, &TButton::SetCancel),
            IntProperty("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, IdentToModalResult),
        });

    // ColWidths and RowHeights are built by hand as integer lists with only a setter and with
    // Stored false. Each element sets the size of the column or row at its index: [64, 30] sets
    // column 0 to 64 and column 1 to 30.
    TPropInfo colWidths, rowHeights;
    colWidths.Name = "ColWidths";
    colWidths.Kind = pkIntList;
    colWidths.Stored = false;
    colWidths.SetList = [](TPersistent* o, const std::vector<std::int64_t>& widths) {
        for (size_t i = 0; i < widths.size(); ++i)
            static_cast<TCustomGrid*>(o)->SetColWidths(int(i), int(widths[i]));
    };
    rowHeights.Name = "RowHeights";
    rowHeights.Kind = pkIntList;
    rowHeights.Stored = false;
    rowHeights.SetList = [](TPersistent* o, const std::vector<std::int64_t>& heights) {
        for (size_t i = 0; i < heights.size(); ++i)
            static_cast<TCustomGrid*>(o)->SetRowHeights(int(i), int(heights[i]));
    };
    // Options is a set whose member names are listed here; the two hand-built list properties are
    // appended to the grid's list.
    RegisterPublished<TCustomGrid>(
        "TCustomGrid", "TWinControl",
        {
            IntProperty("ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount),
            IntProperty("DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth),
            IntProperty("DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight),
            IntProperty("FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols),
            IntProperty("RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount),
            IntProperty("FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows),
            IntProperty("GridLineWidth", &TCustomGrid::GridLineWidth, &TCustomGrid::SetGridLineWidth),
            IntProperty("FixedColor", &TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor, IdentToColor),
            EnumProperty("BorderStyle", &TCustomGrid::BorderStyle, &TCustomGrid::SetBorderStyle,
                         {"bsNone", "bsSingle"}),
            BoolProperty("DefaultDrawing", &TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing),
            SetProperty("Options", &TCustomGrid::Options, &TCustomGrid::SetOptions,
                        {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                         "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving",
                         "goEditing", "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"}),
            colWidths,
            rowHeights,
        });
    // The draw grid adds its events; its descendants below add nothing of their own.
    RegisterPublished<TCustomDrawGrid>(
        "TCustomDrawGrid", "TCustomGrid",
        {
            EventProperty("OnSelectCell", &TCustomDrawGrid::OnSelectCell),
            EventProperty("OnDrawCell", &TCustomDrawGrid::OnDrawCell),
            EventProperty("OnTopLeftChanged", &TCustomDrawGrid::OnTopLeftChanged),
        });
    RegisterPublished<TDrawGrid>("TDrawGrid", "TCustomDrawGrid", {});
    RegisterPublished<TStringGrid>("TStringGrid", "TDrawGrid", {});

    // Position is built by hand, with a getter and a setter that convert between the property's
    // std::int64_t and the bar's int.
    TPropInfo position;
    position.Name = "Position";
    position.GetOrd = [](TPersistent* o) { return std::int64_t(static_cast<TProgressBar*>(o)->Position()); };
    position.SetOrd = [](TPersistent* o, std::int64_t v) { static_cast<TProgressBar*>(o)->SetPosition(int(v)); };
    RegisterPublished<TProgressBar>(
        "TProgressBar", "TWinControl",
        {
            IntProperty("Min", &TProgressBar::Min, &TProgressBar::SetMin),
            IntProperty("Max", &TProgressBar::Max, &TProgressBar::SetMax),
            position,
            EnumProperty("Style", &TProgressBar::Style, &TProgressBar::SetStyle, {"pbstNormal", "pbstMarquee"}),
            IntProperty("MarqueeInterval", &TProgressBar::MarqueeInterval, &TProgressBar::SetMarqueeInterval),
        });

    // TTimer is a component rather than a control, so it names TComponent as its parent.
    RegisterPublished<TTimer>(
        "TTimer", "TComponent",
        {
            BoolProperty("Enabled", &TTimer::Enabled, &TTimer::SetEnabled),
            IntProperty("Interval", &TTimer::Interval, &TTimer::SetInterval),
            EventProperty("OnTimer", &TTimer::OnTimer),
        });

    // The size of the images: a list read from a form is filled by its owner's code.
    RegisterPublished<TCustomImageList>(
        "TCustomImageList", "TComponent",
        {
            IntProperty("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth),
            IntProperty("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight),
        });
    RegisterPublished<TImageList>("TImageList", "TCustomImageList", {});
    // Its own properties are not published yet; the control's ones reach the classes built on it.
    RegisterPublished<TSpeedButton>("TSpeedButton", "TControl", {});
}

// The classes a reader can create from a class name. Only these eight are registered here, not
// TForm, TSpeedButton or the base classes.
void registerClasses()
{
    RegisterComponentClass<TPanel>("TPanel");
    RegisterComponentClass<TLabel>("TLabel");
    RegisterComponentClass<TButton>("TButton");
    RegisterComponentClass<TDrawGrid>("TDrawGrid");
    RegisterComponentClass<TStringGrid>("TStringGrid");
    RegisterComponentClass<TProgressBar>("TProgressBar");
    RegisterComponentClass<TTimer>("TTimer");
    RegisterComponentClass<TImageList>("TImageList");
}

} // namespace

// The conversion the Cursor property uses, through IdentToInt over cursorIdents;
// IdentToModalResult does the same over modalResultIdents.
bool IdentToCursor(const std::string& ident, std::int64_t& cursor) { return IdentToInt(ident, cursor, cursorIdents); }

bool IdentToModalResult(const std::string& ident, std::int64_t& result) { return IdentToInt(ident, result, modalResultIdents); }

// Can be called any number of times: the registrations run on the first call only.
void RegisterFormClasses()
{
    // A function-local static: threads that come here at once wait until the first has registered.
    static const bool registered = [] {
        // The graphics properties are registered first, then the control, form and standard
        // classes, and last the classes that can be created by name.
        RegisterGraphicsProperties();
        registerControl();
        registerForm();
        registerStandardControls();
        registerClasses();
        return true;
    }();
    (void)registered;
}

} // namespace vcl
