// The skin manager choosing and loading skins: names with the packed extension, the packed file
// against the folder, relative skin directories, the internal skins and their fallback, the
// version notices, the events in order, damaged skins leaving the previous one in use, the
// preview buffer, and the announcing of a skin to forms and controls.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/files.h"
#include "base/stringlist.h"
#include "skin/engine/commondata.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinforms.h"
#include "skin/engine/skinmanager.h"
#include "manager_fixture.h"
#include "provider_stub.h"
#include "skin_manifest.h"
#include "ui/application.h"
#include "ui/extctrls.h"
#include "ui/forms.h"

namespace {

namespace fs = std::filesystem;

// As the program would write it: a drive and backslashes.
String SkinsDir() { return ExpandFileName(AsciiToString(std::string(VELMORA_TEST_SKINS))); }

// A scratch folder of skins for one test, removed afterwards.
struct TScratchSkins {
  fs::path Dir;
  // The folder sits under the system temp directory with a per-test name; anything left from an
  // earlier run is removed first, because fs::copy_file and fs::copy throw when a target already
  // exists.
  explicit TScratchSkins(const char* name) : Dir(fs::temp_directory_path() / name) {
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  // The error_code overload keeps a failed removal, such as a file still open, from throwing out
  // of a destructor.
  ~TScratchSkins() {
    std::error_code ignored;
    fs::remove_all(Dir, ignored);
  }
  // Copies one file from the test skins into the scratch folder under a new name; with no copy
  // options this throws if the target exists, which is why the damaged-skin loop deletes D.asz
  // after each case.
  void CopyFile(const std::string& from, const std::string& to) const {
    fs::copy_file(std::string(VELMORA_TEST_SKINS) + "/" + from, Dir / to);
  }
  void CopyFolder(const std::string& from, const std::string& to) const {
    fs::copy(std::string(VELMORA_TEST_SKINS) + "/" + from, Dir / to, fs::copy_options::recursive);
  }
  // Makes a folder skin from options text alone: the folder is created if needed, and the text is
  // written as its Options.dat.
  void WriteOptions(const std::string& folder, const std::string& text) const {
    fs::create_directories(Dir / folder);
    TFileStream f(AsciiToString((Dir / folder / "Options.dat").string()), fmCreate);
    f.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  }
  String Path() const { return AsciiToString(Dir.string()); }
};

// Compares what the manager has loaded with the manifest of the named skin, at the percentage for
// the manager's current scale; GetScale must be 0 to 3, so a scale of 2 compares against the
// manifest's 150 percent values.
std::vector<std::string> Differences(const TsSkinManager& manager, const std::string& skin) {
  static const int Percents[] = {100, 125, 150, 200};
  return ManifestDifferences(manager, ReadManifest(skin), Percents[manager.GetScale()]);
}

// Records the events of a manager in the order they come.
struct TEventLog : TObject {
  // Events are kept in the order they are raised, so tests can compare the whole sequence at once.
  std::vector<std::string> Events;
  void Before(TObject*) { Events.push_back("BeforeChange"); }
  void Loading(TObject*) { Events.push_back("SkinLoading"); }
  void Activate(TObject*) { Events.push_back("Activate"); }
  void After(TObject*) { Events.push_back("AfterChange"); }
  void Deactivate(TObject*) { Events.push_back("Deactivate"); }
  // Only four events are hooked here; OnDeactivate is left out, and a test that wants it sets it
  // itself.
  void Watch(TsSkinManager& m) {
    m.OnBeforeChange = TNotifyEvent(this, &TEventLog::Before);
    m.OnSkinLoading = TNotifyEvent(this, &TEventLog::Loading);
    m.OnActivate = TNotifyEvent(this, &TEventLog::Activate);
    m.OnAfterChange = TNotifyEvent(this, &TEventLog::After);
  }
};

TEST(SkinLoading, PackedFilesFoldersAndTheNameStored) {
  TRecordingDialogs dialogs;
  TDialogServiceOverride guard(dialogs);
  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory(SkinsDir());
  TEventLog log;
  log.Watch(manager);

  // Both Counter.asz and a Counter folder exist in the test skins; the extension is dropped from
  // the stored name, and the packed file is the one loaded.
  manager.SetSkinName(u"Counter.asz");
  EXPECT_EQ(manager.SkinName(), u"Counter");
  EXPECT_TRUE(manager.SkinIsPacked) << "the packed file wins over the folder of that name";
  EXPECT_TRUE(manager.CommonSkinData.Active);
  // A complete load raises exactly these four events in this order.
  EXPECT_EQ(log.Events, (std::vector<std::string>{"BeforeChange", "SkinLoading", "Activate", "AfterChange"}));
  // The skin is loaded again at each scale mode, and Differences picks the manifest percentage
  // from the scale that load used.
  for (TacScaleMode mode : {sm100, sm125, sm150, sm200}) {
    manager.Options()->SetScaleMode(mode);
    manager.SetSkinName(u"Counter");
    const std::vector<std::string> diff = Differences(manager, "Counter");
    EXPECT_TRUE(diff.empty()) << mode << "\n" << Joined(diff);
  }
  // The old mode is put back; ScaleInt leaves values unscaled under it, so later comparisons use
  // the 100 percent manifest.
  manager.Options()->SetScaleMode(smOldMode);

  // The packed copy and the folder copy get different names, so each is the only candidate for its
  // own name.
  TScratchSkins scratch("skins46_names");
  scratch.CopyFile("Flat.asz", "X.asz");
  scratch.CopyFolder("Flat", "Folder");
  manager.SetSkinDirectory(scratch.Path());
  manager.SetSkinName(u"X.asz");
  EXPECT_EQ(manager.SkinName(), u"X");
  EXPECT_TRUE(Differences(manager, "Flat").empty());
  manager.SetSkinName(u"Folder");
  EXPECT_FALSE(manager.SkinIsPacked);
  EXPECT_TRUE(Differences(manager, "Flat").empty());
  // A folder skin's SkinPath is the full skin directory, the folder name and a trailing backslash.
  EXPECT_EQ(manager.CommonSkinData.SkinPath, IncludeTrailingPathDelimiter(manager.GetFullSkinDirectory()) + u"Folder\\");
  log.Events.clear();
  manager.SetSkinName(u".asz");  // not shortened; nothing of that name, and no internal skins
  EXPECT_EQ(manager.SkinName(), u".asz");
  // When nothing is found the manager turns inactive and gd is emptied; only BeforeChange and
  // AfterChange are raised, and no dialog is shown.
  EXPECT_FALSE(manager.Active());
  EXPECT_FALSE(manager.CommonSkinData.Active);
  EXPECT_TRUE(manager.gd.empty());
  EXPECT_EQ(log.Events, (std::vector<std::string>{"BeforeChange", "AfterChange"}));
  EXPECT_TRUE(dialogs.Requests.empty());
}

TEST(SkinLoading, RelativeDirectoriesAndInternalSkins) {
  TRecordingDialogs dialogs;
  TDialogServiceOverride guard(dialogs);
  TsSkinManager manager(nullptr);
  // The stored description gives the manager its internal skins, Counter first and Flat second,
  // which the fallback below depends on.
  ReadManagerDescription(manager);
  // The current directory is saved and put back before the test ends, because a relative skin
  // directory resolves against it.
  const String current = GetCurrentDir();
  TScratchSkins scratch("skins46_relative");
  scratch.CopyFile("Flat.asz", "Packed.asz");
  SetCurrentDir(scratch.Path());
  // The packed file is found from the current directory...
  manager.SetSkinDirectory(u".");
  manager.SetSkinName(u"Packed");
  EXPECT_TRUE(manager.SkinIsPacked);
  EXPECT_EQ(manager.SkinName(), u"Packed");
  EXPECT_TRUE(Differences(manager, "Flat").empty());
  // ...the folder from the program's: the test skins lie beside the test program.
  manager.SetSkinDirectory(u"skins");
  manager.SetSkinName(u"Counter");
  EXPECT_FALSE(manager.SkinIsPacked);
  EXPECT_TRUE(Differences(manager, "Counter").empty());
  SetCurrentDir(current);

  // Unknown names take the first internal skin and its name.
  manager.SetSkinDirectory(scratch.Path());
  // The scratch folder holds only Packed.asz, so Flat comes from the internal skins: it counts as
  // packed and has no path on disk.
  manager.SetSkinName(u"Flat");
  EXPECT_TRUE(manager.SkinIsPacked);
  EXPECT_TRUE(manager.CommonSkinData.SkinPath.empty());
  EXPECT_TRUE(Differences(manager, "Flat").empty());
  // Nowhere matches neither a file, a folder nor an internal skin, so the first internal skin is
  // loaded, and its name replaces the one asked for.
  manager.SetSkinName(u"Nowhere");
  EXPECT_EQ(manager.SkinName(), u"Counter");
  EXPECT_TRUE(Differences(manager, "Counter").empty());
  EXPECT_TRUE(dialogs.Requests.empty());
}

TEST(SkinLoading, VersionNoticesComeTwicePerLoad) {
  TRecordingDialogs dialogs;
  TDialogServiceOverride guard(dialogs);
  TsSkinManager manager(nullptr);
  TScratchSkins scratch("skins46_versions");
  // Minimal options text: a version and one PANEL section with a single colour, enough to make a
  // loadable folder skin.
  scratch.WriteOptions("New", "[GLOBALINFO]\nVERSION=13.0\n[PANEL]\nCOLOR=255\n");
  scratch.WriteOptions("Old", "[GLOBALINFO]\nVERSION=8.0\n[PANEL]\nCOLOR=255\n");
  manager.SetSkinDirectory(scratch.Path());
  // A run-time load of a version 8.0 skin raises no notice.
  manager.SetSkinName(u"Old");
  EXPECT_TRUE(dialogs.Requests.empty());
  manager.SetSkinName(u"New");
  // Loading the 13.0 skin once raises two warnings.
  ASSERT_EQ(dialogs.Requests.size(), 2u);
  for (const TMessageDlgRequest& r : dialogs.Requests) EXPECT_EQ(r.DlgType, mtWarning);
  EXPECT_EQ(manager.SkinName(), u"New");
  // The warnings do not stop the load; PANEL's first property holds the 255 written in the options
  // text.
  EXPECT_EQ(manager.gd[manager.GetSkinIndex(u"PANEL")].Props[0].Color, 255u);
}

TEST(SkinLoading, DamagedSkinsLeaveThePreviousOneInUse) {
  TRecordingDialogs dialogs;
  TDialogServiceOverride guard(dialogs);
  TsSkinManager manager(nullptr);
  TScratchSkins scratch("skins46_damaged");
  scratch.CopyFolder("Flat", "Flat");
  // Each case names a damaged container file and lists the exact messages its load must show, in
  // order.
  struct TCase {
    const char* File;
    std::vector<String> Messages;
  };
  // "D" is the name the damaged files are loaded under.
  const String internalError = u"Internal format error in the \"D\" skin. Please, update this skin to latest version.";
  // The two signature cases show the signature message followed by the internal-format message;
  // every other case shows one "data error".
  const TCase containers[] = {
      {"wrong_signature.asz", {u"Loaded data is not a packed TesseraSkin file", internalError}},
      {"shorter_than_signature.asz", {u"Loaded data is not a packed TesseraSkin file", internalError}},
      {"negative_member_count.asz", {u"data error"}},
      {"huge_member_count.asz", {u"data error"}},
      {"negative_name_length.asz", {u"data error"}},
      {"huge_name_length.asz", {u"data error"}},
      {"negative_size.asz", {u"data error"}},
      {"huge_size.asz", {u"data error"}},
      {"cut_in_member0_data.asz", {u"data error"}},
      {"cut_in_member1_name.asz", {u"data error"}},
      {"cut_in_member2_size.asz", {u"data error"}},
  };
  manager.SetSkinDirectory(scratch.Path());
  manager.SetSkinName(u"Flat");
  ASSERT_TRUE(Differences(manager, "Flat").empty());
  // ChangeSysColors is switched on so each case can check that a failed load leaves it as it was.
  manager.Options()->SetBoolOption(TacOptions::ChangeSysColors, true);
  for (const TCase& c : containers) {
    SCOPED_TRACE(c.File);
    // Each damaged file is copied in as D.asz and deleted at the end of the iteration, so the next
    // copy does not collide with it.
    scratch.CopyFile(std::string("damaged/containers/") + c.File, "D.asz");
    dialogs.Requests.clear();
    manager.SetSkinName(u"D");
    std::vector<String> shown;
    for (const TMessageDlgRequest& r : dialogs.Requests) shown.push_back(r.Message);
    EXPECT_EQ(shown, c.Messages);
    // After each failure Flat stays loaded and active, no skin change is left in progress, and
    // both srStdDialogs and ChangeSysColors are as they were.
    EXPECT_EQ(manager.SkinName(), u"Flat");
    EXPECT_TRUE(manager.CommonSkinData.Active);
    EXPECT_FALSE(SkinChangeInProgress);
    EXPECT_TRUE(manager.SkinningRules().Contains(srStdDialogs));
    EXPECT_TRUE(manager.Options()->GetBoolOption(TacOptions::ChangeSysColors));
    const std::vector<std::string> diff = Differences(manager, "Flat");
    EXPECT_TRUE(diff.empty()) << Joined(diff);
    fs::remove(scratch.Dir / "D.asz");
  }
  manager.Options()->SetBoolOption(TacOptions::ChangeSysColors, false);

  // Each folder here holds a damaged Options.dat; loading it shows exactly one error dialog, and
  // Flat stays in use.
  manager.SetSkinDirectory(SkinsDir() + u"\\damaged\\options");
  for (const char* folder : {"at_number", "at_number_missing", "caret_number", "tilde_number", "gradient_last_character"}) {
    SCOPED_TRACE(folder);
    dialogs.Requests.clear();
    manager.SetSkinName(AsciiToString(folder));
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].DlgType, mtError);
    EXPECT_EQ(manager.SkinName(), u"Flat");
    EXPECT_TRUE(Differences(manager, "Flat").empty());
  }
}

