// The skin provider's life cycle, properties, form preparation and frame geometry, and the
// routines it gives the engine's table.
#include "skin/windows/skinprovider_win.h"

#include <algorithm>

#include "base/colors.h"
#include "skin/controls/mainwnd_win.h"
#include "skin/engine/animtimer.h"
#include "skin/engine/enginestartup.h"
#include "skin/engine/glowform.h"
#include "skin/engine/scrolldata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinforms.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "skin/windows/ctrladapter_win.h"
#include "skin/windows/dwmaccess_win.h"
#include "skin/windows/frameadapter_win.h"
#include "skin/windows/mdiform_win.h"
#include "skin/windows/formimages_win.h"
#include "skin/windows/minimizeanim_win.h"
#include "skin/windows/titlebar_win.h"
#include "skin/windows/framemetrics_win.h"
#include "ui/application.h"

namespace {

// The number of string lists in ThirdLists; ReadThirdParty and WriteThirdParty copy lists 0 to 22
// to and from the strings of FThirdParty by the same index.
constexpr int ThirdListCount = 23;
// The control kind code of a form provider's skin data.
constexpr std::int32_t ProviderSkinDataCode = 224;

// The pointer is set to null after the delete, so a later call on the same button deletes nothing
// again; deleting a null pointer does nothing.
void FreeCaptionButtonTimer(TsCaptionButton& button) {
  delete button.cpTimer;
  button.cpTimer = nullptr;
}

}  // namespace

// The third-party lists are made before the owner is checked, so even a provider that AcceptOwner
// turns away has all 23 lists for Loaded, AfterConstruction and the destructor.
TsSkinProvider::TsSkinProvider(TComponent* owner) : TComponent(owner) {
  FThirdParty = std::make_unique<TsThirdPartyList>();
  for (int i = 0; i < ThirdListCount; ++i) {
    ThirdLists.push_back(std::make_unique<TStringList>());
    ThirdLists.back()->SetCaseSensitive(true);
  }
  // A rejected owner leaves the provider without skin data and with FAddedTitleMade false, so the
  // destructor skips its whole teardown block for it.
  if (!AcceptOwner(owner)) return;
  FDrawNonClientArea = true;
  FAllowAnimation = true;
  FSkinData = std::make_unique<TsScrollWndData>(this, false);
  FCommonData = FSkinData.get();
  FCommonData->WriteSkinSection(u"FORM");
  FCommonData->COC = ProviderSkinDataCode;
  // The skin data is marked as updating only while the form is still being read or loaded, and
  // never for a form with no border.
  const TComponentState formState = Form->ComponentState();
  if ((formState.Contains(csReading) || formState.Contains(csLoading)) &&
      Form->BorderStyle() != bsNone)
    FCommonData->FUpdating = true;
  FAddedTitle = std::make_unique<TacAddedTitle>();
  FAddedTitle->FOwner = this;
  // This flag is what lets the destructor's main teardown block run; it is set only once the owner
  // was accepted.
  FAddedTitleMade = true;
  FFormHeader = std::make_unique<TacFormHeader>(this);
  UseGlobalColor = true;
  InAero = CompositionEnabled();
  FTitleIcon = std::make_unique<TsTitleIcon>(this);
  FTitleButtons = std::make_unique<TsTitleButtons>(this);
  FSysSubMenu = std::make_unique<TacSysSubMenu>();
  FGluedForms = std::make_unique<TStringList>();
  // A title bar read before the provider is not announced to it: the last one is taken.
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (auto* bar = dynamic_cast<TsTitleBar*>(owner->Components(i))) FTitleBar = bar;
  // A design-time provider and an inert one (RTEmpty) stop here, with no hook and no place in the
  // skinned forms; the destructor tests FHook to tell them apart.
  if (Designing() || RTEmpty) return;
  Form->SetDoubleBuffered(false);
  // A one-shot flag: the first PrepareForm clears it and hooks an MDI form's client, so the
  // hooking happens only once.
  ClearButtons = true;
  // The provider joins the chain as a hook, so that what is hooked after it stays linked when it
  // goes; the skin data delivers straight to the front of the chain.
  FHook = std::make_unique<TWindowProcHook>(Form, TWndMethod(this, &TsSkinProvider::NewWndProc));
  FCommonData->WndProc = Form->WindowProc();
  // The form is removed again in the destructor, and only when FHook is set, so these two calls
  // stay paired.
  AddSkinnedForm(Form);
  FormActive = true;
}

