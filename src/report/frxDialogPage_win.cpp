// Dialog pages: the run-time form from the report output, the page's placement, size, caption and
// colour passed on to it, and modal showing.
#include "report/frxDialogPage_win.h"

#include "report/frxOutputServices.h"
#include "report/frxRes.h"
#include "report/frxUtils.h"

namespace {

// The Tag by which a form being made learns that it works in thread-safe mode.
constexpr int kThreadSafeTag = 318;

}  // namespace

TfrxDialogPage::TfrxDialogPage(TComponent* owner) : TfrxPage(owner) {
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
  // The controls leave the form before it goes.
  Clear();
}

String TfrxDialogPage::GetDescription() const { return ReportResources().Get(u"obDlgPage"); }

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

void TfrxDialogPage::TakeFormBounds() {
  inherited::WriteLeft(FForm->Left());
  inherited::WriteTop(FForm->Top());
  inherited::WriteWidth(FForm->Width());
  inherited::WriteHeight(FForm->Height());
}

Extended TfrxDialogPage::ClientWidth() const { return FForm->ClientWidth(); }

void TfrxDialogPage::SetClientWidth(Extended value) {
  FForm->SetClientWidth(frxRoundToInt(value));
  FClientWidth = value;
  inherited::WriteWidth(FForm->Width());
}

Extended TfrxDialogPage::ClientHeight() const { return FForm->ClientHeight(); }

void TfrxDialogPage::SetClientHeight(Extended value) {
  FForm->SetClientHeight(frxRoundToInt(value));
  FClientHeight = value;
  inherited::WriteHeight(FForm->Height());
}

void TfrxDialogPage::SetCaption(const String& value) {
  FCaption = value;
  FForm->SetCaption(value);
}

void TfrxDialogPage::SetColor(TColor value) {
  FColor = value;
  FForm->SetColor(value);
}

void TfrxDialogPage::ApplyFontToChildren() {
  inherited::ApplyFontToChildren();
  if (FForm) FForm->Font()->Assign(Font());
}

void TfrxDialogPage::Initialize() {
  if (FForm->Visible()) FForm->Hide();
  FForm->SetPosition(Position);
  FForm->SetWindowState(WindowState);
}

TModalResult TfrxDialogPage::ShowModal() {
  Initialize();
  FForm->SetBorderStyle(FBorderStyle);
  FForm->SetFormStyle(fsNormal);
  struct TStayOnTop {
    TForm* Form;
    ~TStayOnTop() { Form->SetFormStyle(fsStayOnTop); }
  } stayOnTop{FForm.get()};
  const TModalResult result = FForm->ShowModal();
  TakeFormBounds();
  return result;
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
