// The forms binding module: declarations and the handlers that carry them out.
#include "script/fs_iformsrtti.h"

#include <utility>

#include "script/fs_bindings.h"
#include "script/fs_ievents_win.h"
#include "ui/application.h"
#include "ui/datamodule.h"
#include "ui/scrollbox.h"
#include "ui/stdctrls.h"

namespace fs_iformsrtti {

namespace {

using namespace fs_bindings;

// Result that every procedure entry in the tables below returns to the engine, which therefore
// receives 0 from any bound procedure.
Variant Done() { return 0; }

// Name/value pairs that the constructor registers as integer script constants, using the host's
// own modal-result constants as values.
const std::pair<const char16_t*, int> kModalResults[] = {
    {u"mrNone", mrNone},   {u"mrOk", mrOk},         {u"mrCancel", mrCancel},
    {u"mrAbort", mrAbort}, {u"mrRetry", mrRetry},   {u"mrIgnore", mrIgnore},
    {u"mrYes", mrYes},     {u"mrNo", mrNo},         {u"mrAll", mrAll},
    {u"mrNoToAll", mrNoToAll}, {u"mrYesToAll", mrYesToAll}};

// No name has -5; "crSize" shares -22 with "crSizeAll".
const std::pair<const char16_t*, int> kCursors[] = {
    {u"crDefault", 0},     {u"crNone", -1},       {u"crArrow", -2},      {u"crCross", -3},
    {u"crIBeam", -4},      {u"crSize", -22},      {u"crSizeNESW", -6},   {u"crSizeNS", -7},
    {u"crSizeNWSE", -8},   {u"crSizeWE", -9},     {u"crUpArrow", -10},   {u"crHourGlass", -11},
    {u"crDrag", -12},      {u"crNoDrop", -13},    {u"crHSplit", -14},    {u"crVSplit", -15},
    {u"crMultiDrag", -16}, {u"crSQLWait", -17},   {u"crNo", -18},        {u"crAppStart", -19},
    {u"crHelp", -20},      {u"crHandPoint", -21}, {u"crSizeAll", -22}};

// Plain numbers rather than host constants: bsNone is 0 through bsSizeToolWin at 5.
// TFormBorderStyle and TBorderStyle are declared as plain integers to hold them.
const std::pair<const char16_t*, int> kBorderStyles[] = {
    {u"bsNone", 0},     {u"bsSingle", 1},     {u"bsSizeable", 2},
    {u"bsDialog", 3},   {u"bsToolWindow", 4}, {u"bsSizeToolWin", 5}};

// Key codes taken from the platform's VK_ macros. They are what a script compares with the Key
// that an OnKeyDown or OnKeyUp handler receives.
const std::pair<const char16_t*, int> kKeys[] = {
    {u"VK_RBUTTON", VK_RBUTTON},     {u"VK_CANCEL", VK_CANCEL},     {u"VK_MBUTTON", VK_MBUTTON},
    {u"VK_BACK", VK_BACK},           {u"VK_TAB", VK_TAB},           {u"VK_RETURN", VK_RETURN},
    {u"VK_SHIFT", VK_SHIFT},         {u"VK_CONTROL", VK_CONTROL},   {u"VK_MENU", VK_MENU},
    {u"VK_PAUSE", VK_PAUSE},         {u"VK_CAPITAL", VK_CAPITAL},   {u"VK_ESCAPE", VK_ESCAPE},
    {u"VK_SPACE", VK_SPACE},         {u"VK_PRIOR", VK_PRIOR},       {u"VK_NEXT", VK_NEXT},
    {u"VK_END", VK_END},             {u"VK_HOME", VK_HOME},         {u"VK_LEFT", VK_LEFT},
    {u"VK_UP", VK_UP},               {u"VK_RIGHT", VK_RIGHT},       {u"VK_DOWN", VK_DOWN},
    {u"VK_INSERT", VK_INSERT},       {u"VK_DELETE", VK_DELETE},     {u"VK_HELP", VK_HELP},
    {u"VK_LWIN", VK_LWIN},           {u"VK_RWIN", VK_RWIN},         {u"VK_APPS", VK_APPS},
    {u"VK_NUMPAD0", VK_NUMPAD0},     {u"VK_NUMPAD1", VK_NUMPAD1},   {u"VK_NUMPAD2", VK_NUMPAD2},
    {u"VK_NUMPAD3", VK_NUMPAD3},     {u"VK_NUMPAD4", VK_NUMPAD4},   {u"VK_NUMPAD5", VK_NUMPAD5},
    {u"VK_NUMPAD6", VK_NUMPAD6},     {u"VK_NUMPAD7", VK_NUMPAD7},   {u"VK_NUMPAD8", VK_NUMPAD8},
    {u"VK_NUMPAD9", VK_NUMPAD9},     {u"VK_MULTIPLY", VK_MULTIPLY}, {u"VK_ADD", VK_ADD},
    {u"VK_SEPARATOR", VK_SEPARATOR}, {u"VK_SUBTRACT", VK_SUBTRACT}, {u"VK_DECIMAL", VK_DECIMAL},
    {u"VK_DIVIDE", VK_DIVIDE},       {u"VK_F1", VK_F1},             {u"VK_F2", VK_F2},
    {u"VK_F3", VK_F3},               {u"VK_F4", VK_F4},             {u"VK_F5", VK_F5},
    {u"VK_F6", VK_F6},               {u"VK_F7", VK_F7},             {u"VK_F8", VK_F8},
    {u"VK_F9", VK_F9},               {u"VK_F10", VK_F10},           {u"VK_F11", VK_F11},
    {u"VK_F12", VK_F12},             {u"VK_NUMLOCK", VK_NUMLOCK},   {u"VK_SCROLL", VK_SCROLL}};

// Values for TAlignment, which DeclareTypes declares as an integer type rather than an enum.
const std::pair<const char16_t*, int> kAlignments[] = {
    {u"taLeftJustify", 0}, {u"taRightJustify", 1}, {u"taCenter", 2}};

const std::vector<TClassMembers<TCallMember>>& Methods() {
  static const std::vector<TClassMembers<TCallMember>> table = {
      {TControl::StaticClass(),
       {{u"HIDE",
         [](TObject* o, TfsMethodHelper*) {
           As<TControl>(o).Hide();
           return Done();
         }},
        {u"SHOW",
         [](TObject* o, TfsMethodHelper*) {
           As<TControl>(o).Show();
           return Done();
         }},
        {u"SETBOUNDS",
         [](TObject* o, TfsMethodHelper* c) {
           // Arguments 0 to 3 are left, top, width and height, in the order of the script
           // declaration.
           As<TControl>(o).SetBounds(IntArg(c, 0), IntArg(c, 1), IntArg(c, 2), IntArg(c, 3));
           return Done();
         }}}},
      {TWinControl::StaticClass(),
       {{u"SETFOCUS",
         [](TObject* o, TfsMethodHelper*) {
           As<TWinControl>(o).SetFocus();
           return Done();
         }}}},
      {TCustomListBox::StaticClass(),
       {{u"SELECTED.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // For the getter, argument 0 is the item index, and the bool result becomes the
           // returned Variant.
           return As<TCustomListBox>(o).Selected(IntArg(c, 0));
         }},
        {u"SELECTED.SET",
         [](TObject* o, TfsMethodHelper* c) {
           // For the setter, the item index comes first and the assigned Boolean is argument 1.
           As<TCustomListBox>(o).SetSelected(IntArg(c, 0), c->GetParam(1).AsBoolean());
           return Done();
         }}}},
      {TCustomForm::StaticClass(),
       {{u"CLOSE",
         [](TObject* o, TfsMethodHelper*) {
           As<TCustomForm>(o).Close();
           return Done();
         }},
        {u"HIDE",
         [](TObject* o, TfsMethodHelper*) {
           // TCustomForm has its own HIDE and SHOW entries besides TControl's, matching the form's
           // own Hide and Show declarations.
           As<TCustomForm>(o).Hide();
           return Done();
         }},
        {u"SHOW",
         [](TObject* o, TfsMethodHelper*) {
           As<TCustomForm>(o).Show();
           return Done();
         }},
        {u"SHOWMODAL",
         [](TObject* o, TfsMethodHelper*) -> Variant { return As<TCustomForm>(o).ShowModal(); }}}},
      {TApplication::StaticClass(),
       {{u"MINIMIZE",
         [](TObject* o, TfsMethodHelper*) {
           As<TApplication>(o).Minimize();
           return Done();
         }},
        {u"PROCESSMESSAGES",
         [](TObject* o, TfsMethodHelper*) {
           // Runs the host's pending messages from inside the script call, so other event handlers
           // may run before it returns.
           As<TApplication>(o).ProcessMessages();
           return Done();
         }},
        {u"RESTORE",
         [](TObject* o, TfsMethodHelper*) {
           As<TApplication>(o).Restore();
           return Done();
         }}}},
  };
  // A reference to the static is returned, so callers never copy the table.
  return table;
}

// Getter table for GetFrom, laid out like Methods: a class, an upper-case property name, and a
// lambda returning a Variant.
const std::vector<TClassMembers<TGetMember>>& Getters() {
  static const std::vector<TClassMembers<TGetMember>> table = {
      {TControl::StaticClass(),
       {{u"PARENT", [](TObject* o) { return VarFromObject(As<TControl>(o).Parent()); }}}},
      {TCustomComboBox::StaticClass(),
       {{u"DROPPEDDOWN", [](TObject* o) -> Variant { return As<TCustomComboBox>(o).DroppedDown(); }},
        {u"ITEMINDEX", [](TObject* o) -> Variant { return As<TCustomComboBox>(o).ItemIndex(); }}}},
      {TCustomListBox::StaticClass(),
       {{u"ITEMINDEX", [](TObject* o) -> Variant { return As<TCustomListBox>(o).ItemIndex(); }},
        {u"SELCOUNT", [](TObject* o) -> Variant { return As<TCustomListBox>(o).SelCount(); }}}},
      {TCustomForm::StaticClass(),
       {{u"CANVAS", [](TObject* o) { return VarFromObject(As<TCustomForm>(o).Canvas()); }},
        {u"MODALRESULT", [](TObject* o) -> Variant { return As<TCustomForm>(o).ModalResult(); }}}},
      {TApplication::StaticClass(),
       {{u"EXENAME", [](TObject* o) -> Variant { return As<TApplication>(o).ExeName(); }}}},
  };
  return table;
}

// Only properties declared with a set handler have entries here. SelCount, Canvas and ExeName are
// registered with get alone, so they are absent.
const std::vector<TClassMembers<TSetMember>>& Setters() {
  static const std::vector<TClassMembers<TSetMember>> table = {
      {TControl::StaticClass(),
       {{u"PARENT",
         [](TObject* o, const Variant& v) {
           // A nil object from the script clears the parent. Any other object is cast to
           // TWinControl, the property's declared type.
           TObject* parent = VarToObject(v);
           As<TControl>(o).SetParent(parent == nullptr ? nullptr : &As<TWinControl>(parent));
         }}}},
      {TCustomComboBox::StaticClass(),
       {{u"DROPPEDDOWN",
         [](TObject* o, const Variant& v) { As<TCustomComboBox>(o).SetDroppedDown(v.AsBoolean()); }},
        {u"ITEMINDEX",
         [](TObject* o, const Variant& v) { As<TCustomComboBox>(o).SetItemIndex(v.AsInteger()); }}}},
      {TCustomListBox::StaticClass(),
       {{u"ITEMINDEX",
         [](TObject* o, const Variant& v) { As<TCustomListBox>(o).SetItemIndex(v.AsInteger()); }}}},
      // Stored as it is: a script sets the result without closing anything itself.
      {TCustomForm::StaticClass(),
       {{u"MODALRESULT",
         [](TObject* o, const Variant& v) { As<TCustomForm>(o).SetModalResult(v.AsInteger()); }}}},
  };
  return table;
}

// The four names in the loop are plain integer types, which lets the border-style and alignment
// integer constants be assigned to them.
void DeclareTypes(TfsScript* script) {
  for (const char16_t* name : {u"TFormBorderStyle", u"TBorderStyle", u"TAlignment", u"TLeftRight"})
    script->AddType(name, fvtInt);
  // Members are listed in order, so ssShift is element 0. With bit n standing for element n, a
  // mouse Shift of 5 reads as ssShift and ssCtrl.
  script->AddEnumSet(u"TShiftState", u"ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble");
  script->AddEnum(u"TAlign", u"alNone, alTop, alBottom, alLeft, alRight, alClient");
  script->AddEnum(u"TMouseButton", u"mbLeft, mbRight, mbMiddle");
  script->AddEnumSet(u"TAnchors", u"akLeft, akTop, akRight, akBottom");
  script->AddEnum(u"TBevelCut", u"bvNone, bvLowered, bvRaised, bvSpace");
  script->AddEnum(u"TTextLayout", u"tlTop, tlCenter, tlBottom");
  script->AddEnum(u"TEditCharCase", u"ecNormal, ecUpperCase, ecLowerCase");
  script->AddEnum(u"TScrollStyle", u"ssNone, ssHorizontal, ssVertical, ssBoth");
  script->AddEnum(u"TComboBoxStyle",
                  u"csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable");
  script->AddEnum(u"TCheckBoxState", u"cbUnchecked, cbChecked, cbGrayed");
  script->AddEnum(u"TListBoxStyle", u"lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable");
  script->AddEnum(u"TWindowState", u"wsNormal, wsMinimized, wsMaximized");
  script->AddEnum(u"TFormStyle", u"fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop");
  script->AddEnumSet(u"TBorderIcons", u"biSystemMenu, biMinimize, biMaximize, biHelp");
  script->AddEnum(u"TPosition",
                  u"poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, "
                  u"poDesktopCenter");
  // The order caNone to caMinimize gives the range that TfsCloseEvent::DoEvent checks before
  // writing Action back.
  script->AddEnum(u"TCloseAction", u"caNone, caHide, caFree, caMinimize");
}

}  // namespace