// Sets Form from the owner. A false result means the provider has removed itself from its owner
// and must not join the form.
bool TsSkinProvider::AcceptOwner(TComponent* owner) {
  Form = dynamic_cast<TCustomForm*>(owner);
  if (Form == nullptr) {
    ShowNoticeMessage(u"TsSkinProvider component may be used with forms only!");
    if (owner != nullptr) owner->RemoveComponent(this);
    return false;
  }
  // The preview mode is taken from the process command line.
  PreviewMode = PreviewRequested(::GetCommandLineW());
  // At design time only one provider per form is allowed; a second one clears Form, so that
  // AfterConstruction, Loaded and WriteThirdParty in the destructor all skip it.
  if (owner->ComponentState().Contains(csDesigning)) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
      TComponent* other = owner->Components(i);
      if (other == this || dynamic_cast<TsSkinProvider*>(other) == nullptr) continue;
      Form = nullptr;
      ShowWarningMessage(u"Only one instance of the TsSkinProvider component is allowed!");
      owner->RemoveComponent(this);
      return false;
    }
    return true;
  }
  // At run time the form is asked for its current provider through a skin command; the answer
  // comes back in the message result.
  auto* answer = reinterpret_cast<TacProviderBase*>(
      Form->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETPROVIDER), 0));
  // A provider made at run time by CreateRT (RTInit) gives way and is deleted. Any other provider
  // keeps the form, and this one becomes inert.
  if (auto* previous = dynamic_cast<TsSkinProvider*>(answer); previous != nullptr) {
    if (previous->RTInit)
      delete previous;  // its hook leaves the chain, so this one takes its place
    else
      RTEmpty = true;
  }
  return true;
}

// The constructor has already hooked the form before RTInit is set. AfterConstruction is then
// called by hand, and with RTInit set it only reads the third-party lists. The second argument is
// not used.
TsSkinProvider* TsSkinProvider::CreateRT(TComponent* owner, bool /*initRT*/) {
  auto* provider = new TsSkinProvider(owner);
  provider->RTInit = true;
  provider->AfterConstruction();
  return provider;
}

// A normal provider prepares its form here when its skin manager is active; runtime-made, inert
// and design-time providers only read their third-party lists.
void TsSkinProvider::AfterConstruction() {
  TComponent::AfterConstruction();
  if (Form == nullptr) return;
  ReadThirdParty();
  if (RTEmpty || RTInit || Designing()) return;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager != nullptr && manager->Active()) PrepareForm();
}

TsSkinProvider::~TsSkinProvider() {
  // Taken first, before any teardown step could change what the form's state reports.
  const bool formAlive = Form != nullptr && !Form->ComponentState().Contains(csDestroying);
  if (FAddedTitleMade) {
    // The border form is dropped while the added title it may paint is still alive.
    UpdateBorderForm(false);
    FAddedTitle.reset();
    if (!Designing()) {
      KillAnimations();
      // Only a provider that joined the form gives anything back (an inert one never did).
      if (FHook != nullptr) {
        RemoveSkinnedForm(Form);
        RemoveFormsCouples(Form);
        FHook.reset();
        // With the hook gone, skin data of another object that sits on the same window is given
        // the new front of the window-procedure chain. This is done only if the form still has a
        // handle and is not being destroyed.
        if (formAlive && Form->HandleAllocated())
          if (TsCommonData* data = GetWindowSkinData(Form->Handle()); data != FCommonData && data)
            data->WndProc = Form->WindowProc();
      }
      // A child's menu shows in its parent's menu line, which is drawn again without it.
      TsSkinProvider* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider);
      // Only an MDI child with its own menu, whose parent provider is another live one, makes the
      // parent redraw its frame.
      if (Form->FormStyle() == fsMDIChild && Form->Menu() != nullptr && parent != nullptr &&
          parent != this && !BeingDestroyed(parent) && !BeingDestroyed(parent->Form)) {
        parent->FCommonData->BGChanged = true;
        // The parent's background is marked changed and its line count reset to -1 before its
        // frame is repainted at once through WM_NCPAINT.
        parent->FLinesCount = -1;
        parent->ProcessMessage(WM_NCPAINT, 0, 0);
      }
      // The MDI parent undoes its MDI hook and clears the shared pointer, so no child refers to a
      // provider that is gone.
      if (MDIParentProvider == this) {
        HookMDI(false);
        MDIParentProvider = nullptr;
      }
      delete SystemMenu;
      SystemMenu = nullptr;
    }
  }
  // This shared pointer is cleared whether or not the main teardown block ran.
  if (MDIChildProvider == this) MDIChildProvider = nullptr;
  // The items of a title bar that stays must not call this provider any more.
  if (FTitleBar != nullptr && !Form->ComponentState().Contains(csDestroying))
    for (int i = 0; i < FTitleBar->Items()->Count(); ++i) {
      FTitleBar->Items()->Items(i)->OnInternalDraw = TacInternalDrawEvent();
      delete FTitleBar->Items()->Items(i)->Timer;
    }
  // The control adapter is deleted and the pointer to it cleared in one step.
  delete CtrlAdapter();
  Adapter = nullptr;
  ListSW.reset();  // it works on the skin data, which goes next
  FTitleIcon.reset();
  FTitleButtons.reset();
  FSysSubMenu.reset();
  // The pointer to the skin data is cleared before the object it points into is freed.
  FCommonData = nullptr;
  FSkinData.reset();
  // The lists are written back into FThirdParty before they are cleared, and only when the
  // provider was accepted by its form.
  if (Form != nullptr) WriteThirdParty();
  ThirdLists.clear();
}

