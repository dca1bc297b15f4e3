// TsSkinManager: the non-visual component that holds an application's skin and its settings.
// The first manager made in a process is the default one, which skinned controls use unless
// they name another. The skin's data (sections, elements, palette, indexes) is the manager's
// own under its usual names; loading and announcing skins build on this object.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/component.h"
#include "base/stringlist.h"
#include "skin/engine/seam.h"
#include "skin/engine/skindata.h"
#include "skin/engine/skinlistcontroller.h"
#include "skin/engine/skinoptions.h"
#include "skin/engine/storedskins.h"
#include "ui/stdctrls.h"
#include "ui/win32.h"

class TBitmap;
class TControl;
class TFont;
class TMenuItem;
class TacSkinConvertor;
class TacSkinOptionsText;
class TTimer;
class TWinControl;
struct TMessage;

VELMORA_ENUM(TacSkinningRule, srStdForms, srStdDialogs, srThirdParty);
VELMORA_SET(TacSkinningRules, TacSkinningRule);
VELMORA_ENUM(TacSkinsFilterItem, sfiInternal, sfiExternal);
VELMORA_SET(TacSkinsFilter, TacSkinsFilterItem);
VELMORA_ENUM(TShowAction, saIgnore, saRestore, saMinimize, saMaximize);

// The record a skin editor sends to a running program: a skin's name, folder and options text.
#pragma pack(push, 1)
struct TacSkinData {
  std::uint32_t Magic;  // 0xA400 when valid
  char SkinName[128];
  char SkinDir[512];
  char Data[30001];
};
#pragma pack(pop)
static_assert(sizeof(TacSkinData) == 30645);

struct TScaleChangeData {
  TacScaleMode OldScaleMode = smOldMode;
  TacScaleMode NewScaleMode = smOldMode;
  std::int32_t OldScalePercent = 100;
  std::int32_t NewScalePercent = 100;
};
VELMORA_EVENT(TScaleChangeEvent, void(TObject* Sended, TScaleChangeData& ScaleChangeData));

// The system dialog that the automatic skinning is about to skin.
struct TacSysDlgData {
  HWND WindowHandle = nullptr;
};
VELMORA_EVENT(TacSysDlgInit, void(TacSysDlgData& DlgData, bool& AllowSkinning));

// The extra line of a skinned pop-up whose first item is FirstItem: its section, its caption,
// a glyph the menus take over, and whether the pop-up shows the line at all.
VELMORA_EVENT(TacGetExtraLineData,
              void(TMenuItem* FirstItem, String& SkinSection, String& Caption,
                   std::unique_ptr<TBitmap>& Glyph, bool& LineVisible));
// The font a skinned pop-up item is measured and painted with; a handler may change it.
struct TacMenuItemData {
  TFont* Font = nullptr;
};
VELMORA_EVENT(TacGetPopupItemData,
              void(TMenuItem* Item, TOwnerDrawState State, TacMenuItemData& ItemData));

class TsSkinManager : public TComponent, public TacSkinContent {
  VELMORA_CLASS(TsSkinManager, TComponent)

 public:
  explicit TsSkinManager(TComponent* owner);
  ~TsSkinManager() override;
  // Fills empty class lists from the defaults and gives SkinDirectory its default.
  void AfterConstruction();

  // The process's default manager; nil when none.
  static TsSkinManager* DefaultManager();
  bool IsDefault() const { return DefaultManager() == this; }
  // Asks the application window, by a posted message, to draw the border of the pop-up that
  // shows `item` once its window is known; the request lapses if the item is freed first.
  static void AskMenuBorder(TComponent* item);
  // False is ignored while a default manager exists; otherwise this one becomes the default.
  void SetIsDefault(bool value);

  bool Active() const { return FActive; }
  // Switching on loads SkinName; switching off removes the skin from every form.
  void SetActive(bool value);
  std::int32_t Brightness() const { return FBrightness; }
  void SetBrightness(std::int32_t value);
  std::int32_t HueOffset() const { return FHueOffset; }
  void SetHueOffset(std::int32_t value);
  std::int32_t Saturation() const { return FSaturation; }
  void SetSaturation(std::int32_t value);
  // True only while set and layered windows are available.
  bool ExtendedBorders() const;
  // A change reloads the skin (its form shadows) and repaints.
  void SetExtendedBorders(bool value);
  const String& SkinDirectory() const { return FSkinDirectory; }
  void SetSkinDirectory(const String& value);
  const String& SkinName() const { return FSkinName; }
  // Loads the skin of that name from the packed file, the skin folder or the internal skins,
  // raising OnBeforeChange, OnSkinLoading, OnActivate and OnAfterChange.
  void SetSkinName(const String& value);
  bool SkinnedPopups() const { return FSkinnedPopups; }
  void SetSkinnedPopups(bool value);
  TacSkinningRules SkinningRules() const { return FSkinningRules; }
  void SetSkinningRules(TacSkinningRules value) {
    FSkinningRules = value;
    UpdateCommonDialogsSwitch();
  }
  TacSkinsFilter SkinsFilter() const { return FSkinsFilter; }
  // Both rebuild the skin list and raise OnSkinListChanged.
  void SetSkinsFilter(TacSkinsFilter value);
  TStringList* CommonSections() const { return FCommonSections.get(); }
  void SetCommonSections(TStringList* value);
  // The loaded skin's version ("N/A" without one), and the library's.
  String SkinInfo() const;
  String Version() const { return u"12.12"; }