TEST(SkinLoading, ThePreviewBufferLoadsTheEditorsSkinAndFoldersWinAfterwards) {
  TRecordingDialogs dialogs;
  TDialogServiceOverride guard(dialogs);
  TsSkinManager manager(nullptr);
  // The file must hold at least one whole TacSkinData record before it is copied raw over
  // PreviewBuffer.
  const Bytes good = ReadFileBytes(std::string(VELMORA_TEST_SKINS) + "/damaged/preview_buffers/good.bin");
  ASSERT_GE(good.size(), sizeof(TacSkinData));
  std::memcpy(&manager.PreviewBuffer, good.data(), sizeof(TacSkinData));
  TEventLog log;
  log.Watch(manager);
  manager.LoadFromPreviewBuffer();  // a small skin named Flat, from its options text only
  EXPECT_EQ(manager.SkinName(), u"Flat");
  // The skin directory is taken from the buffer, replacing whatever the manager had before.
  EXPECT_EQ(manager.SkinDirectory(), u"C:\\Skins");
  EXPECT_EQ(manager.CommonSkinData.Version, 10.0);
  ASSERT_GE(manager.GetSkinIndex(u"BUTTON"), 0);
  EXPECT_EQ(manager.gd[manager.GetSkinIndex(u"BUTTON")].Props[0].Color, 255u);
  EXPECT_EQ(log.Events.back(), "AfterChange");

  // Flat.asz here holds Counter's data, so a clean comparison with Flat below shows that the
  // folder was loaded, not the packed file.
  TScratchSkins scratch("skins46_preview");
  scratch.CopyFile("Counter.asz", "Flat.asz");
  scratch.CopyFolder("Flat", "Flat");
  manager.SetSkinDirectory(scratch.Path());
  manager.SetSkinName(u"Flat");
  EXPECT_FALSE(manager.SkinIsPacked) << "after a preview the folder wins";
  EXPECT_TRUE(Differences(manager, "Flat").empty());

  // A buffer with the wrong magic is not loaded at all: no event is raised.
  const Bytes wrong = ReadFileBytes(std::string(VELMORA_TEST_SKINS) + "/damaged/preview_buffers/wrong_magic.bin");
  std::memcpy(&manager.PreviewBuffer, wrong.data(), sizeof(TacSkinData));
  log.Events.clear();
  manager.LoadFromPreviewBuffer();
  EXPECT_TRUE(log.Events.empty());
}