// Each list takes its lines from string i of FThirdParty. OwnThirdLists ends true as soon as any
// list has a line: if only list 5 has text, the result is true.
void TsSkinProvider::ReadThirdParty() {
  OwnThirdLists = false;
  for (int i = 0; i < ThirdListCount; ++i) {
    ThirdLists[static_cast<std::size_t>(i)]->SetText(FThirdParty->GetString(i));
    OwnThirdLists = OwnThirdLists || ThirdLists[static_cast<std::size_t>(i)]->Count() > 0;
  }
}

// The loop is also bounded by the lists' size, so after ThirdLists.clear() it writes nothing.
void TsSkinProvider::WriteThirdParty() {
  for (int i = 0; i < ThirdListCount && static_cast<std::size_t>(i) < ThirdLists.size(); ++i)
    FThirdParty->SetString(i, ThirdLists[static_cast<std::size_t>(i)]->Text());
}

// Follows the AfterConstruction path, but loads the skin only when a manager exists and the skin
// data reports the form as skinned.
void TsSkinProvider::Loaded() {
  TComponent::Loaded();
  if (Form == nullptr) return;
  ReadThirdParty();
  if (RTEmpty || RTInit || Designing()) return;
  if (FCommonData->ReadSkinManager() != nullptr && FCommonData->Skinned(true)) LoadInit();
}

// The DWM transitions follow FDrawNonClientArea. PrepareForm runs before the MDI client, the
// adapter and the system menu are set up, and then each title button takes the title-button glyph
// type only when it uses skin data.
void TsSkinProvider::LoadInit() {
  if (Form->HandleAllocated()) SetDwmTransitionsDisabled(Form->Handle(), FDrawNonClientArea);
  PrepareForm();
  if (MDIForm != nullptr) MDIForm->ConnectToClient();
  if (Adapter == nullptr) CreateAdapter();
  if (SystemMenu != nullptr) SystemMenu->UpdateItems(false);
  for (int i = 0; i < FTitleButtons->Count(); ++i) {
    TsTitleButton* button = FTitleButtons->Items(i);
    button->Data.cpGlyphType = button->UseSkinData() ? tgTitleButton : tgNone;
  }
  // A sizable tool window turns off blending while it moves and turns on option 3 (UseGlobalColor)
  // through SetBoolOption, so the form also takes the global colour at once when it is skinned.
  if (Form->BorderStyle() == bsSizeToolWin) {
    FAllowBlendOnMoving = false;
    SetBoolOption(3, true);
  }
}

// Nothing is done for a runtime-made or inert provider, nor without a form, skin data, manager,
// window handle or active skin.
void TsSkinProvider::PrepareForm() {
  if (RTInit || RTEmpty || Form == nullptr || FCommonData == nullptr) return;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager == nullptr || !Form->HandleAllocated() || !manager->CommonSkinData.Active) return;
  // A menu bar its form draws itself is left as it is.
  FMenuOwnerDraw = Form->Menu() != nullptr && Form->Menu()->OwnerDraw() && FDrawNonClientArea;
  // When the form draws its own menu bar, the menus count as already initialized.
  if (FMenuOwnerDraw) MenusInitialized = true;
  FCommonData->Loaded(true);
  InitSectionIndexes();
  // The system menu is made once; it is already there when PrepareForm runs again after a skin
  // change.
  if (SystemMenu == nullptr) {
    SystemMenu = new TsSystemMenu(this);
    SystemMenu->UpdateItems(false);
  }
  UpdateSysMenuStyle(true);
  if (ClearButtons) {
    ClearButtons = false;
    if (Form->FormStyle() == fsMDIForm && !Designing()) HookMDI(true);
  }
  FCommonData->UpdateIndexes(true);
  UpdateTitleBar();
  InitCaptionButtons();
  // The parent's menu line takes this child's buttons and merged items.
  auto* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider);
  if (Form->FormStyle() == fsMDIChild && parent != nullptr &&
      !parent->ComponentState().Contains(csDestroying) && FCommonData->Skinned()) {
    parent->FCommonData->BGChanged = true;
    parent->FLinesCount = -1;
  }
  // The global colour is taken only outside reading, creating and loading, when UseGlobalColor is
  // on and the skin data has no custom colour.
  const TComponentState formState = Form->ComponentState();
  if (!formState.Contains(csReading) && !Form->FormState().Contains(fsCreating) &&
      !ComponentState().Contains(csLoading) && UseGlobalColor && !FCommonData->FCustomColor)
    TakeGlobalColor(*manager);
  // SystemMenu is always set by this point, because it was made above when missing.
  SystemMenu->UpdateGlyphs();
  // The border form is updated only for a form that is showing and not loading, and it follows the
  // manager's extended-borders setting.
  if (!ComponentState().Contains(csLoading) && Form->Showing()) UpdateBorderForm(manager->ExtendedBorders());
}

