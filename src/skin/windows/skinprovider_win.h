// TsSkinProvider: the component that makes one form skinned. It joins the form's window
// procedure chain (NewWndProc), keeps the skin state of the whole window (section "FORM"), owns
// the skinned system menu and the caption additions, and prepares the form when a skin is active.
// One provider serves a form: a second one made at design time is refused, one made at run time
// over a design-time provider stays inert, and a run-time provider is replaced by a newer one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/component.h"
#include "base/stringlist.h"
#include "skin/engine/animtimer.h"
#include "skin/engine/glowform.h"
#include "skin/engine/seam.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/skinoptions.h"
#include "skin/windows/captionadditions_win.h"
#include "skin/windows/framemetrics.h"
#include "skin/windows/systemmenu_win.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

class TsScrollWndData;
class TacCtrlAdapter;
class TacMainWnd;
class TacScrollWnd;
class TsTitleBar;
class TacTitleBarItem;
struct TacHitElement;
class TTimer;
class TsMDIForm;
class TacMinTimer;
struct TacBackgroundQuery;
struct TacStateSectionQuery;

// A label the provider coloured: what it had before.
struct TacLabelColor {
  TColor Color = clNone;
  TControl* Control = nullptr;
  bool ParentFont = false;
  bool Opaque = false;  // the label painted its background before it was coloured
};

// Asked before the adapter skins a control: it may refuse it or name its section.
VELMORA_EVENT(TAddItemEvent, void(TComponent* Item, bool& CanBeAdded, String& SkinSection));
VELMORA_EVENT(TAddItemExEvent, void(TComponent* Item, bool& CanBeAdded, TacSkinParams* SkinParams));
// Asked first by the border window's hit test: a non-zero Result is the answer.
VELMORA_EVENT(TacNCHitTest, void(TMessage& Msg));
class TacGlowForm;
struct TacImageFrame;

VELMORA_ENUM(TsGripMode, gmNone, gmRightBottom);

// Where the whole-window paint puts the menu line: the cache's width, its left, top and right
// frame parts, the caption's bottom, and the frame's state.
struct TacMenuLinePlace {
  std::int32_t Width = 0;
  std::int32_t SL = 0;
  std::int32_t ST = 0;
  std::int32_t SR = 0;
  std::int32_t TitleBottom = 0;
  std::int32_t State = 0;
};
struct TacMenuLinePen;
VELMORA_ENUM(TsResizeMode, rmStandard, rmBorder);

// FormStateFlags: bits of FFormState.
constexpr std::uint32_t FS_SIZING = 0x1;
constexpr std::uint32_t FS_BLENDMOVING = 0x80;
constexpr std::uint32_t FS_ANIMMINIMIZING = 0x100;
constexpr std::uint32_t FS_ANIMCLOSING = 0x200;
constexpr std::uint32_t FS_ANIMRESTORING = 0x400;
constexpr std::uint32_t FS_THUMBNAIL = 0x800;
constexpr std::uint32_t FS_CHANGING = 0x1000;
constexpr std::uint32_t FS_ANIMSHOWING = 0x2000;
constexpr std::uint32_t FS_MAXHEIGHT = 0x4000;
constexpr std::uint32_t FS_MAXWIDTH = 0x8000;
constexpr std::uint32_t FS_LOCKED = 0x10000;  // frozen by the manager through a skin change
constexpr std::uint32_t FS_SCROLLSCHANGING = 0x20000;
constexpr std::uint32_t FS_GLUEDMOVING = 0x40000;
constexpr std::uint32_t FS_MAXIMIZING = 0x80000;
constexpr std::uint32_t FS_DISABLED = 0x100000;
constexpr std::uint32_t FS_ACTIVATING = 0x200000;
constexpr std::uint32_t FS_RESTORING = 0x400000;

// Hit codes of a maximized MDI child's buttons in its parent's menu line.
constexpr std::int32_t MDICloseCode = 101;
constexpr std::int32_t MDIRestoreCode = 102;
constexpr std::int32_t MDIMinimizeCode = 103;

// Messages of the library the provider owns outright on its skinned path.
constexpr UINT ProviderOwnedMessage1 = 0xB04C;
constexpr UINT ProviderOwnedMessage2 = 0xBC4D;

class TsSkinProvider : public TComponent, public TacProviderBase {
  VELMORA_CLASS(TsSkinProvider, TComponent)

