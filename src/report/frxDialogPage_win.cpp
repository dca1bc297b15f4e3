// Dialog pages: the run-time form from the report output, the page's placement, size, caption and
// colour passed on to it, and modal showing.
#include "report/frxDialogPage_win.h"

#include <mutex>

#include "report/frxOutputServices.h"
#include "report/frxRes.h"
#include "report/frxUtils.h"
#include "report/frxUtils_win.h"

namespace {

// The Tag by which a form being made learns that it works in thread-safe mode.
constexpr int kThreadSafeTag = 318;

}  // namespace

// Report() may still be null here, which means thread-safe mode is off. The old Tag is restored
// right after creation, so the marker lasts only for the factory call. With no factory from the
// output services, a plain form without an owner is used. Key preview lets the form see keys
// before its controls. Position, window state and colour are copied from the page's fields.
TfrxDialogPage::TfrxDialogPage(TComponent* owner) : TfrxPage(owner) {
  MarkAsDialogPage();
  TfrxReport* report = Report();
  const bool threadSafe = report != nullptr && report->EngineOptions().EnableThreadSafe;
  const auto oldTag = Tag();
  SetTag(threadSafe ? kThreadSafeTag : 0);
  const auto& create = OutputServices().CreateDialogForm;
  FForm = create ? create(this, threadSafe) : std::make_unique<TForm>(nullptr);
  SetTag(oldTag);
  FForm->SetKeyPreview(true);
  Font()->SetName(u"Tahoma");
  Font()->SetSize(8);
  FForm->SetPosition(Position);
  FForm->SetWindowState(WindowState);
  FForm->SetColor(FColor);
  FForm->SetShowHint(true);
}

TfrxDialogPage::~TfrxDialogPage() {
  // A report being read on another thread must not meet a half-freed page; the controls leave
  // the form before it goes.
  std::lock_guard lock(frxLoadLock());
  Clear();
  FForm.reset();
}

// The description text comes from the report resources under "obDlgPage".
String TfrxDialogPage::GetDescription() const { return ReportResources().Get(u"obDlgPage"); }

// The left and top writers store the value, then move the form to the rounded argument.
void TfrxDialogPage::WriteLeft(Extended value) {
  inherited::WriteLeft(value);
  if (FForm) FForm->SetLeft(frxRoundToInt(value));
}

void TfrxDialogPage::WriteTop(Extended value) {
  inherited::WriteTop(value);
  if (FForm) FForm->SetTop(frxRoundToInt(value));
}

void TfrxDialogPage::WriteWidth(Extended value) {
  inherited::WriteWidth(value);
  // A stored client size decides the outer size while the report loads.
  if (FForm && !(IsLoading() && FClientWidth != 0)) FForm->SetWidth(frxRoundToInt(value));
}

void TfrxDialogPage::WriteHeight(Extended value) {
  inherited::WriteHeight(value);
  if (FForm && !(IsLoading() && FClientHeight != 0)) FForm->SetHeight(frxRoundToInt(value));
}

// Goes through the base writers so the page's own overrides do not push the values back onto the
// form.
void TfrxDialogPage::TakeFormBounds() {
  inherited::WriteLeft(FForm->Left());
  inherited::WriteTop(FForm->Top());
  inherited::WriteWidth(FForm->Width());
  inherited::WriteHeight(FForm->Height());
}

Extended TfrxDialogPage::ClientWidth() const { return FForm->ClientWidth(); }

// Sizes the form's client area, and a non-zero value also marks the property as stored. The page's
// Width then takes the form's resulting outer width, which includes the frame.
void TfrxDialogPage::SetClientWidth(Extended value) {
  FForm->SetClientWidth(frxRoundToInt(value));
  FClientWidth = value;
  inherited::WriteWidth(FForm->Width());
}

Extended TfrxDialogPage::ClientHeight() const { return FForm->ClientHeight(); }

// Same as SetClientWidth, for the height.
void TfrxDialogPage::SetClientHeight(Extended value) {
  FForm->SetClientHeight(frxRoundToInt(value));
  FClientHeight = value;
  inherited::WriteHeight(FForm->Height());
}

// Caption and colour are kept on the page and applied to the form at once.
void TfrxDialogPage::SetCaption(const String& value) {
  FCaption = value;
  FForm->SetCaption(value);
}