// Frees the timers of the four standard caption buttons and of every user title button. The title
// items' animations are killed only when the provider is not being destroyed.
void TsSkinProvider::KillAnimations() {
  for (TsCaptionButton* button : {&ButtonMin, &ButtonMax, &ButtonClose, &ButtonHelp})
    FreeCaptionButtonTimer(*button);
  if (FTitleButtons != nullptr)
    for (int i = 0; i < FTitleButtons->Count(); ++i)
      FreeCaptionButtonTimer(FTitleButtons->Items(i)->Data);
  if (!ComponentState().Contains(csDestroying)) KillTitleItemAnimations();
}

// The form's own colour is kept only on the first call (while FOwnFormColor is still clNone), so
// later calls never overwrite it with the global colour.
void TsSkinProvider::TakeGlobalColor(const TsSkinManager& manager) {
  if (FOwnFormColor == clNone) FOwnFormColor = Form->Color();
  Form->SetColor(manager.GetGlobalColor());
}

// An unskinned form, or one with a custom colour, gives its own colour as RGB. Otherwise the
// colour comes from the skin section's state: Props[1] when the form is active, Props[0] when it
// is not.
TColor TsSkinProvider::FormColor() {
  if (FCommonData == nullptr || !FCommonData->Skinned() || FCommonData->FCustomColor)
    return ColorToRGB(Form->Color());
  const TsSkinManager* manager = FCommonData->ReadSkinManager();
  return manager->gd[static_cast<std::size_t>(FCommonData->SkinIndex)]
      .Props[FormActive ? 1 : 0]
      .Color;
}

// The title section is FTitleSkin when it is set, else "FORMTITLE". Nothing is done without a
// manager.
void TsSkinProvider::InitSectionIndexes() {
  TsSkinManager* manager = FCommonData != nullptr ? FCommonData->ReadSkinManager() : nullptr;
  if (manager == nullptr) return;
  FCaptionSkinIndex = manager->GetSkinIndex(u"CAPTION");
  FHeaderIndex = manager->GetSkinIndex(u"FORMHEADER");
  FTitleSkinIndex = manager->GetSkinIndex(FTitleSkin.empty() ? StringView(u"FORMTITLE")
                                                             : StringView(FTitleSkin));
}

// True only when the header adds height, its section was found and that section has more than one
// state.
bool TsSkinProvider::HeaderHasStates() const {
  if (FFormHeader->AdditionalHeight() <= 0 || FHeaderIndex < 0 || FCommonData == nullptr)
    return false;
  const TsSkinManager* manager = FCommonData->ReadSkinManager();
  return manager != nullptr && manager->gd[static_cast<std::size_t>(FHeaderIndex)].States > 1;
}

// Alignment waits while the minimize or restore animation owns the window.
void TsSkinProvider::SetFormState(std::uint32_t value) {
  // Each bit is compared with its old value: a bit that rises calls DisableAlign and a bit that
  // falls calls EnableAlign, so the calls stay paired. From ANIMMINIMIZING alone to both bits,
  // only the restoring bit rises, so there is exactly one DisableAlign.
  for (std::uint32_t bit : {FS_ANIMMINIMIZING, FS_ANIMRESTORING}) {
    const bool now = (value & bit) != 0;
    const bool before = (FFormState & bit) != 0;
    if (now && !before) Form->DisableAlign();
    if (!now && before) Form->EnableAlign();
  }
  // Stored only after the comparison, which needs the old bits.
  FFormState = value;
}

// Frame geometry