 public:
  explicit TsSkinProvider(TComponent* owner);
  // The provider automatic skinning makes: it joins the window procedure at once and prepares
  // the form on its first hit test, frame paint or showing.
  static TsSkinProvider* CreateRT(TComponent* owner, bool initRT);
  ~TsSkinProvider() override;
  void AfterConstruction() override;

  void NewWndProc(TMessage& message);
  LRESULT ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  void PrepareForm();
  void LoadInit();
  void KillAnimations();
  TColor FormColor();
  // The form takes the skin's main colour; the colour it had is kept for the skin's removal.
  void TakeGlobalColor(const TsSkinManager& manager);
  void InitSectionIndexes();
  bool HeaderHasStates() const;
  void SetFormState(std::uint32_t value) override;
  // Repaints the frame of a visible skinned form that draws its non-client area.
  void RepaintFormFrame();
  // Gives the form its extended-border window when allow and the form can wear one (framed,
  // top-level, not an MDI child, not maximized with native maximized borders), else frees it.
  void UpdateBorderForm(bool allow);

  // Screen snapping, glued forms and the disabled layer (gluedforms_win.cpp).
  // The proposed top-left of the form window pulled onto near edges of the work area and of
  // other visible skinned forms; unchanged while the form's master moves it.
  void SnapPosition(std::int32_t& x, std::int32_t& y);
  // The glued forms that touch this form now, with their offsets.
  void UpdateGluedForms();
  // Every recorded slave put back at its offset from this form (or from its border window).
  void MoveGluedForms(bool fromBorderForm);
  // The disabled form covered by a layer of DisabledBlendColor at 255 - DisabledBlendValue.
  void UpdateDisabledLayer();
  // The outer rectangle's margins: a border window's extra border and the skin's shadow offsets.
  TRect OuterMargins();
  std::unique_ptr<TacGlowForm> LayerForm;
  // The running form animation's timer: the move blending's or the minimize animation's.
  std::unique_ptr<TacThreadedTimer> FormTimer;

  // The frame geometry of the form as it stands now.
  TacFrameInputs FrameInputs();
  std::int32_t CaptionHeight(bool checkSkin) override;
  std::int32_t BorderWidth(bool checkSkin);
  std::int32_t BorderHeight(bool checkSkin);
  std::int32_t HeaderHeight();
  std::int32_t CaptionWidth();
  std::int32_t OffsetX() override;
  std::int32_t OffsetY() override;
  TRect ShadowSize() override;
  std::int32_t TitleIconWidth();
  std::int32_t TitleIconHeight();
  std::int32_t CaptionButtonsWidth();
  std::int32_t SysButtonsCount();
  bool HasSystemMenu() const;

  void DropSysMenu(std::int32_t x, std::int32_t y) override;

  // The window image (providerpaint_win.cpp): frame, title, icon, caption text, grip and caption
  // buttons rendered into the skin data's cache bitmap when it is dirty.
  bool PaintAll() override;
  bool CacheSizeChanged();
  // The window region cut from the skin's corners (providerregion_win.cpp).
  void BuildRegionRects() override;
  void ApplyWindowRegion(bool repaint, bool direct) override;
  HRGN MakeProviderRegion(std::int32_t x, std::int32_t y);
  // The caption buttons (captionbuttons_win.cpp).
  void InitCaptionButtons();
  // The top of the caption buttons in the window image.
  virtual std::int32_t TitleButtonsTop();
  void CalcItems();
  std::int32_t HitTest(TPoint screenPoint);
  // The top-left of the size grip in window coordinates, when the grip can be hit at p (window
  // coordinates): the grip is shown, or p lies in the corner between the form's skinned bars.
  std::optional<TPoint> GripHitCorner(TPoint p);
  void SetHotHT(std::int32_t code, bool repaint);
  void SetPressedHT(std::int32_t code);
  void RepaintCaptionButton(std::int32_t code);
  void FadeCaptionButton(TsCaptionButton& button);
  // Where a caption button of the cache lies in the form window.
  TPoint ButtonPlaceInWindow(const TRect& r);
  void UpdateCaptionGlow(TsCaptionButton& button, std::int32_t code);
  // The image put on screen (framecopy_win.cpp) and the cover over the system's caption
  // drawing (captioncover_win.cpp).
  void PaintNonClient();
  void CopyFrameToDC(HDC dc);
  void PaintClientBackground(HDC dc, const TRect& r, bool full);
  void EraseBackground(HDC dc);
  void PaintClient(TMessage& message);
  void PaintGrip(HDC dc);
  void ShowCaptForm();
  void ShowCover(HWND cover);
  void HideCaptForm();
  void UpdateSysMenuStyle(bool flag);
  // The form's own skinned scroll bars (providerscrolls_win.cpp): a scroll handler on the form
  // window while the form is skinned, the system's flat bars while it is not.
  void UpdateFormScrolls();
  // The handler freed, and the window's frame computed with the system's bars again.
  void DropFormScrolls();
  // The scroll handler while it is attached to the form's window, else nil.
  TacScrollWnd* FormScrolls() const;
  // Either of the form's skinned bars is shown.
  bool FormScrollsVisible() const;
  // The border window's own window freed; the border object stays for the next showing.
  void FreeBorderWindow();
  // p (window coordinates) lies in the corner between the two skinned bars.
  bool InFormScrollsCorner(TPoint p);
  // The skin manager asks for extended borders.
  bool ExtendedBordersWanted() const;
  // Extended borders apply to this form: the manager, the provider and a maximized form's
  // native-border option all allow them.
  bool UseExtBorders() const;
  // A maximized form's extended title is taller than the system caption + 4 only with a border
  // window; FSysExHeight records it for the layout.
  void UpdateSysExHeight();