void TfrxDialogPage::SetColor(TColor value) {
  FColor = value;
  FForm->SetColor(value);
}

// The form's font becomes a copy of the page's font after the base passes it on.
void TfrxDialogPage::ApplyFontToChildren() {
  inherited::ApplyFontToChildren();
  if (FForm) FForm->Font()->Assign(Font());
}

// Runs before each modal showing. A visible form is hidden, position and window state are applied
// again, and the form's events are routed to the page.
void TfrxDialogPage::Initialize() {
  if (FForm->Visible()) FForm->Hide();
  FForm->SetPosition(Position);
  FForm->SetWindowState(WindowState);
  ConnectFormEvents();
}

// Each handler forwards to the page's script event of the same name through the report; an unset
// event is skipped.
void TfrxDialogPage::ConnectFormEvents() {
  TForm& form = *FForm;
  form.OnActivate = TNotifyEvent(this, &TfrxDialogPage::DoActivate);
  form.OnClick = TNotifyEvent(this, &TfrxDialogPage::DoClick);
  // In place of the form's stored close query, which refuses.
  form.OnCloseQuery = TCloseQueryEvent(this, &TfrxDialogPage::DoCloseQuery);
  form.OnDeactivate = TNotifyEvent(this, &TfrxDialogPage::DoDeactivate);
  form.OnHide = TNotifyEvent(this, &TfrxDialogPage::DoHide);
  form.OnKeyDown = TKeyEvent(this, &TfrxDialogPage::DoKeyDown);
  form.OnKeyPress = TKeyPressEvent(this, &TfrxDialogPage::DoKeyPress);
  form.OnKeyUp = TKeyEvent(this, &TfrxDialogPage::DoKeyUp);
  form.OnMouseMove = TMouseMoveEvent(this, &TfrxDialogPage::DoMouseMove);
  form.OnResize = TNotifyEvent(this, &TfrxDialogPage::DoResize);
  form.OnShow = TNotifyEvent(this, &TfrxDialogPage::DoShow);
}

void TfrxDialogPage::DoActivate(TObject* sender) {
  // Bounds are taken from the form first, so the page's values match the form when scripts run.
  TakeFormBounds();
  if (TfrxReport* report = Report()) report->DoNotifyEvent(sender, OnActivate, true);
  // After the script event, the native OnActivate of every dialog control among the page's objects
  // is called, with the page as sender.
  for (TfrxComponent* obj : AllObjects())
    if (auto control = dynamic_cast<TfrxDialogControl*>(obj); control && control->OnActivate)
      control->OnActivate(this);
}

void TfrxDialogPage::DoClick(TObject* sender) {
  if (TfrxReport* report = Report()) report->DoNotifyEvent(sender, OnClick, true);
}

void TfrxDialogPage::DoDeactivate(TObject* sender) {
  if (TfrxReport* report = Report()) report->DoNotifyEvent(sender, OnDeactivate, true);
}

void TfrxDialogPage::DoHide(TObject* sender) {
  if (TfrxReport* report = Report()) report->DoNotifyEvent(sender, OnHide, true);
}

void TfrxDialogPage::DoResize(TObject* sender) {
  if (TfrxReport* report = Report()) report->DoNotifyEvent(sender, OnResize, true);
}

void TfrxDialogPage::DoShow(TObject* sender) {
  // The form's active control gets the focus when shown, if it can take it.
  if (TWinControl* active = FForm->ActiveControl(); active != nullptr && active->CanFocus())
    active->SetFocus();
  if (TfrxReport* report = Report()) report->DoNotifyEvent(sender, OnShow, true);
}

void TfrxDialogPage::DoCloseQuery(TObject* sender, bool& canClose) {
  TfrxReport* report = Report();
  // With no report or no script handler, canClose stays as the form set it.
  if (report == nullptr || OnCloseQuery.empty()) return;
  Variant params = VarArrayOf({VarFromObject(sender), canClose});
  report->DoParamEvent(OnCloseQuery, params, true);
  // The script gets [sender, canClose]; element 1 is read back, so a script that sets it false
  // keeps the form open.
  canClose = frxParamElement(params, 1).AsBoolean();
}