TacFrameInputs TsSkinProvider::FrameInputs() {
  // Without a window handle, the window-based part starts from default inputs; every field after
  // this is set from the provider and the form.
  TacFrameInputs in = Form->HandleAllocated() ? WindowFrameInputs(Form->Handle(), BorderForm)
                                              : TacFrameInputs{};
  in.BorderStyle = static_cast<TacFrameStyle>(Form->BorderStyle());
  in.SystemMenuIcon = Form->BorderIcons().Contains(biSystemMenu);
  in.HelpIcon = Form->BorderIcons().Contains(biHelp);
  in.Maximized = Form->WindowState() == wsMaximized;
  in.Minimized = Form->WindowState() == wsMinimized;
  in.IsMainForm = Application != nullptr && Application->MainForm() == Form;
  in.MDIChild = Form->FormStyle() == fsMDIChild;
  in.MDIForm = Form->FormStyle() == fsMDIForm;
  in.FormTop = Form->Top();
  in.FormBorderWidth = Form->BorderWidth();
  in.SysExHeight = FSysExHeight;
  FillMenuInputs(in);
  FillScrollInputs(in);
  in.Skinned = FCommonData != nullptr && FCommonData->Skinned();
  // The skin's button margins and glyph sizes are filled in only while a manager with an active
  // skin is there.
  if (TsSkinManager* manager = FCommonData != nullptr ? FCommonData->ReadSkinManager() : nullptr;
      manager != nullptr && manager->CommonSkinData.Active) {
    const TsSkinData& skin = manager->CommonSkinData;
    in.BISpacing = skin.BISpacing;
    in.BIRightMargin = skin.BIRightMargin;
    in.BITopMargin = skin.BITopMargin;
    in.BILeftMargin = skin.BILeftMargin;
    in.BIVAlign = skin.BIVAlign;
    in.ExCenterOffs = skin.ExCenterOffs;
    // A mask index outside the manager's mask list gives a default element instead of one marked
    // as found.
    const auto element = [&](std::int32_t index) {
      if (index < 0 || static_cast<std::size_t>(index) >= manager->ma.size())
        return TacFrameElement{};
      const TsMaskData& m = manager->ma[static_cast<std::size_t>(index)];
      return TacFrameElement{m.Width, m.Height, true};
    };
    for (std::size_t g = 0; g < in.TitleGlyphs.size(); ++g)
      in.TitleGlyphs[g] = element(manager->ConstData.TitleGlyphs[g]);
    // A user button's width comes from its mask rectangle, not from the mask's Width, and its
    // image count is at least 1.
    const std::int32_t user = manager->ConstData.TitleGlyphs[tgTitleButton];
    if (user >= 0 && static_cast<std::size_t>(user) < manager->ma.size()) {
      const TsMaskData& m = manager->ma[static_cast<std::size_t>(user)];
      in.UserButtonElement = {m.R.Right - m.R.Left, m.Height, true};
      in.UserButtonImageCount = std::max<std::int32_t>(1, m.ImageCount);
    }
  }
  in.SystemMenuMade = SystemMenu != nullptr;
  if (SystemMenu != nullptr) {
    in.VisibleMax = SystemMenu->VisibleMax();
    in.VisibleMin = SystemMenu->VisibleMin();
  }
  in.CloseGlyph = ButtonClose.cpGlyphType;
  in.MaxGlyph = ButtonMax.cpGlyphType;
  in.MinGlyph = ButtonMin.cpGlyphType;
  in.HelpGlyph = ButtonHelp.cpGlyphType;
  // One width per title button, in order; a button with an empty glyph gives 0.
  for (int i = 0; i < FTitleButtons->Count(); ++i) {
    const TBitmap* glyph = FTitleButtons->Items(i)->Glyph();
    in.UserButtonGlyphWidths.push_back(glyph->Empty() ? 0 : glyph->Width());
  }
  in.ShowAppIcon = FShowAppIcon;
  in.TitleIconVisible = FTitleIcon->Visible();
  in.TitleIconWidth = FTitleIcon->Width();
  in.TitleIconHeight = FTitleIcon->Height();
  in.TitleIconGlyphWidth = FTitleIcon->Glyph()->Empty() ? 0 : FTitleIcon->Glyph()->Width();
  // Asks the window itself for a system menu, unlike HasSystemMenu, which only reads the form's
  // border icons.
  in.WindowHasSystemMenu =
      Form->HandleAllocated() && ::GetSystemMenu(Form->Handle(), FALSE) != nullptr;
  return in;
}

// Every geometry getter builds its inputs again on each call, so each result matches the form's
// state at that moment.
std::int32_t TsSkinProvider::CaptionHeight(bool checkSkin) {
  return FrameCaptionHeight(FrameInputs(), checkSkin);
}

std::int32_t TsSkinProvider::BorderWidth(bool checkSkin) {
  return FrameBorderWidth(FrameInputs(), checkSkin);
}

std::int32_t TsSkinProvider::BorderHeight(bool checkSkin) {
  return FrameBorderHeight(FrameInputs(), checkSkin);
}

std::int32_t TsSkinProvider::HeaderHeight() { return FrameHeaderHeight(FrameInputs()); }

std::int32_t TsSkinProvider::CaptionWidth() { return FrameCaptionWidth(FrameInputs()); }

std::int32_t TsSkinProvider::OffsetX() { return FrameOffsetX(FrameInputs()); }

// The vertical offset also depends on the current menu line count, which is not part of the
// inputs.
std::int32_t TsSkinProvider::OffsetY() { return FrameOffsetY(FrameInputs(), FLinesCount); }

TRect TsSkinProvider::ShadowSize() { return FrameShadowSize(FrameInputs()); }

std::int32_t TsSkinProvider::TitleIconWidth() { return FrameTitleIconWidth(FrameInputs()); }

std::int32_t TsSkinProvider::TitleIconHeight() { return FrameTitleIconHeight(FrameInputs()); }

std::int32_t TsSkinProvider::CaptionButtonsWidth() {
  return ::CaptionButtonsWidth(FrameInputs());
}

std::int32_t TsSkinProvider::SysButtonsCount() { return ::SysButtonsCount(FrameInputs()); }

bool TsSkinProvider::HasSystemMenu() const {
  return Form != nullptr && Form->BorderIcons().Contains(biSystemMenu);
}

// Properties

TsScrollWndData* TsSkinProvider::SkinData() const { return FSkinData.get(); }