  // The title bar's items (provideritems_win.cpp): attached to the provider's painting, laid out
  // in the room left of the buttons, painted into the cache, hit, hovered, pressed and released.
  TsTitleBar* TitleBar() const { return FTitleBar; }
  void WriteTitleBar(TsTitleBar* value);
  void UpdateTitleBar();
  void InitItemSkinIndex(int index);
  void PaintTitleBarItem(TacTitleBarItem* item, TRect r, TBitmap* bitmap);
  void StartItemHint(TacTitleBarItem* item);
  void ItemHintTimer(TObject* sender);
  // The visible item of a hit code 2000 + i, or nil.
  TacTitleBarItem* TitleItemOf(std::int32_t code) const;
  // A left press and release on item code (screen point); false when the code is no item's.
  bool TitleItemPress(std::int32_t code, TPoint screenPoint);
  bool TitleItemRelease(std::int32_t code, TPoint screenPoint);
  // A right press and release on item code; false when the code is no item's.
  bool TitleItemRightPress(std::int32_t code, TPoint screenPoint);
  bool TitleItemRightRelease(std::int32_t code, TPoint screenPoint);
  // The hot element is a title-bar item: the cursor is the one it set.
  bool TitleItemHot() const;
  // A double click on item code counts as a second press; false when the code is no item's.
  bool TitleItemDoubleClick(std::int32_t code, TPoint screenPoint);
  TsTitleBar* FTitleBar = nullptr;
  std::unique_ptr<TTimer> FHintTimer;
  TRect FHintRect;

  // MDI parents (mdiform_win.cpp): the companion made (and the provider made the MDI parent
  // provider) or dropped, and a maximized child's buttons in the menu line.
  void HookMDI(bool active);
  // The MDI client's area of the window image (w x h) from the section "MDIAREA".
  void PaintMDIArea(std::int32_t w, std::int32_t h, std::int32_t titleBottom, const TRect& shadow);
  bool MDIButtonsVisible() const;
  void PaintMDIButtons(std::int32_t w);
  void AddMDIButtonHits(std::vector<TacHitElement>& elements);
  // A release on one of those buttons after its press acts on the active child; false for
  // another code.
  bool MDIButtonRelease(std::int32_t code);
  std::unique_ptr<TsMDIForm> MDIForm;
  TsCaptionButton MDIMin, MDIMax, MDIClose;

  TsCaptionButton* CaptionButtonOf(std::int32_t code);
  std::unique_ptr<TBitmap> TempBmp;  // the title behind the caption buttons
  std::unique_ptr<TBitmap> FGlow1, FGlow2;  // caption glow masks, active and inactive
  std::unique_ptr<TacGlowForm> CaptForm;
  TRect FIconRect;
  std::int32_t VCenter = 0;
  std::int32_t FHeaderHeight = 0;
  std::int32_t CurrentHT = 0;
  std::int32_t UserBtnIndex = -1;
  bool biClicked = false;
  bool RightPressed = false;  // a right press on the caption waits for its release
  std::int32_t PressedCode = 0;  // the caption element the left button went down on
  bool BigButtons = true;
  bool FirstInitialized = false;
  bool ControlsChanged = false;
  bool RgnChanging = false;