// A form and a panel that count the library messages they get.
class TCountingPanel : public TPanel {
 public:
  using TPanel::TPanel;
  // Counts SM_SKINCMD messages by command code, which travels in the upper 16 bits of WParam;
  // every message still reaches the panel's own handling.
  std::map<std::uint32_t, int> Commands;
  void WndProc(TMessage& m) override {
    if (m.Msg == SM_SKINCMD) ++Commands[static_cast<std::uint32_t>(m.WParam >> 16)];
    TPanel::WndProc(m);
  }
};
class TCountingForm : public TForm {
 public:
  using TForm::TForm;
  std::map<std::uint32_t, int> Commands;
  bool Skinned = false;  // answers as a form with a skin provider does
  void WndProc(TMessage& m) override {
    if (m.Msg == SM_SKINCMD) ++Commands[static_cast<std::uint32_t>(m.WParam >> 16)];
    // A form marked Skinned answers the ISSKINNED query with 1 and stops there; the query has
    // already been counted above.
    if (m.Msg == SM_SKINCMD && m.WParam >> 16 == SKINCMD_ISSKINNED && Skinned) {
      m.Result = 1;
      return;
    }
    TForm::WndProc(m);
  }
};

// Where a skin change must reach: a plain form holding a panel, and a form on the list of skinned
// forms.
struct TCountingForms {
  // The panel is placed on plain, and both forms get handles so that messages can reach them; only
  // listed goes on the skinned-form list.
  TCountingForms() {
    listed->Skinned = true;
    panel->SetParent(plain);
    plain->HandleNeeded();
    listed->HandleNeeded();
    AddSkinnedForm(listed);
  }
  // Copying is disabled because the destructor deletes the raw pointers, and a copy would delete
  // them twice.
  TCountingForms(const TCountingForms&) = delete;
  TCountingForms& operator=(const TCountingForms&) = delete;
  // listed leaves the skinned list before it is deleted; panel is not deleted here and was created
  // with plain as its owner.
  ~TCountingForms() {
    RemoveSkinnedForm(listed);
    delete listed;
    delete plain;
  }
  // Members are built in declaration order, so plain exists before panel is created with it as
  // owner.
  TCountingForm* plain = new TCountingForm(Application);
  TCountingForm* listed = new TCountingForm(Application);
  TCountingPanel* panel = new TCountingPanel(plain);
};