  TacSkinEffects* Effects() const { return FEffects.get(); }
  TacAnimEffects* AnimEffects() const { return FAnimEffects.get(); }
  TacScrollBarsSupport* ScrollsOptions() const { return FScrollsOptions.get(); }
  TacButtonsSupport* ButtonsOptions() const { return FButtonsOptions.get(); }
  TacLabelsSupport* LabelsOptions() const { return FLabelsOptions.get(); }
  TacOptions* Options() const { return FOptions.get(); }
  TsThirdPartyList* ThirdParty() const { return FThirdParty.get(); }
  TsStoredSkins* InternalSkins() const { return FInternalSkins.get(); }
  // Made by skin/windows through the layer routines; nil while no upper layer is there.
  TacMenuSupportBase* MenuSupport() const { return FMenuSupport.get(); }
  TacMenusBase* SkinableMenus() const { return FSkinableMenus.get(); }

  // The class lists of the 23 control kinds, filled from ThirdParty.
  std::array<std::unique_ptr<TStringList>, ThirdPartyKindCount> ThirdLists;
  // With reset every kind takes its default list, else only an empty one; then each list takes
  // its property's text.
  void SyncThirdPartyLists(bool reset);
  void StoreThirdPartyLists();

  // SkinDirectory against the program's folder.
  String GetFullSkinDirectory() const;
  // Writes each internal skin of that name's container to "<dir>\<name> extracted.asz"; a
  // missing skin or directory is told through the library's error box.
  void ExtractInternalSkin(const String& nameOfSkin, const String& destDir);
  void ExtractByIndex(int index, const String& destDir);
  // Loads SkinName from its folder, the preview options or the internal skins (the first one
  // when none has that name); without internal skins Active becomes False.
  void ReloadSkin();
  // Loads SkinName from its packed file in SkinDirectory.
  void ReloadPackedSkin();
  // The skin a skin editor put into PreviewBuffer, when its magic number is there.
  void LoadFromPreviewBuffer();
  TacSkinData PreviewBuffer{};

  // A loaded skin is told to every form and control; a removed one too.
  void SendNewSkin(bool repaint);
  void SendRemoveSkin();
  void RepaintForms(bool doLockForms);
  void UpdateSkin(bool repaint);
  void UpdateSkinSection(const String& sectionName);
  // Between the two a skin change reloads the data without telling the forms.
  void BeginUpdate();
  void EndUpdate(bool repaint, bool allowAnimation);
  // The skin loaded again after a colour adjustment changed, and repainted.
  void ReloadAndRepaint();
  // For the default manager: the newest system dialogs are used unless the standard dialogs
  // are skinned.
  void UpdateCommonDialogsSwitch();
  void Loaded() override;

  // Warns about a skin too new for the library (at run time) or too old (at design time only).
  void CheckVersion(double version);
  // A loading error in the library's error box, shown with the standard dialogs unskinned and
  // the system colours the system's own; both are put back afterwards.
  void ShowLoadError(const String& text);
  // The ScrollSize option when set, else the system's; the system's for no manager.
  static std::int32_t GetScrollBarSize(const TsSkinManager* manager);
  static std::int32_t GetScrollBarSizeAtLeastSystem(const TsSkinManager* manager);

  // 0 at design time and in the old mode, SysFontScale in the automatic one, else the mode's.
  std::int32_t GetScale() const override;
  bool ShadowsInEffect() const override { return FActive && ExtendedBorders(); }
  TsSkinManager* ElementOwner() override { return this; }