  // The form's menus: hooked into skinned drawing (or unhooked), the menu bar prepared once
  // (InitMenuLine) or rebuilt (UpdateMenu: false when there is no item or it is rebuilding
  // already), the menu line repainted, and painted into the cache by the whole-window paint.
  void InitMenuItems(bool active);
  void InitMenuLine();
  bool UpdateMenu();
  void RepaintMenu();
  void PaintMenuLine(const TacMenuLinePlace& place);
  // The items of the MDI child's menu merged into the bar, of the groups up to `groupLimit` not
  // painted yet, at their places in the bar; true when they replace the parent's group
  // `groupLimit`.
  bool PaintMergedChildItems(std::int32_t groupLimit, TacMenuLinePen& pen);
  void PaintMenuLineItem(TMenuItem* item, TOwnerDrawState state, TacMenuLinePen& pen);
  // The saved menu-line background the top-line items paint over.
  std::unique_ptr<TBitmap> MenuLineBmp;
  // While an MDI parent with a maximized child runs a menu loop: a borderless window over the
  // right end of the menu line (the child's buttons) showing the cache beneath it, so that the
  // system's own menu-bar drawing there never shows.
  std::unique_ptr<TForm> MDIIconsForm;
  void MdiIcoFormPaint(TObject* Sender);

  // Published properties.
  bool AllowAnimation() const { return FAllowAnimation; }
  void SetAllowAnimation(bool value) { FAllowAnimation = value; }
  bool AllowBlendOnMoving() const { return FAllowBlendOnMoving; }
  void SetAllowBlendOnMoving(bool value) { FAllowBlendOnMoving = value; }
  bool AllowSkin3rdParty() const { return FAllowSkin3rdParty; }
  void SetAllowSkin3rdParty(bool value) { FAllowSkin3rdParty = value; }
  bool DrawClientArea() const { return FDrawClientArea; }
  void SetDrawClientArea(bool value) { FDrawClientArea = value; }
  bool ScreenSnap() const { return FScreenSnap; }
  void SetScreenSnap(bool value) { FScreenSnap = value; }
  // Index 0 AllowExtBorders, 1 DrawNonClientArea, 2 ShowAppIcon, 3 UseGlobalColor.
  bool BoolOption(int index) const;
  void SetBoolOption(int index, bool value);
  // Index 0 TitleSkin, 1 MenuLineSkin.
  const String& SectionName(int index) const { return index == 0 ? FTitleSkin : FMenuLineSkin; }
  void SetSectionName(int index, const String& value);
  TAlignment CaptionAlignment() const { return FCaptionAlignment; }
  void WriteCaptionAlignment(TAlignment value);
  Byte DisabledBlendValue() const { return FDisabledBlendValue; }
  void WriteDisabledBlendValue(Byte value);
  TColor DisabledBlendColor() const { return FDisabledBlendColor; }
  void WriteDisabledBlendColor(TColor value);
  TsGripMode GripMode() const { return FGripMode; }
  void SetGripMode(TsGripMode value) { FGripMode = value; }
  TsResizeMode ResizeMode() const { return FResizeMode; }
  // Only the standard resizing is offered: whatever is assigned, rmStandard is stored.
  void WriteResizeMode(TsResizeMode) { FResizeMode = rmStandard; }
  std::int32_t SnapBuffer() const { return FSnapBuffer; }
  void SetSnapBuffer(std::int32_t value) { FSnapBuffer = value; }
  TacAddedTitle* AddedTitle() const { return FAddedTitle.get(); }
  TacFormHeader* FormHeader() const { return FFormHeader.get(); }
  TStringList* GluedForms() const { return FGluedForms.get(); }
  TsScrollWndData* SkinData() const;
  TacSysSubMenu* SysSubMenu() const { return FSysSubMenu.get(); }
  TsTitleButtons* TitleButtons() const { return FTitleButtons.get(); }
  void WriteTitleButtons(TsTitleButtons* value);
  TsTitleIcon* TitleIcon() const { return FTitleIcon.get(); }
  TsThirdPartyList* ThirdParty() const { return FThirdParty.get(); }

  static void Published(TPublished<TsSkinProvider>& p);

