// TsCommonData: the skin state of one skinned control, form or bare window: its section and the
// cached index, the manager, the cache bitmap, the fade timer, the glow window, the focus,
// hover and updating flags, and the window procedure in place before the library subclassed
// the window. It is found from its window through the property "ACSDATA"; only objects alive in
// this process are ever answered for (GetWindowSkinData).
#pragma once

#include <cstdint>
#include <memory>

#include "base/graphtypes.h"
#include "base/persistent.h"
#include "base/ustring.h"
#include "ui/messages.h"
#include "ui/win32.h"

class TBitmap;
class TComponent;
class TControl;
class TsSkinManager;
class TacThreadedTimer;
struct TacBackgroundQuery;
class TacOuterEffects;
class TWinControl;
struct TCacheInfo;

// A component being freed is neither painted nor told of skin changes.
bool BeingDestroyed(const TComponent* c);

class TsCommonData : public TPersistent {
  VELMORA_CLASS(TsCommonData, TPersistent)

 public:
  // owner: a control, a skin provider or a handler object; with createCacheBmp an empty 32-bit
  // cache bitmap is made.
  TsCommonData(TObject* owner, bool createCacheBmp);
  ~TsCommonData() override;

  // Whether `data` is a skin-data object alive in this process.
  static bool IsLive(const TsCommonData* data);
  // The live object that last set "ACSDATA" on wnd, nil when none did; kept beside the property
  // so that finding it asks nothing of the window system.
  static TsCommonData* OfWindow(HWND wnd);

  bool FCustomFont = false;
  bool FCustomColor = false;
  String FSkinSection;  // upper case; empty: the default section
  TsSkinManager* FSkinManager = nullptr;
  TColor FColorTone = clNone;
  TColor SavedColor = clNone;
  TColor SavedFontColor = clNone;
  bool FFocused = false;
  bool FUpdating = false;
  bool FMouseAbove = false;
  bool HalfVisible = false;
  bool Loading = true;
  std::int32_t COC = 0;
  std::int32_t GlowID = -1;
  std::int32_t FHUEOffset = 0;
  std::int32_t FSaturation = 0;
  std::int32_t BorderIndex = -1;
  std::int32_t ScalePercent = 100;
  std::int32_t FUpdateCount = 0;
  HDC PrintDC = nullptr;
  std::unique_ptr<TBitmap> FCacheBmp;
  HWND FSWHandle = nullptr;
  TWndMethod WndProc;
  TObject* FOwnerObject = nullptr;
  TacThreadedTimer* AnimTimer = nullptr;  // owned
  std::uint16_t BGType = 0;
  // 0x200 being printed, 0x800 between BeginUpdate and EndUpdate, 0x2000 the library changes
  // the font colour.
  std::uint16_t CtrlSkinState = 0;
  bool BGChanged = true;
  std::int32_t SkinIndex = -1;
  TControl* FOwnerControl = nullptr;

  void InitCommonProp();
  void RemoveCommonProp();
  void ClearLinks();
  HWND OwnerHandle() const;
  void Loaded(bool updateColors);
  // FSkinManager, else the default manager (may be nil).
  TsSkinManager* ReadSkinManager() const;
  bool Skinned(bool checkSkinActive = false) const;
  bool IsAnimating() const;

  const String& SkinSection() const { return FSkinSection; }
  void WriteSkinSection(const String& value);
  void WriteSkinManager(TsSkinManager* value);
  void ResolveSection();
  void UpdateIndexes(bool updateMain);
  void SelectFirstSection(std::initializer_list<StringView> names);
  void UpdateBGType();

  void BeginUpdate();
  void EndUpdate(bool repaint);
  bool ReadUpdating() const;
  bool RefreshUpdating(bool clearFirst);
  void Invalidate(bool updateNow);

  void ApplySkinColors(bool repaint);
  void ApplyStateColors(bool keepRedraw);
  // Index 0 CustomColor, 1 CustomFont.
  void SetCustomFlag(int index, bool value);
  void WriteColorTone(TColor value);
  // Index 0 HUEOffset, 1 Saturation.
  void WriteAdjustment(int index, std::int32_t value);

  // Empties the cache bitmap (size 0 x 0).
  void EmptyCache();

  // Whether the owner must repaint after it or a parent moved.
  bool RepaintIfMoved() const;
  bool OuterEffectsAllowed() const;
  // Tells the owner's parent that its cached background no longer holds.
  void InvalidateParentCache();
  // Whether the cursor still lies in the owner (its skinned scroll bars included).
  bool IsMouseInside() const;
  // Shows or hides the glow window around the owner (skinIndex -1: its own section); animated,
  // a new glow fades in on the owner's animation timer.
  void UpdateGlow(bool repeated, HWND wnd, std::int32_t skinIndex, bool animated, Byte alpha);

  // Backgrounds (commonbackground_win.cpp): the answer to a child asking what lies behind it,
  // the colour the owner shows, the parent's background under the owner, the cache bitmap, and
  // the corners of the cache that show the parent through the border element (bit values of
  // Corners: 1 top-left, 2 bottom-left, 4 top-right, 8 bottom-right).
  void ProvideBackground(TacBackgroundQuery& query, std::int32_t state, HWND wnd);
  TColor GetStateColor(std::int32_t state, HWND wnd);
  void GetParentCacheInfo(TCacheInfo& info);
  void PrepareCacheBitmap();
  void FillCorners(std::int32_t state, std::int32_t corners);

  // Outer effects (outereffects_win.cpp): shadows that children paint into this cache, and this
  // control's own one painted into its parent's. FOuterCache keeps the parent's pixels under it.
  std::unique_ptr<TacOuterEffects> FOuterEffects;
  std::unique_ptr<TBitmap> FOuterCache;
  TacOuterEffects* OuterEffects();
  void PaintOuterEffects(TWinControl* ownerCtrl, TPoint offset);
  void PaintOwnOuterEffect(TacBackgroundQuery& request, std::uint16_t mode);

 private:
  // The owner's message, through its Perform or, for a skin provider, its ProcessMessage.
  void NotifyOwner(std::uint32_t command);
};

// The state a control is painted in: 1 hot, 0 normal.
std::int32_t IsControlHot(const TsCommonData* data);
// Ends the animation of data's fade timer.
void StopAnimation(TsCommonData* data);