TEST(SkinLoading, ANewSkinReachesEveryFormAndControlOnce) {
  TRecordingDialogs dialogs;
  TDialogServiceOverride guard(dialogs);
  TsSkinManager manager(nullptr);
  TCountingForms forms;
  auto& [plain, listed, panel] = forms;
  manager.SetSkinDirectory(SkinsDir());
  manager.SetSkinName(u"Flat");
  ASSERT_TRUE(manager.Active());
  // The streamed message is built only when the assertion fails, and then the request list has a
  // first entry.
  ASSERT_TRUE(dialogs.Requests.empty()) << StringToUtf8(dialogs.Requests[0].Message);
  // A single load sends SKINCHANGED once to each form and to the panel inside plain, and
  // SKINREFRESH once to plain.
  EXPECT_EQ(plain->Commands[SKINCMD_SKINCHANGED], 1);
  EXPECT_EQ(listed->Commands[SKINCMD_SKINCHANGED], 1);
  EXPECT_EQ(panel->Commands[SKINCMD_SKINCHANGED], 1);
  EXPECT_EQ(plain->Commands[SKINCMD_SKINREFRESH], 1);

  // The update bracket holds the telling back; EndUpdate tells once, without animation, and
  // still raises OnAfterChange.
  TEventLog log;
  log.Watch(manager);
  manager.BeginUpdate();
  manager.SetSkinName(u"Counter");
  EXPECT_EQ(plain->Commands[SKINCMD_SKINCHANGED], 1);
  // Inside the bracket the skin loads, but Activate, AfterChange and the broadcast are held back.
  EXPECT_EQ(log.Events, (std::vector<std::string>{"BeforeChange", "SkinLoading"}));
  manager.EndUpdate(true, false);
  EXPECT_EQ(plain->Commands[SKINCMD_SKINCHANGED], 2);
  EXPECT_EQ(log.Events.back(), "AfterChange");
  EXPECT_TRUE(manager.AnimEffects()->SkinChanging->FActive) << "put back after the call";

  // Switching the manager off sends SKINREMOVED to the forms and controls and empties ma.
  manager.SetActive(false);
  EXPECT_EQ(plain->Commands[SKINCMD_SKINREMOVED], 1);
  EXPECT_EQ(panel->Commands[SKINCMD_SKINREMOVED], 1);
  EXPECT_TRUE(manager.ma.empty());
}

