// The skin manager as an object on Windows: the default-manager rule and the glyph order that
// follows it, the skin folder against the real program folder, the system font scale from the
// registry, its settings and class lists, stored skins kept byte for byte, the display scale,
// and the layer routines' answers before an upper layer fills them.
#include "skin/engine/skinmanager.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/filer.h"
#include "base/registry_win.h"
#include "base/scratch_dir.h"
#include "base/streams.h"
#include "base/textform.h"
#include "skin/engine/enginestartup.h"
#include "skin/engine/seam.h"
#include "skin/engine/skinconvertor.h"
#include "skin/graphics/glyphs.h"
#include "skin/graphics/system_win.h"
#include "manager_fixture.h"
#include "metrics_guard.h"
#include "skin_fixture.h"
#include "ui/dialogs.h"

namespace {

// The first manager created becomes the default; the StandardGlyphOrder global follows the default
// manager's StdGlyphsOrder option, and is true when there is no default manager.
TEST(SkinManager, TheFirstManagerIsTheDefaultUntilDestroyed) {
  ASSERT_EQ(TsSkinManager::DefaultManager(), nullptr);
  EXPECT_TRUE(StandardGlyphOrder);
  // Held in a unique_ptr so it can be destroyed partway through the test.
  auto first = std::make_unique<TsSkinManager>(nullptr);
  TsSkinManager second(nullptr);
  EXPECT_TRUE(first->IsDefault());
  EXPECT_FALSE(second.IsDefault());
  EXPECT_FALSE(StandardGlyphOrder) << "the default manager's StdGlyphsOrder, False";
  second.Options()->SetBoolOption(TacOptions::StdGlyphsOrder, true);
  EXPECT_FALSE(StandardGlyphOrder) << "only the default manager's setting counts";

  // Destroying the default leaves no default manager; second is not promoted until SetIsDefault is
  // called.
  first.reset();
  EXPECT_EQ(TsSkinManager::DefaultManager(), nullptr);
  EXPECT_TRUE(StandardGlyphOrder) << "no default manager";
  second.SetIsDefault(true);
  EXPECT_TRUE(second.IsDefault());
  // second's option was set true earlier, so becoming the default makes the global follow it.
  EXPECT_TRUE(StandardGlyphOrder);
  second.Options()->SetBoolOption(TacOptions::StdGlyphsOrder, false);
  EXPECT_FALSE(StandardGlyphOrder);
}

TEST(SkinManager, SkinFolderAgainstTheProgramFolder) {
  TsSkinManager manager(nullptr);
  const String folder = ExecutableFolder();
  ASSERT_EQ(folder.back(), u'\\');
  // The search starts before the trailing backslash, so "C:\a\bin\" gives "C:\a\".
  String parent = folder.substr(0, folder.find_last_of(u'\\', folder.size() - 2) + 1);
  struct Case {
    StringView Value;
    String Full;
  };
  // Relative values resolve against the program folder: ".." goes up one level and "." gives the
  // folder itself with its trailing backslash; UNC and drive paths are kept as given.
  const Case cases[] = {{u"..\\Skins", parent + u"Skins"},  {u"Skins", folder + u"Skins"},
                        {u".\\Skins", folder + u"Skins"},   {u".", folder},
                        {u"\\\\server\\skins", u"\\\\server\\skins"}, {u"C:\\x", u"C:\\x"}};
  for (const Case& c : cases) {
    manager.SetSkinDirectory(String(c.Value));
    EXPECT_EQ(manager.GetFullSkinDirectory(), c.Full) << StringToUtf8(c.Value);
  }
}

// The scale is read from AppliedDPI when a manager is built: below 120 gives 0, 120 to 143 gives
// 1, 144 to 191 gives 2, and 192 gives 3; the cases sit on each boundary.
TEST(SkinManager, SysFontScaleFromTheAppliedDpi) {
  const String key = u"\\Control Panel\\Desktop\\WindowMetrics";
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(key, true));
  // The existing value is saved and written back at the end, or left deleted if there was none.
  const bool had = registry.ValueExists(u"AppliedDPI");
  const int saved = had ? registry.ReadInteger(u"AppliedDPI") : 0;
  struct Case {
    int Dpi, Scale;
  };
  for (Case c : {Case{96, 0}, Case{120, 1}, Case{143, 1}, Case{144, 2}, Case{191, 2},
                 Case{192, 3}}) {
    registry.WriteInteger(u"AppliedDPI", c.Dpi);
    // A temporary manager is built for each case, because the value is read during construction.
    EXPECT_EQ(TsSkinManager(nullptr).SysFontScale, c.Scale) << c.Dpi;
  }
  registry.DeleteValue(u"AppliedDPI");
  EXPECT_EQ(TsSkinManager(nullptr).SysFontScale, 0) << "missing";
  if (had) registry.WriteInteger(u"AppliedDPI", saved);
}