// Index 0 is AllowExtBorders, 1 DrawNonClientArea and 2 ShowAppIcon; 3 and any other index give
// UseGlobalColor.
bool TsSkinProvider::BoolOption(int index) const {
  switch (index) {
    case 0:
      return FAllowExtBorders;
    case 1:
      return FDrawNonClientArea;
    case 2:
      return FShowAppIcon;
    default:
      return UseGlobalColor;
  }
}

// Setting a value it already has does nothing. A change of options 0 to 2 is applied to the window
// only for a live form: one with a handle and skin data.
void TsSkinProvider::SetBoolOption(int index, bool value) {
  if (BoolOption(index) == value) return;
  const bool loading = ComponentState().Contains(csLoading);
  const bool live = Form != nullptr && Form->HandleAllocated() && FCommonData != nullptr;
  switch (index) {
    case 0:
      FAllowExtBorders = value;
      // The extended borders are rebuilt and the frame redrawn at once only at run time and
      // outside loading.
      if (!loading && !Designing() && live) {
        UpdateBorderForm(true);
        FCommonData->BGChanged = true;
        ::RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_NOERASE | RDW_INVALIDATE);
      }
      break;
    case 1:
      FDrawNonClientArea = value;
      // The flag is always stored, but the window is changed only when a skin manager is also
      // present.
      if (Designing() || !live || FCommonData->ReadSkinManager() == nullptr) break;
      if (value) {
        UpdateSysMenuStyle(true);
        if (Form->Showing() && FCommonData->Skinned()) {
          FCommonData->BGChanged = true;
          InitMenuLine();
          UpdateBorderForm(ExtendedBordersWanted());
          ::RedrawWindow(Form->Handle(), nullptr, nullptr,
                         RDW_FRAME | RDW_UPDATENOW | RDW_NOERASE | RDW_INVALIDATE);
          UpdateFormScrolls();
        }
      } else {
        // Turning the option off hands the frame back to the system: the border form and the
        // skinned scroll bars go, WS_SYSMENU comes back when the form wants it, and the window
        // region is cleared if the window is visible.
        UpdateBorderForm(false);
        // The system draws the frame again, in the theme the skin had taken from it.
        if (SetWindowThemeProc != nullptr) SetWindowThemeProc(Form->Handle(), nullptr, nullptr);
        DropFormScrolls();
        if (Form->BorderIcons().Contains(biSystemMenu)) {
          const LONG_PTR style = ::GetWindowLongPtrW(Form->Handle(), GWL_STYLE);
          ::SetWindowLongPtrW(Form->Handle(), GWL_STYLE, style | WS_SYSMENU);
        }
        if (::IsWindowVisible(Form->Handle())) ::SetWindowRgn(Form->Handle(), nullptr, TRUE);
      }
      break;
    case 2:
      FShowAppIcon = value;
      if (!Designing() && live) {
        FCommonData->BGChanged = true;
        RepaintFormFrame();
      }
      break;
    default:
      // Only turning the option on changes the form's colour; turning it off keeps the colour the
      // form has.
      UseGlobalColor = value;
      if (value && FCommonData != nullptr && FCommonData->Skinned() &&
          !FCommonData->FCustomColor)
        Form->SetColor(FCommonData->ReadSkinManager()->GetGlobalColor());
      break;
  }
}

// Index 0 names the title section; any other index names the menu line section. The same name
// again does nothing.
void TsSkinProvider::SetSectionName(int index, const String& value) {
  if (SectionName(index) == value) return;
  if (index == 0) {
    FTitleSkin = value;
    // Forgets the index resolved for the old title section.
    FTitleSkinIndex = -1;
    if (FCommonData == nullptr) return;
    FCommonData->BGChanged = true;
    if (Form->HandleAllocated() && ::IsWindowVisible(Form->Handle())) {
      // With a border form, its extended borders are brought up to date; otherwise the frame is
      // repainted at once through WM_NCPAINT.
      if (BorderForm != nullptr)
        BorderForm->UpdateExBordersPos(true, 255);
      else
        ProcessMessage(WM_NCPAINT, 0, 0);
    }
    return;
  }
  FMenuLineSkin = value;
  // A new menu line section name only makes the skin data repaint at design time.
  if (Designing() && FCommonData != nullptr) FCommonData->Invalidate(false);
}

void TsSkinProvider::WriteCaptionAlignment(TAlignment value) {
  if (FCaptionAlignment == value) return;
  FCaptionAlignment = value;
  if (FCommonData == nullptr) return;
  FCommonData->BGChanged = true;
  if (!Designing()) RepaintFormFrame();
}

// The provider keeps its own collection; the given one is only copied into it.
void TsSkinProvider::WriteTitleButtons(TsTitleButtons* value) { FTitleButtons->Assign(value); }