TEST(SkinLoading, FreeingAnActiveManagerRemovesTheSkinFromEveryForm) {
  TRecordingDialogs dialogs;
  TDialogServiceOverride guard(dialogs);
  TCountingForms forms;
  auto& [plain, listed, panel] = forms;
  TEventLog log;
  {
    TsSkinManager manager(nullptr);
    manager.SetSkinDirectory(SkinsDir());
    manager.SetSkinName(u"Flat");
    ASSERT_TRUE(manager.CommonSkinData.Active);
    // OnDeactivate is hooked only after the load, so only the deactivation during destruction is
    // recorded.
    manager.OnDeactivate = TNotifyEvent(&log, &TEventLog::Deactivate);
  }
  EXPECT_EQ(plain->Commands[SKINCMD_SKINREMOVED], 1);
  EXPECT_EQ(listed->Commands[SKINCMD_SKINREMOVED], 1);
  EXPECT_EQ(panel->Commands[SKINCMD_SKINREMOVED], 1);
  EXPECT_EQ(log.Events, std::vector<std::string>{"Deactivate"});
  // A manager freed without a skin tells nobody.
  { TsSkinManager idle(nullptr); }
  // A manager that never loaded a skin sends no SKINREMOVED, so the count stays at one.
  EXPECT_EQ(plain->Commands[SKINCMD_SKINREMOVED], 1);
}

