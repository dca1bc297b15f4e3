// Choosing and loading a skin: the SkinName write, the packed file against the skin folder and
// the internal skins, the preview buffer of a skin editor, and the events around a change. A
// skin is built apart and replaces the one in use only when the whole load succeeded: after a
// failure the previous skin is still complete and applied, under its own name.
#include <cstring>
#include <memory>

#include "base/files.h"
#include "base/stringlist.h"
#include "base/strutils.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinconvertor.h"
#include "skin/engine/skinlistcontroller.h"
#include "skin/engine/skinloader.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/sysredirect.h"
#include "ui/dialogs.h"

namespace {

// Set by the first skin that arrives through the preview buffer; a skin folder then wins over a
// packed file of the same name, as the editor works on the folder.
bool PreviewReceived = false;

String OptionsTextOf(TStream& stream) {
  stream.SetPosition(0);
  TStringList lines;
  lines.LoadFromStream(stream);
  return lines.Text();
}

String AnsiField(const char* field, std::size_t size) {
  return AnsiToString(std::string(field, ::strnlen(field, size)));
}

}  // namespace

bool TsSkinManager::DesigningOrLoading() const {
  return ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading);
}

String TsSkinManager::PackedFileName() const {
  String dir = FSkinDirectory;
  if (!dir.empty() && dir.back() != u'\\' && dir.back() != u'/') dir += u'\\';
  return dir + FSkinName + u".asz";
}

bool TsSkinManager::PackedFileExists() const { return FileExists(PackedFileName()); }

void TsSkinManager::SetSkinName(const String& value) {
  const String previous = FSkinName;
  FSkinName = value;
  if (FActive) {
    OnBeforeChange(this);
    const bool wasActive = CommonSkinData.Active;
    SkinChangeInProgress = true;
    CommonSkinData.Active = false;
    if (FSkinName.size() > 4 && UpperCase(StringView(FSkinName).substr(FSkinName.size() - 4)) == u".ASZ")
      FSkinName.resize(FSkinName.size() - 4);
    SkinIsPacked = PackedFileExists();
    if (PreviewReceived && DirectoryExists(IncludeTrailingPathDelimiter(FSkinDirectory) + value))
      SkinIsPacked = false;
    // Whatever fails, the skin in use stays as it was: its name back, its data untouched.
    auto restore = [&] {
      FSkinName = previous;
      CommonSkinData.Active = wasActive;
      SkinChangeInProgress = false;
    };
    bool loaded = true;
    try {
      if (SkinIsPacked) ReloadPackedSkin();
      else ReloadSkin();
    } catch (const EAbort&) {
      restore();  // already told
      loaded = false;
    } catch (const Exception& e) {
      restore();
      loaded = false;
      ShowLoadError(e.Message());
    } catch (...) {
      restore();
      throw;
    }
    if (loaded) {
      if (!FActive) SendRemoveSkin();
      else if (!NoAutoUpdate) SendNewSkin(true);
      if (FActive && !wasActive && !DesigningOrLoading()) OnActivate(this);
    }
    SkinChangeInProgress = false;
    if (!NoAutoUpdate) OnAfterChange(this);
  }
  SkinListController->SendSkinChanged();
  UpdateCommonDialogsSwitch();
}

void TsSkinManager::ReloadSkin() {
  if (!FActive) return;
  SkinChangeInProgress = true;
  String skinPath = IncludeTrailingPathDelimiter(GetFullSkinDirectory()) + FSkinName + u"\\";
  std::unique_ptr<TacSkinOptionsText> options;
  std::unique_ptr<TacSkinConvertor> container;
  if (FPreviewOptions) {
    options = std::make_unique<TacSkinOptionsText>(*FPreviewOptions);
  } else if (FileExists(skinPath + u"Options.dat")) {
    SkinIsPacked = false;
    TStringList lines;
    lines.LoadFromFile(skinPath + u"Options.dat");
    options = std::make_unique<TacSkinOptionsText>(lines.Text());
  } else {
    skinPath.clear();
    TsStoredSkins& skins = *FInternalSkins;
    int index = skins.IndexOf(FSkinName);
    if (index < 0) {
      if (skins.Count() == 0) {
        FActive = false;  // nothing to fall back to: the caller removes skinning
        return;
      }
      index = 0;
      FSkinName = skins.Items(0)->Name;
    }
    TsStoredSkin& skin = *skins.Items(index);
    SkinIsPacked = skin.PackedData.Size() > 0;
    if (SkinIsPacked) {
      container = std::make_unique<TacSkinConvertor>();
      container->PackedData = std::make_unique<TMemoryStream>();
      skin.PackedData.SetPosition(0);
      container->PackedData->LoadFromStream(skin.PackedData);
      ParsePackedSkin(*container);
      container->PackedData.reset();
      if (container->Options) options = std::make_unique<TacSkinOptionsText>(OptionsTextOf(*container->Options));
    }
  }
  if (options == nullptr) {
    ShowInternalFormatError();
    return;
  }
  LoadFromOptions(options.get(), skinPath, container.get());
}

void TsSkinManager::ReloadPackedSkin() {
  if (!FActive) return;
  SkinChangeInProgress = true;
  std::unique_ptr<TacSkinConvertor> container;
  ReadPackedFile(PackedFileName(), container);
  if (container == nullptr || container->Options == nullptr) {
    ShowInternalFormatError();
    return;
  }
  const TacSkinOptionsText options(OptionsTextOf(*container->Options));
  LoadFromOptions(&options, IncludeTrailingPathDelimiter(GetFullSkinDirectory()), container.get());
}

void TsSkinManager::ShowInternalFormatError() {
  ShowMessage(u"Internal format error in the \"" + FSkinName + u"\" skin. Please, update this skin to latest version.");
  // The previous skin's data stay; so does what was applied of it.
  throw EAbort(u"");
}

void TsSkinManager::LoadFromOptions(const TacSkinOptionsText* options, const String& skinPath,
                                    const TacSkinConvertor* container) {
  CheckVersion(ReadSkinVersion(*options));
  TacSkinBuildInput input;
  input.Options = options;
  input.Pictures.SkinPath = skinPath;
  input.Pictures.Container = container;
  input.Pictures.Brightness = FBrightness;
  input.CommonSections = FCommonSections->Text();
  input.Settings = {FHueOffset, FSaturation, FBrightness, ::GetSystemMetrics(SM_CXFRAME)};
  input.BlurTemplate = &BuiltInBlurMask;
  input.CheckVersion = [this](double version) { CheckVersion(version); };
  LoadSkinInto(*this, input);
  // Brushes handed out for the old palette's colours are made again when next asked.
  FreeSysColorBrushes();
  OnSkinLoading(this);
  SkinChangeInProgress = false;
}

void TsSkinManager::LoadFromPreviewBuffer() {
  if (PreviewBuffer.Magic != 0xA400) return;
  PreviewReceived = true;
  BeginUpdate();
  FPreviewOptions = std::make_unique<String>(AnsiField(PreviewBuffer.Data, sizeof(PreviewBuffer.Data)));
  struct TDrop {
    std::unique_ptr<String>& Options;
    ~TDrop() { Options.reset(); }
  } drop{FPreviewOptions};
  SetSkinDirectory(AnsiField(PreviewBuffer.SkinDir, sizeof(PreviewBuffer.SkinDir)));
  SetSkinName(AnsiField(PreviewBuffer.SkinName, sizeof(PreviewBuffer.SkinName)));
  EndUpdate(true, false);
}
