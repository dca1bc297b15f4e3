// The one way from the skin engine up to the layers built on it. The skinning library is built
// in layers that point one way, each including only the layers before it:
//   1. skin/graphics  the routines that need no skin;
//   2. skin/engine    the skin manager, skin data, per-control state, messages, animations;
//   3. skin/controls  the window handlers of skinned controls;
//   4. skin/windows   the skinned windows: providers, border forms, glow windows, menus;
//   5. skin/dialogs   the automatic skinning of forms and system dialogs.
// What the engine holds of the upper layers it sees through the abstract classes below; what it
// calls of them goes through SkinLayerRoutines(), which those layers fill at their start-up.
// Until they do, the table answers as if no skinned window existed. skin/controls reaches
// skin/windows through the same table.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/component.h"
#include "base/graphtypes.h"
#include "base/ustring.h"
#include "skin/engine/skindata.h"
#include "ui/win32.h"

class TBitmap;
class TCanvas;
class TControl;
class TCustomForm;
class TWinControl;
class TsCommonData;
class TsSkinManager;
class TacGlowForm;
class TacThreadedTimer;
struct TMessage;

VELMORA_ENUM(TacAnimEvent, aeShowing, aeHiding, aeMinimizing, aeRestoring, aeSkinChanging);
VELMORA_EVENT(TacAfterAnimation, void(TacAnimEvent AnimType));

class TacBorderFormBase;

// The per-form skin provider (skin/windows' TsSkinProvider).
class TacProviderBase {
 public:
  virtual ~TacProviderBase() = default;

  TCustomForm* Form = nullptr;
  TObject* Adapter = nullptr;  // the control adapter, nil until the controls are adapted
  TsCommonData* FCommonData = nullptr;
  TacBorderFormBase* BorderForm = nullptr;
  // An image of the whole form taken before a skin change; whoever takes it owns it.
  std::unique_ptr<TBitmap> CoverBmp;
  TacGlowForm* CoverForm = nullptr;
  std::vector<TRect> Rects;  // transparent corner parts of the frame, window coordinates
  bool FSysExHeight = false;
  bool FDrawNonClientArea = false;
  bool FAllowAnimation = true;
  bool SkipAnimation = false;
  bool fAnimating = false;
  bool FInAnimation = false;
  std::uint32_t FFormState = 0;
  TacAfterAnimation OnAfterAnimation;
  bool UseGlobalColor = false;
  bool MakeSkinMenu = false;

  virtual LRESULT ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  // Renders the window image when it is dirty; False while the parent's background is not ready.
  virtual bool PaintAll() = 0;
  virtual std::int32_t CaptionHeight(bool checkSkin) = 0;
  virtual TRect ShadowSize() = 0;
  virtual std::int32_t OffsetX() = 0;
  virtual std::int32_t OffsetY() = 0;
  virtual void BuildRegionRects() = 0;
  virtual void ApplyWindowRegion(bool force, bool redraw) = 0;
  virtual void DropSysMenu(std::int32_t x, std::int32_t y) = 0;
  virtual void SetFormState(std::uint32_t value) = 0;
};

// The extended-border window object of a skinned form or dialog (TacBorderForm).
class TacBorderFormBase {
 public:
  virtual ~TacBorderFormBase() = default;

  TacGlowForm* AForm = nullptr;
  WNDPROC OldBorderProc = nullptr;
  HWND ParentHandle = nullptr;
  bool ExBorderShowing = false;
  TBitmap* ShadowTemplate = nullptr;
  TsCommonData* SkinData = nullptr;

  virtual void CreateNewForm() = 0;
  virtual void PaintAll() = 0;
  virtual void UpdateExBordersPos(bool redraw, Byte blend) = 0;
  virtual HRGN MakeRgn(std::int32_t newWidth, std::int32_t newHeight) = 0;
  virtual std::int32_t Ex_WMNCHitTest(TMessage& message) = 0;
  virtual TRect ShadowSize() = 0;
  virtual std::int32_t OffsetY() = 0;
  virtual std::uint32_t FormState() = 0;
};

// A window handler of skin/controls (TacMainWnd, TacScrollWnd and their descendants).
class TacHandlerBase {
 public:
  // Handlers alive in this process, so that a window property naming one is checked first.
  TacHandlerBase();
  virtual ~TacHandlerBase();
  TacHandlerBase(const TacHandlerBase&) = delete;
  TacHandlerBase& operator=(const TacHandlerBase&) = delete;
  static bool IsLive(const TacHandlerBase* handler);

  bool DlgMode = false;
  bool Destroyed = false;
  HWND CtrlHandle = nullptr;
  TsCommonData* SkinData = nullptr;
  HWND ParentWnd = nullptr;
  TRect WndRect;
  TRect ParentRect;
  TPoint WndSize;
  TPoint WndPos;
  String Caption;