// Each AddIntegerConsts call registers a whole name/value table. All constants are added before
// the types and classes.
TFunctions::TFunctions(TfsScript* script) : TfsRTTIModule(script) {
  AddIntegerConsts(script, kModalResults);
  AddIntegerConsts(script, kCursors);
  AddIntegerConsts(script, kBorderStyles);
  AddIntegerConsts(script, kKeys);
  // The cursors are declared again here, as they always were; a name declared already is kept.
  AddIntegerConsts(script, kCursors);
  AddIntegerConsts(script, kAlignments);
  DeclareTypes(script);

  // Every method, property and index property below is routed through these three handlers. So
  // each declared member needs an entry under its upper-case name in Methods, Getters or Setters.
  const TfsCallMethodNewEvent call(this, &TFunctions::CallMethod);
  const TfsGetValueEvent get(this, &TFunctions::GetProp);
  const TfsSetValueEvent set(this, &TFunctions::SetProp);
  // One adapter class serves every event that takes only Sender, such as OnClick.
  const TfsEventClass notify = fsEventClass<TfsNotifyEvent>();

  // Members are added only when AddClass yields a class object. The second argument names the
  // script parent, so controls inherit what TComponent declares.
  if (auto c = script->AddClass(TControl::StaticClass(), u"TComponent")) {
    for (const char16_t* syntax :
         {u"procedure Hide", u"procedure Show",
          u"procedure SetBounds(ALeft, ATop, AWidth, AHeight: Integer)"})
      c->AddMethod(syntax, call);
    // Parent is read and written through the PARENT entries, and the setter casts the value to
    // TWinControl.
    c->AddProperty(u"Parent", u"TWinControl", get, set);
    // Mouse and resize events get adapters that pass their extra parameters. OnMouseDown and
    // OnMouseUp share TfsMouseEvent.
    c->AddEvent(u"OnCanResize", fsEventClass<TfsCanResizeEvent>());
    c->AddEvent(u"OnClick", notify);
    c->AddEvent(u"OnDblClick", notify);
    c->AddEvent(u"OnMouseDown", fsEventClass<TfsMouseEvent>());
    c->AddEvent(u"OnMouseMove", fsEventClass<TfsMouseMoveEvent>());
    c->AddEvent(u"OnMouseUp", fsEventClass<TfsMouseEvent>());
    c->AddEvent(u"OnResize", notify);
  }
  // With TControl as its parent, every windowed class registered below also has SetFocus and the
  // focus and keyboard events.
  if (auto c = script->AddClass(TWinControl::StaticClass(), u"TControl")) {
    c->AddMethod(u"procedure SetFocus", call);
    c->AddEvent(u"OnEnter", notify);
    c->AddEvent(u"OnExit", notify);
    // Key down and key up share TfsKeyEvent, which can rewrite Key. OnKeyPress uses the character
    // adapter.
    c->AddEvent(u"OnKeyDown", fsEventClass<TfsKeyEvent>());
    c->AddEvent(u"OnKeyUp", fsEventClass<TfsKeyEvent>());
    c->AddEvent(u"OnKeyPress", fsEventClass<TfsKeyPressEvent>());
  }
  // These classes register only the class and its script parent, and add no members of their own.
  script->AddClass(TCustomControl::StaticClass(), u"TWinControl");
  script->AddClass(TGraphicControl::StaticClass(), u"TControl");
  script->AddClass(TGroupBox::StaticClass(), u"TWinControl");
  script->AddClass(TLabel::StaticClass(), u"TControl");
  script->AddClass(TEdit::StaticClass(), u"TWinControl");
  script->AddClass(TMemo::StaticClass(), u"TWinControl");
  // DroppedDown and ItemIndex are served by the TCustomComboBox entries in Getters and Setters.
  if (auto c = script->AddClass(TCustomComboBox::StaticClass(), u"TWinControl")) {
    c->AddProperty(u"DroppedDown", u"Boolean", get, set);
    c->AddProperty(u"ItemIndex", u"Integer", get, set);
    c->AddEvent(u"OnChange", notify);
    c->AddEvent(u"OnDropDown", notify);
    c->AddEvent(u"OnCloseUp", notify);
  }
  script->AddClass(TComboBox::StaticClass(), u"TCustomComboBox");
  for (TClass control : {TButton::StaticClass(), TCheckBox::StaticClass(),
                         TRadioButton::StaticClass()})
    script->AddClass(control, u"TWinControl");
  // SelCount has a getter only. Selected is an index property, so its reads and writes arrive
  // through call as SELECTED.GET and SELECTED.SET.
  if (auto c = script->AddClass(TCustomListBox::StaticClass(), u"TWinControl")) {
    c->AddProperty(u"ItemIndex", u"Integer", get, set);
    c->AddProperty(u"SelCount", u"Integer", get);
    c->AddIndexProperty(u"Selected", u"Integer", u"Boolean", call);
  }
  script->AddClass(TListBox::StaticClass(), u"TCustomListBox");
  // The scroll bar is registered under TPersistent, not under a control class.
  script->AddClass(TControlScrollBar::StaticClass(), u"TPersistent");
  script->AddClass(TScrollingWinControl::StaticClass(), u"TWinControl");
  script->AddClass(TScrollBox::StaticClass(), u"TScrollingWinControl");
  // Forms sit under TScrollingWinControl, itself under TWinControl, so they inherit SetFocus and
  // the keyboard events.
  if (auto c = script->AddClass(TCustomForm::StaticClass(), u"TScrollingWinControl")) {
    for (const char16_t* syntax : {u"procedure Close", u"procedure Hide", u"procedure Show",
                                   u"function ShowModal: Integer"})
      c->AddMethod(syntax, call);
    // Canvas is read-only, and the getter wraps the form's canvas with VarFromObject.
    c->AddProperty(u"Canvas", u"TCanvas", get);
    c->AddProperty(u"ModalResult", u"Integer", get, set);
    c->AddEvent(u"OnActivate", notify);
    // OnClose and OnCloseQuery use adapters that copy Action and CanClose back from the procedure.
    c->AddEvent(u"OnClose", fsEventClass<TfsCloseEvent>());
    c->AddEvent(u"OnCloseQuery", fsEventClass<TfsCloseQueryEvent>());
    for (const char16_t* event :
         {u"OnCreate", u"OnDestroy", u"OnDeactivate", u"OnHide", u"OnPaint", u"OnShow"})
      c->AddEvent(event, notify);
  }
  script->AddClass(TForm::StaticClass(), u"TCustomForm");
  // The data module sits under TComponent, not under any control class.
  script->AddClass(TDataModule::StaticClass(), u"TComponent");
  if (auto c = script->AddClass(TApplication::StaticClass(), u"TComponent")) {
    for (const char16_t* syntax :
         {u"procedure Minimize", u"procedure ProcessMessages", u"procedure Restore"})
      c->AddMethod(syntax, call);
    c->AddProperty(u"ExeName", u"String", get);
  }
  // Exposes the host's global Application object to scripts under that name, after TApplication's
  // class has been registered.
  script->AddObject(u"Application", Application);
}

// Every declared method and index accessor of this module arrives here and is looked up in the
// Methods table.
Variant TFunctions::CallMethod(TObject* instance, TClass classType, const String& methodName,
                               TfsMethodHelper* caller) {
  return CallFrom(Methods(), instance, classType, methodName, caller);
}

// Every readable property of this module is looked up in the Getters table.
Variant TFunctions::GetProp(TObject* instance, TClass classType, const String& propName) {
  return GetFrom(Getters(), instance, classType, propName);
}

// Every writable property of this module is looked up in the Setters table.
void TFunctions::SetProp(TObject* instance, TClass classType, const String& propName,
                         const Variant& value) {
  SetFrom(Setters(), instance, classType, propName, value);
}

}  // namespace fs_iformsrtti