  // Derived once from "AppliedDPI": 0..3.
  std::int32_t SysFontScale = 0;
  // The hot window (under the mouse) and the hot graphic control: a change tells the old one
  // SKINCMD_MOUSELEAVE and the new one SKINCMD_MOUSEENTER.
  HWND ActiveControl() const { return FActiveControl; }
  void SetActiveControl(HWND value);
  TControl* ActiveGraphControl() const { return FActiveGraphControl; }
  void SetActiveGraphControl(TControl* value);
  // Every 100 ms: a hot window the cursor has left is hot no more.
  void CheckHotControl(TObject* sender);
  bool SkinIsPacked = false;
  bool SkinRemoving = false;
  bool NoAutoUpdate = false;
  TShowAction ShowState = saIgnore;
  bool GlobalHookInstalled = false;
  TTimer* TimerCheckHot = nullptr;  // owned through the component tree
  // The brush of the window colour (COLOR_WINDOW) made from the skin.
  HBRUSH WindowBrush = nullptr;

  TNotifyEvent OnActivate;
  TNotifyEvent OnAfterChange;
  TNotifyEvent OnBeforeChange;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnSkinListChanged;
  TNotifyEvent OnSkinLoading;
  // May decline the automatic skinning of a system dialog.
  TacSysDlgInit OnSysDlgInit;
  // Asked by the skinned pop-up menus.
  TacGetExtraLineData OnGetMenuExtraLineData;
  TacGetPopupItemData OnGetPopupItemData;

  static void Published(TPublished<TsSkinManager>& p);

  // Process hooks (default manager only): the thread hook handing new windows to the automatic
  // skinning and the system-colour redirections; installed once, removed completely.
  void InstallHook();
  void UnInstallHook();
  // Display scaling. One windowed control from its current percentage (its answer to
  // SKINCMD_GETSCALE, else currentScale) to the manager's.
  void UpdateScale(TWinControl* ctrl, std::int32_t currentScale);
  // Every alpha image list, then every skinned form.
  void UpdateAllScale();
  // The write of Options.ScaleMode: the event, the library's metrics and the forms rescaled.
  void ChangeScaleMode(TacScaleMode value);
  TScaleChangeEvent OnScaleModeChange;

  // The skins this manager can load, with their previews (internal and packed ones).
  std::unique_ptr<TacSkinListController> SkinListController;
  // The names of the skin list of skinType, sorted, into list (a TStringList is filled and
  // sorted in place, another list gets a sorted copy); with createDataObject each name carries
  // a TacItemDrawData of its preview, which the caller frees. The first name, or empty.
  String GetSkinNames(TStrings* list, bool createDataObject = false,
                      TacSkinType skinType = stAllSkins);
  // The same over the skins that are not internal.
  String GetExternalSkinNames(TStrings* list);
  // One of all skins at random; empty when there is none.
  String GetRandomSkin();

 private:
  void BecomeDefault();
  bool DesigningOrLoading() const;
  String PackedFileName() const;
  bool PackedFileExists() const;
  // The options of a load built into the skin data apart, put in place when the build completed.
  void LoadFromOptions(const TacSkinOptionsText* options, const String& skinPath, const TacSkinConvertor* container);
  void ShowInternalFormatError();
  // The hook on the application window; True answers the message.
  void HookMainWindow();
  void UnhookMainWindow();
  bool MainWindowHook(TMessage& message);
  void HideMainFormAtEnd();
  bool MinimizeMainForm();
  bool RestoreMainForm();
  void DrawMenuWindowBorder(TObject* item, HWND wnd);
  void RescaleLibraryMetrics(std::int32_t oldPercent, std::int32_t newPercent);
  int FMainWindowHookKey = 0;

  // The options text of a skin received through the preview buffer, while it loads.
  std::unique_ptr<String> FPreviewOptions;
  HWND FActiveControl = nullptr;
  TControl* FActiveGraphControl = nullptr;

  bool FActive = true;
  std::int32_t FBrightness = 0;
  std::int32_t FHueOffset = 0;
  std::int32_t FSaturation = 0;
  bool FExtendedBorders = false;
  String FSkinDirectory;
  String FSkinName;
  bool FSkinnedPopups = true;
  TacSkinningRules FSkinningRules{srStdForms, srStdDialogs, srThirdParty};
  TacSkinsFilter FSkinsFilter{sfiInternal, sfiExternal};
  std::unique_ptr<TStringList> FCommonSections;
  std::unique_ptr<TacSkinEffects> FEffects;
  std::unique_ptr<TsThirdPartyList> FThirdParty;
  std::unique_ptr<TsStoredSkins> FInternalSkins;
  std::unique_ptr<TacMenuSupportBase> FMenuSupport;
  std::unique_ptr<TacOptions> FOptions;
  std::unique_ptr<TacScrollBarsSupport> FScrollsOptions;
  std::unique_ptr<TacButtonsSupport> FButtonsOptions;
  std::unique_ptr<TacLabelsSupport> FLabelsOptions;
  std::unique_ptr<TacAnimEffects> FAnimEffects;
  std::unique_ptr<TacMenusBase> FSkinableMenus;
};