  virtual void AfterCreation() = 0;
  virtual LRESULT CallPrevWndProc(HWND handle, UINT msg, WPARAM wParam, LPARAM& lParam) = 0;
  virtual LRESULT ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  // The scroll handler's skinned bars: whether one is shown, and its thickness in pixels.
  virtual bool ScrollVisible(bool /*horizontal*/) const { return false; }
  virtual std::int32_t ScrollBarMetric(bool /*horizontal*/) const { return 0; }
};

// The handler of a skinned system dialog (skin/dialogs' TacDialogWnd), as the dialog
// animations see it. The handler base is virtual: the dialog handler is a scroll handler too.
class TacDialogWndBase : public virtual TacHandlerBase {
 public:
  TacBorderFormBase* BorderForm = nullptr;  // owned
  TacGlowForm* CoverForm = nullptr;
  std::uint32_t FormState = 0;  // the provider's form-state bits; 0x80 while a blended move runs
  TacThreadedTimer* MoveTimer = nullptr;  // the running blended move's step timer (the move owns it)

  // Renders the dialog's frame into its cache.
  virtual void PaintAll() = 0;
  virtual std::int32_t OffsetX() = 0;
  virtual std::int32_t OffsetY() = 0;
  virtual TRect ShadowSize() = 0;
  virtual std::int32_t CaptionHeight(bool checkSkin) = 0;
  virtual void UpdateDialogRegion(bool repaint) = 0;
  // Prints the dialog's child windows into dc at its origin (the automatic skinning's printing).
  virtual void PrintHwndControls(HDC dc) = 0;
};

// The menu painter's record of one open pop-up: its first item (the key), its background, its
// window (0 while unknown) and whether it shows the extra line.
struct TacMenuInfo {
  TObject* FirstItem = nullptr;
  TBitmap* Bmp = nullptr;
  HWND Wnd = nullptr;
  bool HaveExtraLine = false;
  bool ItemsIterated = false;
};

// The menu painter (TsSkinableMenus); the manager makes one and owns it.
class TacMenusBase {
 public:
  virtual ~TacMenusBase() = default;

  std::int32_t FSkinBorderWidth = -1;

  virtual void InitItems(bool active) = 0;
  virtual void UpdateMenus() = 0;
  virtual void HookPopupMenu(TObject* menu, bool active) = 0;
  virtual TacMenuInfo GetMenuInfo(TObject* item, std::int32_t width, std::int32_t height,
                                  TCanvas* canvas, HWND wnd) = 0;
  virtual void DrawWndBorder(HWND wnd, TBitmap* menuBmp) = 0;
};

// The menu options (TacMenuSupport), a stored property of the manager.
class TacMenuSupportBase : public TPersistent {
  VELMORA_CLASS(TacMenuSupportBase, TPersistent)

 public:
  virtual const String& IcoLineSkin() const = 0;
  virtual void SetIcoLineSkin(const String& value) = 0;
};

// The parameters a handler is made with.
struct TacSkinParams {
  String SkinSection;
  TControl* Control = nullptr;
  bool UseSkinColor = true;
  bool UseSkinFontColor = true;
};

// A caption button's state, shared with the skin provider.
struct TsCaptionButton {
  std::int32_t cpState = 0;
  std::int32_t cpGlowID = -1;
  TRect cpRect;
  std::int32_t cpHitCode = 0;
  TacThreadedTimer* cpTimer = nullptr;
  bool cpHaveAlignment = false;
  TacTitleGlyph cpGlyphType = tgNone;
};

struct TSkinLayerRoutines {
  // Glow windows: an identifier >= 0, or -1 when none was made.
  std::function<std::int32_t(const TRect& r, const String& sectionName, const String& elementName,
                             TsCommonData* data, HWND parentWnd, Byte alpha,
                             std::int32_t margin)>
      ShowGlowWindow;
  std::function<void(std::int32_t& glowID, bool animated)> HideGlowWindow;
  std::function<void(std::int32_t glowID, Byte alpha)> SetGlowAlpha;
  std::function<void(bool freeWindows)> ClearGlowEffects;

  std::function<void(TsCaptionButton& button, std::int32_t state, std::int32_t iterations,
                     TObject* dialog, TacProviderBase* provider, bool fadeIn)>
      AnimateCaptionButton;
  std::function<bool(TacProviderBase* provider)> AnimateMinimize;
  std::function<bool(TacProviderBase* provider)> AnimateRestore;
  std::function<TacGlowForm*(HWND wnd)> CreateSnapshotForm;
  std::function<HRGN(TacProviderBase* provider, std::int32_t x, std::int32_t y)>
      MakeProviderRegion;
  std::function<TBitmap*(TacProviderBase* provider, bool freeCache)> MakeFormImage;
  std::function<void(HWND handle, bool disabled)> SetDwmTransitionsDisabled;