// The library messages an MDI client window gets, counted around its own procedure.
int MDIClientCommands = 0;
// Holds the client window's original procedure, returned by SetWindowLongPtrW, so every message
// can be passed on to it.
WNDPROC MDIClientProc = nullptr;
// Counts SM_SKINCMD messages and hands every message to the original procedure.
LRESULT CALLBACK CountingMDIClientProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == SM_SKINCMD) ++MDIClientCommands;
  return ::CallWindowProcW(MDIClientProc, wnd, msg, wParam, lParam);
}

TEST(SkinLoading, BroadcastsReachAnMDIFormsClientWindow) {
  // Both an unlisted form and a listed, skinned one are tried; in each case the MDI client window
  // must get the broadcast exactly once.
  for (const bool skinned : {false, true}) {
    SCOPED_TRACE(skinned);
    TCountingForm form(Application);
    form.Skinned = skinned;
    form.SetFormStyle(fsMDIForm);
    form.HandleNeeded();
    // An MDI form has a client window once its handle exists.
    ASSERT_NE(form.ClientHandle(), nullptr);
    if (skinned) AddSkinnedForm(&form);
    // The counter is reset on each pass so the two cases are counted separately.
    MDIClientCommands = 0;
    MDIClientProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        form.ClientHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingMDIClientProc)));
    TMessage m;
    m.Msg = SM_SKINCMD;
    m.WParam = SkinCommandWParam(SKINCMD_SKINREFRESH);
    BroadcastToForms(m);
    EXPECT_EQ(MDIClientCommands, 1);
    ::SetWindowLongPtrW(form.ClientHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MDIClientProc));
    if (skinned) RemoveSkinnedForm(&form);
  }
}