  // The form's child controls (providerchildren_win.cpp): the adapter that skins them, the
  // labels it colours, and the class lists it reads (the provider's own when it has any).
  TacCtrlAdapter* CtrlAdapter() const;
  void CreateAdapter();
  void RemoveAdapter();
  void AdapterWndProc(const TMessage& message);
  void InitLabel(TControl* control, bool skinned);
  // Every label coloured, in the form or any container in it, gets its own colour back.
  void GiveLabelsTheirColors();
  const TStringList* ClassListOfKind(int kind) const;
  std::vector<TacLabelColor> SavedLabelColors;
  TAddItemEvent OnSkinItem;
  TAddItemExEvent OnSkinItemEx;
  TacNCHitTest OnExtHitTest;

  // Where the form's window stands on the screen, and a screen point in window coordinates.
  TPoint FormLeftTop();
  TPoint ScreenToWindow(std::int32_t x, std::int32_t y);

  // Window states (providerstates_win.cpp).
  bool GripVisible() const;
  TRect LastClientRect;
  bool InMenu = false;  // an MDI parent's menu loop runs
  TShowAction ShowAction = saIgnore;

  bool DoReinit = false;
  std::int32_t LockCount = 0;
  std::int32_t FLinesCount = -1;
  std::int32_t FHeaderIndex = -1;
  std::int32_t FTitleSkinIndex = -1;
  std::int32_t FCaptionSkinIndex = -1;
  bool RTInit = false;
  bool RTEmpty = false;
  bool FormActive = false;
  bool ClearButtons = false;
  bool MenuChanged = true;
  bool RgnChanged = true;
  bool FMenuOwnerDraw = false;
  bool MenusInitialized = false;
  bool FAllowExtBorders = true;
  bool FShowAppIcon = true;
  bool InAero = false;
  TsSystemMenu* SystemMenu = nullptr;  // owned (a component of the provider)
  TsCaptionButton ButtonMin, ButtonMax, ButtonHelp, ButtonClose;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TsSkinProvider(TComponent* owner, bool runTime);
  // The checks before the provider joins its form; false leaves it inert without a form.
  bool AcceptOwner(TComponent* owner);
  void ReadThirdParty();
  void WriteThirdParty();
  // Where the skinned path ends; the reduced path's steps.
  void ReducedWndProc(TMessage& message);
  void SkinnedWndProc(TMessage& message);
  bool PreHandleSkinCommand(TMessage& message);
  bool HandleSkinCommandUnskinned(TMessage& message);
  void HandleLibraryCommand(TMessage& message);
  // Library commands (providercommands_win.cpp).
  void SkinRemoved(TMessage& message);
  void SkinApplied();
  void SkinRefresh(const TMessage& message);
  bool AnswerBackground(TacBackgroundQuery& query);
  LRESULT AnswerStateSection(TacStateSectionQuery& query);
  void SetScale(TMessage& message);
  bool BackgroundVaries() const;
  void SetFormAlpha(Byte alpha);
  // The skin preview (providerpreview_win.cpp).
  void AC_PreviewCommand(TMessage& message);
  void AC_WMCopyData(TMessage& message);
  void AC_CMRecreateWnd(TMessage& message);
  void CallPrevious(TMessage& message);
  void ReducedPrint(TMessage& message);
  // The task bar's thumbnail or live preview asked of the form; false when left to the form.
  bool AnswerIconicPicture(TMessage& message);
  void AC_WMNCDestroy();
  void AC_WMMDIActivate();
  void AC_WMCreate(TMessage& message);
  void AC_WMChildActivate(TMessage& message);
  void AC_CMMenuChanged(TMessage& message);
  // The rows of the skinned path that other files serve: each answers whether it took the
  // message (and passed it on where that is due).
  bool StateRow(TMessage& message);
  bool ChildrenRow(TMessage& message);
  bool PreviewRow(TMessage& message);
  bool ActivationRow(TMessage& message);
  void ActivateVisibleFrame(TMessage& message, bool active);
  bool MouseRow(TMessage& message);
  // The caption mouse (captionmouse_win.cpp).
  void AC_WMNCHitTest(TMessage& message);
  void AC_WMNCMouseMove(TMessage& message);
  void AC_WMNCLButtonDown(TMessage& message);
  void AC_WMNCLButtonUp(TMessage& message);
  void AC_WMNCRButtonDown(TMessage& message);
  void AC_WMNCRButtonUp(TMessage& message);
  void AC_CMMouseEnter(TMessage& message);
  void DropSysMenuBelowIcon(TMessage& message);
  TPoint ReleasePoint(const TMessage& message);
  // A caption drag of an inactive form starts with the form active and blending.
  void ActivateForDrag();
  // Activation (provideractivation_win.cpp).
  void AC_WMNCActivate(TMessage& message);
  void AC_WMActivate(TMessage& message);
  bool HasOpenPopup() const;
  bool LookFollowsActivation() const;
  // Window states (providerstates_win.cpp).
  void AC_WMSysCommand(TMessage& message);
  bool TopLevelSysCommand(TMessage& message);
  bool RestoreSysCommand(TMessage& message, bool mainForm, bool iconic);
  void MDIChildSysCommand(TMessage& message);
  void FormSysCommand(TMessage& message);
  void AC_WMNCLButtonDblClk(TMessage& message);
  void AC_WMSize(TMessage& message);
  void ResizeFrame(TSize oldSize);
  void InvalidateShrunkCorners();
  void AC_WMWindowPosChanging(TMessage& message);
  void GrowBorderAhead(WINDOWPOS& pos);
  void EndStretch(WINDOWPOS& pos);
  void AC_WMWindowPosChanged(TMessage& message);
  void AC_WMWindowPosChangedUnskinned(const TMessage& message);
  void AC_WMGetMinMaxInfo(TMessage& message);
  void AC_WMShowWindow(TMessage& message);
  void AC_CMShowingChanged(TMessage& message);
  void AC_CMVisibleChanged(TMessage& message);
  void AC_CMVisibleChangedUnskinned(const TMessage& message);
  void ScaleMessageFormToManager(TsSkinManager* manager);
  void AC_WMClose(TMessage& message);
  void AC_WMActivateApp(TMessage& message);
  void AC_WMQueryEndSession(TMessage& message);
  void AC_WMSettingChange(TMessage& message);
  bool HideAnimationAllowed();
  void TakeSnapshot();
  void ShowCacheInBorderWindow();
  // The form timer when it holds the minimize animation, and whether that left the form down.
  TacMinTimer* MinTimer() const;
  bool MinimizedByAnimation() const;
  // The paint messages (paintentries_win.cpp).
  void AC_WMNCPaint(TMessage& message);
  void AC_WMPaint(TMessage& message);
  void AC_WMEraseBkgnd(TMessage& message);
  void AC_WMPrint(TMessage& message);
  void AC_WMSetText(TMessage& message);
  void AC_WMSetIcon(TMessage& message);
  void AC_WMStyleChanged(TMessage& message);
  void AC_CMEnabledChanged(TMessage& message);
  // The painters of the window image.
  void PaintTitleArea(const TacImageFrame& f);
  void PaintTitleIcon(const TacImageFrame& f);
  void PaintCaptionText(const TacImageFrame& f);
  void RunFormOnPaint();
  void SaveButtonsArea(std::int32_t w, bool full);
  void RestoreButtonsArea(std::int32_t w);
  void PaintCaptionButtons(std::int32_t w);
  void PaintCaptionButton(const TsCaptionButton& button, bool enabled);
  void LayoutTitleItems(std::int32_t fullRight, std::int32_t right);
  void PaintTitleItems(std::int32_t w);
  void AddTitleItemHits(std::vector<TacHitElement>& elements);
  void TitleItemHot(std::int32_t code, bool hot);
  void TitleItemPressedLook(std::int32_t code);
  void RepaintTitleItem(std::int32_t code);
  void KillTitleItemAnimations();
  bool ApplyPendingRegion();
  // The region the frame asks for now (the caller owns it), and whether the window has it.
  HRGN FrameRegion();
  bool FrameRegionApplied();
  void AC_WMContextMenu(TMessage& message);
  void AC_WMMeasureItem(TMessage& message);
  void AC_WMInitMenuPopup(TMessage& message);
  void ChildMenuItemClick(TObject* Sender);
  void AC_WMEnterMenuLoop(TMessage& message);
  void AC_WMExitMenuLoop(TMessage& message);
  void FillMenuInputs(TacFrameInputs& in);
  void FillScrollInputs(TacFrameInputs& in) const;
  // The frame's width left of the skinned bars' window edge, 0 before they measured it.
  std::int32_t FormScrollsLeftEdge() const;
  bool Designing() const { return ComponentState().Contains(csDesigning); }