  // Border metrics; without a border form they are the system's.
  std::function<std::int32_t(HWND handle, TacBorderFormBase* borderForm, bool useExtended)>
      WindowBorderWidth;
  std::function<std::int32_t(TacBorderFormBase* borderForm)> BorderFormTitleHeight;
  std::function<std::int32_t(TacBorderFormBase* borderForm)> ExtBorderWidth;
  std::function<std::int32_t(TacBorderFormBase* borderForm)> ExtraCaptionHeight;
  std::function<std::int32_t(TacBorderFormBase* borderForm)> ExtraBorderWidth;

  // DlgType 0 warning, 1 error, 2 information, 3 confirmation, 4 custom; Buttons bit 0 Yes,
  // 1 No, 2 OK, 3 Cancel, 4 Abort, 5 Retry, 6 Ignore, 10 Help. The box's answer.
  std::function<std::int32_t(const String& text, std::int32_t dlgType, std::uint32_t buttons,
                             std::int32_t helpContext)>
      ShowMessageBoxText;

  std::function<TacProviderBase*(TComponent* owner, bool initRT)> CreateProvider;
  std::function<TacThreadedTimer*(TComponent* owner)> CreateMoveTimer;
  std::function<std::unique_ptr<TacMenusBase>(TsSkinManager* manager)> CreateSkinableMenus;
  std::function<std::unique_ptr<TacMenuSupportBase>()> CreateMenuSupport;
  std::function<TacHandlerBase*(HWND handle, TsCommonData* skinData, TsSkinManager* manager,
                                const TacSkinParams& params, bool repaint)>
      CreateHandler;
  std::function<void(HWND handle, bool freeIt, TacHandlerBase*& handler)> UnhookWindowHandler;
  std::function<void()> FreeMenuWndHandlers;

  std::function<void(HWND handle, HWND& parentWnd, TRect& wndRect, TPoint& wndPos,
                     TPoint& wndSize, TRect& parentRect)>
      GetWindowAndParentRects;
  // Looked up in the common controls at start-up; nullptr when missing.
  BOOL(WINAPI* InitializeFlatSB)(HWND) = nullptr;
  HRESULT(WINAPI* UninitializeFlatSB)(HWND) = nullptr;

  // The automatic skinning's thread hook procedure, which the default manager's hook calls.
  std::function<LRESULT(int code, WPARAM wParam, LPARAM lParam)> HookProc;
  // Hands a window to the automatic skinning (a new MDI child; className may be empty).
  std::function<void(HWND wnd, const String& className)> AutoSkinWindow;
  // Frees the automatic skinning's providers whose dialogs are gone (a form's activation asks).
  std::function<void()> PurgeClosedProviders;
  // Every window the automatic skinning serves repaints (a form with extended borders ended a
  // move or size over them).
  std::function<void()> InvalidateAutoProviders;
  // The windows of the system dialogs skinned automatically that are visible now, which skin
  // changes reach as they reach the forms.
  std::function<std::vector<HWND>()> VisibleSkinnedDialogs;

  // What skin/controls asks of skin/windows.
  std::function<bool(TsCommonData* data)> SkinDataOfProvider;
  std::function<bool(TsCommonData* data)> SkinDataOfFrameAdapter;
  std::function<void(TControl* control)> SkinPopupMenuOf;
  std::function<bool()> RemovingAdapterItems;
};

// The table in use.
TSkinLayerRoutines& SkinLayerRoutines();
// The answers of a process without skinned windows (what the table holds until filled).
TSkinLayerRoutines DefaultSkinLayerRoutines();

// Shared by the engine and the layers above it.
// The automatic-skinning objects of dialogs, and the handlers of pop-up menu windows; the
// upper layers fill both, the manager's hook removal frees them.
inline std::vector<std::unique_ptr<TObject>> ProviderList;
inline std::vector<std::unique_ptr<TObject>> MenuWndHandlers;
inline bool FormAnimationRunning = false;
// The menu painter's item spacing; the display scaling rescales it.
inline std::int32_t MenuItemSpacing = 16;
inline bool SkinChangeInProgress = false;
// Where the next dialog shows; -1 for wherever it would.
inline TPoint NextDialogPos{-1, -1};
// The provider of an MDI main form, set by skin/windows.
inline TacProviderBase* MDIParentProvider = nullptr;

// Messages through the library's message box: captioned "Warning" or "Error", OK only.
void ShowWarningMessage(const String& text);
void ShowErrorMessage(const String& text);
void ShowNoticeMessage(const String& text);