void TfrxDialogPage::KeyEvent(const String& eventName, TObject* sender, WORD& key,
                              TShiftState shift) {
  TfrxReport* report = Report();
  if (report == nullptr || eventName.empty()) return;
  // Shared by key down and key up. The script gets sender, key code and shift byte, and element 1
  // read back becomes the key, so the script may change it.
  Variant params = VarArrayOf({VarFromObject(sender), static_cast<int>(key), frxShiftByte(shift)});
  report->DoParamEvent(eventName, params, true);
  key = static_cast<WORD>(frxParamElement(params, 1).AsInteger());
}

void TfrxDialogPage::DoKeyDown(TObject* sender, WORD& key, TShiftState shift) {
  KeyEvent(OnKeyDown, sender, key, shift);
}

void TfrxDialogPage::DoKeyUp(TObject* sender, WORD& key, TShiftState shift) {
  KeyEvent(OnKeyUp, sender, key, shift);
}

void TfrxDialogPage::DoKeyPress(TObject* sender, Char& key) {
  TfrxReport* report = Report();
  if (report == nullptr || OnKeyPress.empty()) return;
  // The key goes to the script as a one-character string; the first character returned becomes the
  // key, and an empty string yields character 0.
  Variant params = VarArrayOf({VarFromObject(sender), String(1, key)});
  report->DoParamEvent(OnKeyPress, params, true);
  const String typed = frxParamElement(params, 1).AsString();
  key = typed.empty() ? Char(0) : typed[0];
}

void TfrxDialogPage::DoMouseMove(TObject*, TShiftState, int, int) {
  // Clears the hint a preview's status bar shows.
  if (TfrxReport* report = Report()) report->SetProgressMessage(String(), true);
}

// Called by a modify-aware form after the person moves or sizes it, so the page's bounds follow.
void TfrxDialogPage::DoModify(TObject*) { TakeFormBounds(); }

// The border style is applied and the form style set to normal for the modal run. A modify-aware
// form reports moves to DoModify.
TModalResult TfrxDialogPage::ShowModal() {
  Initialize();
  FForm->SetBorderStyle(FBorderStyle);
  FForm->SetFormStyle(fsNormal);
  if (auto modified = dynamic_cast<TfrxModifiedForm*>(FForm.get()))
    modified->OnModify = TNotifyEvent(this, &TfrxDialogPage::DoModify);
  struct TStayOnTop {
    TForm* Form;
    // The guard's destructor sets stay-on-top once ShowModal returns, and also when it raises.
    ~TStayOnTop() { Form->SetFormStyle(fsStayOnTop); }
  } stayOnTop{FForm.get()};
  return FForm->ShowModal();
}

void TfrxDialogPage::Published(TPublished<TfrxDialogPage>& p) {
  using D = TfrxDialogPage;
  p.Property(u"BorderStyle", &D::BorderStyle, &D::SetBorderStyle).Default(bsSizeable);
  p.Property(u"Caption", &D::Caption, &D::SetCaption);
  p.Property(u"Color", &D::Color, &D::SetColor).Type(ColorTypeInfo()).Default(clBtnFace);
  p.Property(u"Left", &D::Left, &D::SetLeft);
  p.Property(u"Top", &D::Top, &D::SetTop);
  p.Property(u"Width", &D::Width, &D::SetWidth);
  p.Property(u"Height", &D::Height, &D::SetHeight);
  // ClientWidth and ClientHeight are stored only after they have been set to a non-zero value.
  p.Property(u"ClientWidth", &D::ClientWidth, &D::SetClientWidth)
      .Stored([](const D& d) { return d.FClientWidth != 0; });
  p.Property(u"ClientHeight", &D::ClientHeight, &D::SetClientHeight)
      .Stored([](const D& d) { return d.FClientHeight != 0; });
  p.Property(u"Position", &D::Position).Default(poScreenCenter);
  p.Property(u"WindowState", &D::WindowState).Default(wsNormal);
  p.Property(u"OnActivate", &D::OnActivate);
  p.Property(u"OnClick", &D::OnClick);
  p.Property(u"OnCloseQuery", &D::OnCloseQuery);
  p.Property(u"OnDeactivate", &D::OnDeactivate);
  p.Property(u"OnHide", &D::OnHide);
  p.Property(u"OnKeyDown", &D::OnKeyDown);
  p.Property(u"OnKeyPress", &D::OnKeyPress);
  p.Property(u"OnKeyUp", &D::OnKeyUp);
  p.Property(u"OnResize", &D::OnResize);
  p.Property(u"OnShow", &D::OnShow);
}