  bool FAllowBlendOnMoving = true;
  bool FAllowSkin3rdParty = true;
  bool FDrawClientArea = true;
  bool FScreenSnap = false;
  String FTitleSkin;
  String FMenuLineSkin;
  TAlignment FCaptionAlignment = taLeftJustify;
  Byte FDisabledBlendValue = 255;
  TColor FDisabledBlendColor = 0;
  TsGripMode FGripMode = gmNone;
  TsResizeMode FResizeMode = rmStandard;
  std::int32_t FSnapBuffer = 10;
  bool OwnThirdLists = false;
  bool FAddedTitleMade = false;  // the destructor undoes only what the constructor did
  TColor FOwnFormColor = clNone;  // the form's colour before it took the skin's

  std::unique_ptr<TsThirdPartyList> FThirdParty;
  std::vector<std::unique_ptr<TStringList>> ThirdLists;
  std::unique_ptr<TsScrollWndData> FSkinData;
  std::unique_ptr<TacAddedTitle> FAddedTitle;
  std::unique_ptr<TacFormHeader> FFormHeader;
  std::unique_ptr<TsTitleIcon> FTitleIcon;
  std::unique_ptr<TsTitleButtons> FTitleButtons;
  std::unique_ptr<TacSysSubMenu> FSysSubMenu;
  std::unique_ptr<TStringList> FGluedForms;
  // Made after the provider joined the form, it lies in front of it in the form's chain.
  std::unique_ptr<TacMainWnd> ListSW;
  // The provider's place in the form's WindowProc chain.
  std::unique_ptr<TWindowProcHook> FHook;
};