TEST(SkinLoading, AdjustmentsReloadAndOptionWritesRepaint) {
  TRecordingDialogs dialogs;
  TDialogServiceOverride guard(dialogs);
  TsSkinManager manager(nullptr);
  auto* form = new TCountingForm(Application);
  form->HandleNeeded();
  manager.SetSkinDirectory(SkinsDir());
  manager.SetSkinName(u"Flat");
  ASSERT_TRUE(Differences(manager, "Flat").empty());
  TEventLog log;
  log.Watch(manager);

  // A hue change reloads the skin: SkinLoading and AfterChange are raised, but not BeforeChange.
  manager.SetHueOffset(120);
  EXPECT_FALSE(Differences(manager, "Flat").empty()) << "recoloured";
  EXPECT_EQ(log.Events, (std::vector<std::string>{"SkinLoading", "AfterChange"}));
  manager.SetHueOffset(0);
  EXPECT_TRUE(Differences(manager, "Flat").empty());
  // Brightness is clamped: 250 is stored as 100.
  manager.SetBrightness(250);
  EXPECT_EQ(manager.Brightness(), 100);
  manager.SetBrightness(0);
  EXPECT_TRUE(Differences(manager, "Flat").empty());

  // A new section inheriting from PANEL with its own colour; setting the common sections adds it
  // to gd.
  TStringList common;
  common.Add(u"[NEWPANEL]");
  common.Add(u"PARENTCLASS = PANEL");
  common.Add(u"COLOR=65280");
  manager.SetCommonSections(&common);
  const std::int32_t added = manager.GetSkinIndex(u"NEWPANEL");
  ASSERT_GE(added, 0);
  EXPECT_EQ(manager.gd[added].Props[0].Color, 65280u);

  // The form already received refreshes from the load, so only changes from this count on are
  // checked.
  const int refreshes = form->Commands[SKINCMD_SKINREFRESH];
  // Changing an effect sends one refresh; setting the same value again sends none.
  manager.Effects()->SetEffect(1, true);
  EXPECT_EQ(form->Commands[SKINCMD_SKINREFRESH], refreshes + 1);
  manager.Effects()->SetEffect(1, true);  // unchanged: nothing
  EXPECT_EQ(form->Commands[SKINCMD_SKINREFRESH], refreshes + 1);
  // Inside the update bracket an effect change sends no refresh, while a scroll button size change
  // still repaints.
  manager.BeginUpdate();
  manager.Effects()->SetEffect(1, false);  // held back by the update bracket
  EXPECT_EQ(form->Commands[SKINCMD_SKINREFRESH], refreshes + 1);
  manager.ScrollsOptions()->SetButtonsSize(20);  // repaints even so
  EXPECT_EQ(form->Commands[SKINCMD_SKINREFRESH], refreshes + 2);
  // With NoAutoUpdate off, a scroll size change sends FRAMECHANGED once.
  manager.NoAutoUpdate = false;
  manager.ScrollsOptions()->SetScrollSize(12);
  EXPECT_EQ(form->Commands[SKINCMD_FRAMECHANGED], 1);
  delete form;
}