void TsSkinProvider::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // A new window control is given to the control adapter only when the adapter exists and supports
  // that control.
  if (auto* control = dynamic_cast<TWinControl*>(component);
      control != nullptr && operation == opInsert && Adapter != nullptr &&
      CtrlAdapter()->IsControlSupported(control))
    CtrlAdapter()->AddNewItem(control);
  // A title bar is announced while it is built (its class not known yet) and again by itself.
  if (operation == opRemove && component == FTitleBar) FTitleBar = nullptr;
  // An inserted title bar is taken only when the provider has none, so the first one seen is kept.
  if (auto* bar = dynamic_cast<TsTitleBar*>(component); bar != nullptr && operation == opInsert)
    if (FTitleBar == nullptr) FTitleBar = bar;
  auto* manager = dynamic_cast<TsSkinManager*>(component);
  if (manager == nullptr || FCommonData == nullptr) return;
  // An inserted skin manager is adopted only when there is none yet; a removed one is dropped only
  // if it is the one in use.
  if (operation == opInsert && FCommonData->ReadSkinManager() == nullptr)
    FCommonData->WriteSkinManager(manager);
  else if (operation == opRemove && FCommonData->ReadSkinManager() == manager)
    FCommonData->WriteSkinManager(nullptr);
}

void TsSkinProvider::Published(TPublished<TsSkinProvider>& p) {
  using P = TsSkinProvider;
  // Registers one of the four index-based options as a boolean property with a default of true,
  // reading and writing it through BoolOption and SetBoolOption.
  const auto option = [&p](const char16_t* name, int index) {
    p.Property(
         name, [index](const P& provider) { return provider.BoolOption(index); },
         [index](P& provider, bool value) { provider.SetBoolOption(index, value); })
        .Default(true);
  };
  p.Property(u"AllowAnimation", &P::AllowAnimation, &P::SetAllowAnimation).Default(true);
  p.Property(u"AllowBlendOnMoving", &P::AllowBlendOnMoving, &P::SetAllowBlendOnMoving)
      .Default(true);
  p.Property(u"AllowSkin3rdParty", &P::AllowSkin3rdParty, &P::SetAllowSkin3rdParty)
      .Default(true);
  p.Property(u"DrawClientArea", &P::DrawClientArea, &P::SetDrawClientArea).Default(true);
  p.Property(
       u"MakeSkinMenu", [](const P& provider) { return provider.MakeSkinMenu; },
       [](P& provider, bool value) { provider.MakeSkinMenu = value; })
      .Default(false);
  p.Property(u"ScreenSnap", &P::ScreenSnap, &P::SetScreenSnap).Default(false);
  option(u"AllowExtBorders", 0);
  option(u"DrawNonClientArea", 1);
  option(u"ShowAppIcon", 2);
  option(u"UseGlobalColor", 3);
  p.Property(
      u"TitleSkin", [](const P& provider) { return provider.SectionName(0); },
      [](P& provider, const String& value) { provider.SetSectionName(0, value); });
  p.Property(
      u"MenuLineSkin", [](const P& provider) { return provider.SectionName(1); },
      [](P& provider, const String& value) { provider.SetSectionName(1, value); });
  // Owned parts get setters that do nothing; they are edited in place through their getters.
  p.Property(u"AddedTitle", &P::AddedTitle, [](P&, TacAddedTitle*) {});
  p.Property(u"CaptionAlignment", &P::CaptionAlignment, &P::WriteCaptionAlignment)
      .Default(taLeftJustify);
  p.Property(u"DisabledBlendValue", &P::DisabledBlendValue, &P::WriteDisabledBlendValue)
      .Default(Byte{255});
  p.Property(u"DisabledBlendColor", &P::DisabledBlendColor, &P::WriteDisabledBlendColor)
      .Default(TColor{0});
  p.Property(u"FormHeader", &P::FormHeader, [](P&, TacFormHeader*) {});
  // The glued forms are copied into the provider's own list; a null value is ignored.
  p.Property(u"GluedForms", &P::GluedForms, [](P& provider, TStringList* value) {
    if (value != nullptr) provider.FGluedForms->Assign(value);
  });
  p.Property(u"SkinData", &P::SkinData, [](P&, TsScrollWndData*) {});
  p.Property(u"GripMode", &P::GripMode, &P::SetGripMode).Default(gmNone);
  p.Property(u"ResizeMode", &P::ResizeMode, &P::WriteResizeMode).Default(rmStandard);
  p.Property(u"SnapBuffer", &P::SnapBuffer, &P::SetSnapBuffer).Default(10);
  p.Property(u"SysSubMenu", &P::SysSubMenu, [](P&, TacSysSubMenu*) {});
  p.Property(u"TitleBar", &P::TitleBar, &P::WriteTitleBar);
  p.Property(u"TitleButtons", &P::TitleButtons, &P::WriteTitleButtons);
  p.Property(u"TitleIcon", &P::TitleIcon, [](P&, TsTitleIcon*) {});
  p.Property(u"ThirdParty", &P::ThirdParty, [](P&, TsThirdPartyList*) {});
  p.Property(
      u"OnAfterAnimation", [](const P& provider) { return provider.OnAfterAnimation; },
      [](P& provider, TacAfterAnimation value) { provider.OnAfterAnimation = value; });
  p.Property(u"OnExtHitTest", &P::OnExtHitTest);
  p.Property(u"OnSkinItem", &P::OnSkinItem);
  p.Property(u"OnSkinItemEx", &P::OnSkinItemEx);
}