// Forms glued to a master: they follow it when it moves. Pos is the slave's top-left less the
// master's.
struct TacFormsCouple {
  TCustomForm* Slave = nullptr;
  TCustomForm* Master = nullptr;
  TPoint Pos;
};
std::vector<TacFormsCouple>& FormsCouples();
// Couples a freed form took part in are dropped (as slave or as master).
void RemoveFormsCouples(TCustomForm* form);
bool IsGluedSlave(const TsSkinProvider& provider, const TControl* ctrl);

// The provider of the active MDI child, and the skin-preview switch of the command line.
inline TsSkinProvider* MDIChildProvider = nullptr;
// An MDI child is being made over a maximized one, which the system makes it come up maximized
// as well: until the next client paint or MDI parent's erase, no frame is painted and the new
// child's restore waits. One flag for all providers, so that the parent's paint ends it for a
// child that does not paint its client area itself.
inline bool MDIChildMaximizedOnCreate = false;
inline bool PreviewMode = false;
// Caption texts take the system's default character set, not the form font's.
inline bool UseDefaultCharset = true;
// The system's caption font, in the given character set.
void TakeCaptionFont(TFont& font, BYTE charset);
// Draws an icon into a 32-bit cache over r, making the pixels it changed opaque.
void DrawIconOpaque(TBitmap& cache, const TRect& r, HICON icon);
// Whether the MDI parent's menu line starts with its maximized active child's icon (the
// system's item for the child's window menu).
bool MDIChildIconVisible();

// The number of form animations of this layer that are running; the end of the session waits
// for them.
inline std::int32_t PendingAnimationCount = 0;
// The window announced to the skin editor; set once.
inline HWND PreviewWindowHandle = nullptr;
// Announces the window to the skin editor when the program runs as its preview.
void RegisterPreviewWindow(HWND handle);
// Whether a command line asks for the preview: its first argument is exactly "/acpreview".
bool PreviewRequested(const wchar_t* commandLine);
// The engine's show animation as providers run it; tests record the call instead.
using TProviderShowAnimation = void (*)(TacProviderBase* provider, std::uint16_t time,
                                        Byte maxAlpha, TacAnimType animType);
extern TProviderShowAnimation ProviderShowAnimation;

// Takes WS_EX_LAYERED off the window; a window that is gone is given up after a few tries.
void RemoveLayeredStyle(HWND wnd);

// A skin change is being animated: some skinned form is frozen for it (FS_LOCKED) and the
// default manager animates skin changes.
bool SkinChangeAnimating();

// Fills the engine's table with the provider's routines; the start-up unit of the provider.
void StartSkinProviderUnit();
void StopSkinProviderUnit();