TEST(SkinLoading, SkinnedFormsAreLockedAroundARepaintUnlessTheProgramIsMinimized) {
  TsSkinManager manager(nullptr);
  // No other manager exists yet, so this one is the default.
  ASSERT_TRUE(manager.IsDefault());
  // The form, provider stub and common data are wired to one another so the repaint code can reach
  // the provider through the form.
  TProvidedForm form(nullptr);
  TProviderStub provider;
  TsCommonData data(nullptr, false);
  provider.Form = &form;
  provider.FCommonData = &data;
  form.Provider = &provider;
  form.SetBounds(0, 0, 120, 80);
  form.Show();
  AddSkinnedForm(&form);
  // A repaint locks the form's redraw and then releases it, and the provider's checked state bit
  // is clear afterwards.
  manager.RepaintForms(true);
  EXPECT_EQ(form.Redraws, (std::vector<WPARAM>{0, 1})) << "locked, then released";
  EXPECT_EQ(provider.FFormState & 0x10000u, 0u);

  form.Redraws.clear();
  ::ShowWindow(Application->Handle(), SW_MINIMIZE);
  ASSERT_TRUE(ApplicationMinimized());
  // While minimized, neither the repaint nor the freeze sends any redraw, and no animation is
  // started.
  manager.RepaintForms(true);
  FreezeFormsForSkinChange(&manager);
  EXPECT_TRUE(form.Redraws.empty());
  EXPECT_FALSE(provider.FInAnimation);
  ::ShowWindow(Application->Handle(), SW_HIDE);
  ::ShowWindow(Application->Handle(), SW_RESTORE);
  ::ShowWindow(Application->Handle(), SW_HIDE);
  RemoveSkinnedForm(&form);
  form.Hide();
}

// UseLatestCommonDialogs stays off while the default manager is active and skins the standard
// dialogs; excluding srStdDialogs or deactivating the manager turns it on.
TEST(SkinLoading, TheDefaultManagerKeepsTheNewestDialogsOffWhileItSkinsTheStandardOnes) {
  TRecordingDialogs dialogs;
  TDialogServiceOverride guard(dialogs);
  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory(SkinsDir());
  manager.SetSkinName(u"Flat");
  EXPECT_FALSE(UseLatestCommonDialogs);
  TacSkinningRules rules = manager.SkinningRules();
  rules.Exclude(srStdDialogs);
  manager.SetSkinningRules(rules);
  EXPECT_TRUE(UseLatestCommonDialogs);
  rules.Include(srStdDialogs);
  manager.SetSkinningRules(rules);
  EXPECT_FALSE(UseLatestCommonDialogs);
  manager.SetActive(false);
  EXPECT_TRUE(UseLatestCommonDialogs);
}

TEST(SkinLoading, TheSkinnedFormListKeepsItsLastEntryInPlaceOfARemovedOne) {
  TForm* forms[3] = {new TForm(nullptr), new TForm(nullptr), new TForm(nullptr)};
  for (TForm* f : forms) AddSkinnedForm(f);
  // The last entry moves into the removed one's slot: [a, b, c] without b becomes [a, c]; with
  // longer lists this changes the order.
  RemoveSkinnedForm(forms[1]);
  EXPECT_EQ(SkinnedForms(), (std::vector<TCustomForm*>{forms[0], forms[2]}));
  // Removing a form that is not in the list changes nothing.
  RemoveSkinnedForm(forms[1]);  // not in the list: nothing changes
  EXPECT_EQ(SkinnedForms().size(), 2u);
  RemoveSkinnedForm(forms[0]);
  RemoveSkinnedForm(forms[2]);
  EXPECT_TRUE(SkinnedForms().empty());
  for (TForm* f : forms) delete f;
  // IntegerInArray searches an inclusive index range: 6 lies in 0..2; 4 lies outside 1..2; and a
  // range given as 2..1 finds nothing, even though 5 sits at index 1.
  const std::int32_t values[] = {4, 5, 6};
  EXPECT_TRUE(IntegerInArray(values, 6, 0, 2));
  EXPECT_FALSE(IntegerInArray(values, 4, 1, 2));
  EXPECT_FALSE(IntegerInArray(values, 5, 2, 1));
}

}  // namespace