// True only while the default manager's skin-change animation is active and the provider of at
// least one skinned form has the locked state bit set.
bool SkinChangeAnimating() {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  if (manager == nullptr || !manager->AnimEffects()->SkinChanging->FActive) return false;
  for (TCustomForm* form : SkinnedForms())
    if (TacProviderBase* provider = ProviderOf(form); provider != nullptr && (provider->FFormState & FS_LOCKED) != 0)
      return true;
  return false;
}

// The unit's start-up and shut-down

void StartSkinProviderUnit() {
  RegisterClasses({TsSkinProvider::StaticClass(), TsFrameAdapter::StaticClass()});
  StartTitleBarUnit();
  TSkinLayerRoutines& t = SkinLayerRoutines();
  // The initRT flag is passed on, but CreateRT does not use it.
  t.CreateProvider = [](TComponent* owner, bool initRT) -> TacProviderBase* {
    return TsSkinProvider::CreateRT(owner, initRT);
  };
  t.SetDwmTransitionsDisabled = [](HWND wnd, bool disabled) {
    SetDwmTransitionsDisabled(wnd, disabled, 0);
  };
  t.WindowBorderWidth = [](HWND wnd, TacBorderFormBase* borderForm, bool checkSkin) {
    return WindowBorderWidth(wnd, borderForm, checkSkin);
  };
  t.ExtBorderWidth = [](TacBorderFormBase* borderForm) { return ExtBorderWidth(borderForm); };
  t.SkinDataOfProvider = [](TsCommonData* data) {
    return data != nullptr && dynamic_cast<TsSkinProvider*>(data->FOwnerObject) != nullptr;
  };
  t.SkinDataOfFrameAdapter = [](TsCommonData* data) { return IsFrameAdapterData(data); };
  // The engine's animations own what these make.
  t.CreateSnapshotForm = [](HWND wnd) { return CreateSnapshotForm(wnd).release(); };
  // Ownership of the image passes to the caller; with no provider, the result is null.
  t.MakeFormImage = [](TacProviderBase* provider, bool freeCache) -> TBitmap* {
    return provider != nullptr ? MakeFormImage(*provider, freeCache).release() : nullptr;
  };
  // Providers that are not TsSkinProvider are never animated and give false.
  t.AnimateMinimize = [](TacProviderBase* provider) {
    auto* skinProvider = dynamic_cast<TsSkinProvider*>(provider);
    return skinProvider != nullptr && AnimateMinimize(*skinProvider);
  };
  t.AnimateRestore = [](TacProviderBase* provider) {
    auto* skinProvider = dynamic_cast<TsSkinProvider*>(provider);
    return skinProvider != nullptr && AnimateRestore(*skinProvider);
  };
  t.RemovingAdapterItems = [] { return RemovingAdapterItems; };
  // The skin change and the move blending cut their snapshots as the form's frame is cut.
  t.MakeProviderRegion = [](TacProviderBase* provider, std::int32_t x, std::int32_t y) -> HRGN {
    auto* skinProvider = dynamic_cast<TsSkinProvider*>(provider);
    return skinProvider != nullptr ? skinProvider->MakeProviderRegion(x, y) : nullptr;
  };
}

// Each routine that StartSkinProviderUnit set is put back from one copy of the defaults before the
// title bar unit stops, the classes are unregistered, the form couples are cleared and the DWM
// access is freed.
void StopSkinProviderUnit() {
  const TSkinLayerRoutines defaults = DefaultSkinLayerRoutines();
  TSkinLayerRoutines& t = SkinLayerRoutines();
  t.CreateProvider = defaults.CreateProvider;
  t.SetDwmTransitionsDisabled = defaults.SetDwmTransitionsDisabled;
  t.WindowBorderWidth = defaults.WindowBorderWidth;
  t.ExtBorderWidth = defaults.ExtBorderWidth;
  t.SkinDataOfProvider = defaults.SkinDataOfProvider;
  t.SkinDataOfFrameAdapter = defaults.SkinDataOfFrameAdapter;
  t.CreateSnapshotForm = defaults.CreateSnapshotForm;
  t.MakeFormImage = defaults.MakeFormImage;
  t.AnimateMinimize = defaults.AnimateMinimize;
  t.AnimateRestore = defaults.AnimateRestore;
  t.RemovingAdapterItems = defaults.RemovingAdapterItems;
  t.MakeProviderRegion = defaults.MakeProviderRegion;
  StopTitleBarUnit();
  UnRegisterClass(TsSkinProvider::StaticClass());
  UnRegisterClass(TsFrameAdapter::StaticClass());
  FormsCouples().clear();
  FreeDwmApi();
}