TEST(SkinManager, SettingsAfterConstruction) {
  TsSkinManager manager(nullptr);
  // AfterConstruction fills in the default settings checked below.
  manager.AfterConstruction();
  EXPECT_EQ(manager.Version(), u"12.12");
  EXPECT_EQ(manager.SkinInfo(), u"N/A");
  EXPECT_EQ(manager.SkinDirectory(), u"c:\\Skins");
  EXPECT_TRUE(manager.Active());
  EXPECT_TRUE(manager.SkinnedPopups());
  EXPECT_FALSE(manager.ExtendedBorders());
  EXPECT_EQ(manager.ShowState, saIgnore);
  EXPECT_EQ(GetSetProp(&manager, u"SkinningRules", true), u"[srStdForms,srStdDialogs,srThirdParty]");
  EXPECT_EQ(GetSetProp(&manager, u"SkinsFilter", true), u"[sfiInternal,sfiExternal]");
  EXPECT_EQ(GetEnumProp(&manager, u"Options.ScaleMode"), u"smOldMode");
  EXPECT_EQ(GetOrdProp(&manager, u"ScrollsOptions.ScrollSize"), -1);
  EXPECT_EQ(GetOrdProp(&manager, u"AnimEffects.Minimizing.Time"), 120);
  // Each class list holds one line: kind 1 holds TButton, and every other kind a single space.
  for (int kind = 0; kind < ThirdPartyKindCount; ++kind) {
    const String text = manager.ThirdLists[kind]->Text();
    EXPECT_EQ(text, kind == 1 ? u"TButton\r\n" : u" \r\n") << kind;
  }
  // With ScrollSize -1, or with no manager, the system scroll bar width is used; an own size of 5
  // is returned as is, but the at-least variant returns the system width, which is larger.
  EXPECT_EQ(TsSkinManager::GetScrollBarSize(&manager), ::GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(TsSkinManager::GetScrollBarSize(nullptr), ::GetSystemMetrics(SM_CXVSCROLL));
  manager.ScrollsOptions()->SetScrollSize(5);
  EXPECT_EQ(TsSkinManager::GetScrollBarSize(&manager), 5);
  EXPECT_EQ(TsSkinManager::GetScrollBarSizeAtLeastSystem(&manager),
            ::GetSystemMetrics(SM_CXVSCROLL));
  manager.SetBrightness(250);
  EXPECT_EQ(manager.Brightness(), 100);
}

TEST(SkinManager, ScaleIntFollowsTheScaleMode) {
  TStartMetrics metrics;
  TsSkinManager manager(nullptr);
  struct Case {
    TacScaleMode Mode;
    std::int32_t Value, Expected;
  };
  for (Case c : {Case{sm125, 10, 12}, Case{sm150, 10, 15}, Case{sm200, 10, 20},
                 Case{smOldMode, 10, 10}, Case{sm125, -10, -12}}) {
    manager.Options()->SetScaleMode(c.Mode);
    EXPECT_EQ(manager.ScaleInt(c.Value, 0), c.Expected) << c.Mode << " " << c.Value;
  }
  manager.Options()->SetScaleMode(smAuto);
  // In automatic mode the scale is the system font scale read from the registry.
  EXPECT_EQ(manager.GetScale(), manager.SysFontScale);
}

TEST(SkinManager, StoredSkinsKeepTheirContainerByteForByte) {
  // The class is registered only while the two managers are read from and written to streams.
  RegisterClass(TsSkinManager::StaticClass());
  TsSkinManager read(nullptr);
  ReadManagerDescription(read);
  // Two internal skins are stored, with Flat second.
  ASSERT_EQ(read.InternalSkins()->Count(), 2);
  EXPECT_EQ(read.InternalSkins()->IndexOf(u"Flat"), 1);

  TMemoryStream written;
  // The manager is written to memory and read back into a fresh one, and each packed skin must
  // then match its file on disk byte for byte.
  TWriter(written).WriteRootComponent(&read);
  written.SetPosition(0);
  TsSkinManager again(nullptr);
  TReader(written).ReadRootComponent(&again);
  UnRegisterClass(TsSkinManager::StaticClass());

  for (const char* name : {"Counter", "Flat"}) {
    Bytes expected = ReadFileBytes(TestSkinFile(".", std::string(name) + ".asz"));
    TsStoredSkin* skin = again.InternalSkins()->Items(again.InternalSkins()->IndexOf(AsciiToString(name)));
    Bytes actual(skin->PackedData.Memory(), skin->PackedData.Memory() + skin->PackedData.Size());
    EXPECT_TRUE(actual == expected) << name;
  }
}


TEST(SkinManager, InternalSkinsAreExtractedAsStored) {
  RegisterClass(TsSkinManager::StaticClass());
  TsSkinManager manager(nullptr);
  ReadManagerDescription(manager);
  UnRegisterClass(TsSkinManager::StaticClass());
  TRecordingDialogs dialogs;
  TDialogServiceOverride guard(dialogs);
  TScratchDir scratch;
  const String dir = ExcludeTrailingPathDelimiter(scratch.Path());
  // An extracted skin is named after the skin, followed by " extracted.asz".
  const String file = dir + u"\\sub\\Flat extracted.asz";

  manager.ExtractByIndex(manager.InternalSkins()->IndexOf(u"Flat"), dir + u"\\sub");  // made
  Bytes written = ReadFileBytes(StringToUtf8(file));
  EXPECT_TRUE(written == ReadFileBytes(TestSkinFile(".", "Flat.asz")));
  // The file is deleted so the second extraction has to write it again.
  DeleteFile(file);
  manager.ExtractInternalSkin(u"Flat", dir + u"\\sub");
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(dialogs.Requests.empty());

  // Each of the three failures shows one message: an unknown skin, a target directory that
  // ExtractInternalSkin does not create, and a directory that cannot be created below a file.
  manager.ExtractInternalSkin(u"Nowhere", dir);
  manager.ExtractInternalSkin(u"Flat", dir + u"\\missing");
  manager.ExtractByIndex(0, file + u"\\below a file");
  ASSERT_EQ(dialogs.Requests.size(), 3u);
  EXPECT_EQ(dialogs.Requests[0].Message, u"Skin does not exists.");
  EXPECT_EQ(dialogs.Requests[1].Message, u"Directory does not exists.");
  EXPECT_EQ(dialogs.Requests[2].Message, file + u"\\below a file\\ directory creation error.");
}

// Records each dialog with the manager's state while it shows.
class TStateRecordingDialogs : public TRecordingDialogs {
 public:
  // Keeps a reference to the manager, which must outlive this object.
  explicit TStateRecordingDialogs(TsSkinManager& manager) : FManager(manager) {}
  // Records the manager's dialog rule and system-colour option at the moment each dialog shows,
  // then records the request as usual.
  TModalResult MessageDlg(const TMessageDlgRequest& request) override {
    StdDialogs.push_back(FManager.SkinningRules().Contains(srStdDialogs));
    SysColors.push_back(FManager.Options()->GetBoolOption(TacOptions::ChangeSysColors));
    return TRecordingDialogs::MessageDlg(request);
  }
  std::vector<bool> StdDialogs, SysColors;

 private:
  TsSkinManager& FManager;
};

TEST(SkinManager, VersionNoticesAndLoadErrorsShowWithStandardDialogsUnskinned) {
  TsSkinManager manager(nullptr);
  manager.SetSkinName(u"Old");
  TStateRecordingDialogs dialogs(manager);
  TDialogServiceOverride guard(dialogs);
  // At run time, versions below 13.0 raise no notice; 13.0 raises the newer-skin warning.
  manager.CheckVersion(8.0);
  manager.CheckVersion(8.45);
  manager.CheckVersion(12.99);
  EXPECT_TRUE(dialogs.Requests.empty());  // at run time an old skin says nothing
  manager.CheckVersion(13.0);
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  EXPECT_EQ(dialogs.Requests[0].DlgType, mtWarning);
  EXPECT_EQ(dialogs.Requests[0].Message,
            u"This version of the skin has not complete support by used TesseraSkin package release.\r\n"
            u"Components must be updated to latest version for using this skin.");
  // At design time an old skin raises a notice that names the current skin.
  manager.SetDesigning(true);
  manager.CheckVersion(8.0);
  manager.SetDesigning(false);
  ASSERT_EQ(dialogs.Requests.size(), 2u);
  EXPECT_EQ(dialogs.Requests[1].Message,
            u"You are using an old version of the \"Old\" skin. Please, update skins to latest or contact "
            u"the TesseraSkin support for upgrading of existing skin.\r\n\r\nThis notification occurs in "
            u"design-time only for your information and will not occur in real-time.");

  // A packed skin without its signature, read while this is the default manager.
  manager.Options()->SetBoolOption(TacOptions::ChangeSysColors, true);
  TacSkinConvertor container;
  // Four bytes with no packed-skin signature.
  container.PackedData = std::make_unique<TBytesStream>(Bytes{'N', 'o', 'p', 'e'});
  ParsePackedSkin(container);
  ASSERT_EQ(dialogs.Requests.size(), 3u);
  EXPECT_EQ(dialogs.Requests[2].DlgType, mtError);
  EXPECT_EQ(dialogs.Requests[2].Message, u"Loaded data is not a packed TesseraSkin file");
  // The first warning and the load error show with srStdDialogs off, and the design-time notice
  // with it on; system colours are also off while the error shows, and both settings come back
  // afterwards.
  EXPECT_EQ(dialogs.StdDialogs, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(dialogs.SysColors[2]);
  EXPECT_TRUE(manager.SkinningRules().Contains(srStdDialogs));
  EXPECT_TRUE(manager.Options()->GetBoolOption(TacOptions::ChangeSysColors));
  manager.Options()->SetBoolOption(TacOptions::ChangeSysColors, false);
}

int DpiAwareCalls = 0;
// Replaces the DPI-awareness entry point and counts its calls.
BOOL WINAPI CountDpiAware() {
  ++DpiAwareCalls;
  return TRUE;
}

TEST(SkinManager, LoadedMakesTheProcessDpiAwareUnlessTheOldScaleMode) {
  const auto saved = SetProcessDPIAwareProc;
  SetProcessDPIAwareProc = CountDpiAware;
  for (TacScaleMode mode : {smOldMode, sm100, smAuto}) {
    TsSkinManager manager(nullptr);
    manager.Options()->SetScaleMode(mode);
    DpiAwareCalls = 0;
    manager.Loaded();
    // Loaded calls the entry point once in every mode except the old one.
    EXPECT_EQ(DpiAwareCalls, mode == smOldMode ? 0 : 1) << mode;
  }
  // With no entry point present, Loaded must still complete without calling it.
  SetProcessDPIAwareProc = nullptr;
  TsSkinManager missing(nullptr);
  missing.Options()->SetScaleMode(sm100);
  missing.Loaded();  // a system without the entry point
  SetProcessDPIAwareProc = saved;
}

// A menu painter that counts how often it is asked to update the menus.
class TCountingMenus : public TacMenusBase {
 public:
  // Shared across instances so the test can read it without reaching the menus object; it is reset
  // before counting.
  static inline int Updates = 0;
  void InitItems(bool) override {}
  void UpdateMenus() override { ++Updates; }
  void HookPopupMenu(TObject*, bool) override {}
  TacMenuInfo GetMenuInfo(TObject*, std::int32_t, std::int32_t, TCanvas*, HWND) override { return {}; }
  void DrawWndBorder(HWND, TBitmap*) override {}
};

TEST(SkinManager, SkinnedPopupsSwitchedOnUpdatesTheDefaultManagersMenus) {
  TSkinLayerRoutines& layers = SkinLayerRoutines();
  const auto saved = layers.CreateSkinableMenus;
  // The factory is replaced so that managers create counting menus; the original is restored after
  // both managers are destroyed.
  layers.CreateSkinableMenus = [](TsSkinManager*) { return std::unique_ptr<TacMenusBase>(new TCountingMenus); };
  {
    TsSkinManager manager(nullptr);
    TsSkinManager other(nullptr);
    ASSERT_TRUE(manager.IsDefault());
    TCountingMenus::Updates = 0;
    manager.SetSkinnedPopups(false);
    // Switching popups on updates the default manager's menus once; switching off, or switching on
    // another manager, does not.
    EXPECT_EQ(TCountingMenus::Updates, 0) << "switching off only stores the value";
    EXPECT_FALSE(manager.SkinnedPopups());
    manager.SetSkinnedPopups(true);
    EXPECT_EQ(TCountingMenus::Updates, 1);
    other.SetSkinnedPopups(true);
    EXPECT_EQ(TCountingMenus::Updates, 1) << "only the default manager's menus";
  }
  layers.CreateSkinableMenus = saved;
}

TEST(SkinLayerRoutines, WithoutUpperLayersNoSkinnedWindowExists) {
  TSkinLayerRoutines& layers = SkinLayerRoutines();
  // With no upper layer installed, no glow window is made: showing returns -1, and hiding sets the
  // given index to -1.
  EXPECT_EQ(layers.ShowGlowWindow(Rect(0, 0, 10, 10), u"BUTTON", u"GLOW", nullptr, nullptr, 255, 0), -1);
  std::int32_t glow = 3;
  layers.HideGlowWindow(glow, false);
  EXPECT_EQ(glow, -1);
  EXPECT_EQ(layers.CreateProvider(nullptr, true), nullptr);
  EXPECT_FALSE(layers.RemovingAdapterItems());

  TRecordingDialogs dialogs;
  TDialogServiceOverride guard(dialogs);
  // Warnings and errors get their own captions and only an OK button; a notice is shown with the
  // warning type.
  ShowWarningMessage(u"Careful");
  ShowErrorMessage(u"Broken");
  ShowNoticeMessage(u"Note");
  ASSERT_EQ(dialogs.Requests.size(), 3u);
  EXPECT_EQ(dialogs.Requests[0].Caption, u"Warning");
  EXPECT_EQ(dialogs.Requests[0].DlgType, mtWarning);
  EXPECT_EQ(dialogs.Requests[0].Buttons, TMsgDlgButtons{mbOK});
  EXPECT_EQ(dialogs.Requests[1].Caption, u"Error");
  EXPECT_EQ(dialogs.Requests[1].DlgType, mtError);
  EXPECT_EQ(dialogs.Requests[1].Message, u"Broken");
  EXPECT_EQ(dialogs.Requests[2].DlgType, mtWarning);
}

}  // namespace
