// The skin list built from the internal skins and the skin directory, or copied from the
// default manager's, and the notifications of its registered controls.
#include "skin/engine/skinlistcontroller.h"

#include <algorithm>

#include "base/files.h"
#include "base/streams.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinlist.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/alphaimagelist_win.h"
#include "skin/graphics/system_win.h"
#include "ui/wincontrol.h"

TacSkinListController::TacSkinListController(TsSkinManager* owner)
    : SkinManager(owner), ImgList(new TsAlphaImageList(owner)) {
  ImgList->AfterConstruction();
  ImgList->IgnoreTransparency = true;
  // The previews are kept at a fixed 140 x 100 size and are not rescaled.
  ImgList->FAllowScale = false;
  ImgList->SetHeight(100);
  ImgList->SetWidth(140);
}

TacSkinListController::~TacSkinListController() { delete ImgList; }

void TacSkinListController::AddControl(TControl* ctrl) {
  if (ctrl == nullptr || CtrlIndex(ctrl) >= 0) return;
  // This is true only for a controller that never had a control and has no list. Because
  // DelControl leaves nil slots, re-registering after every control left does not rebuild the
  // list.
  const bool wasEmpty = Controls.empty() && SkinList.empty();
  Controls.push_back(ctrl);
  // The updateNow argument is not read by UpdateData.
  if (wasEmpty) UpdateData(true);
}

void TacSkinListController::DelControl(TControl* ctrl) {
  const int index = CtrlIndex(ctrl);
  // The slot is cleared instead of erased, so the other controls keep their indexes and Controls
  // never shrinks.
  if (index >= 0) Controls[static_cast<std::size_t>(index)] = nullptr;
}

int TacSkinListController::CtrlIndex(TControl* ctrl) const {
  if (ctrl == nullptr) return -1;
  const auto found = std::find(Controls.begin(), Controls.end(), ctrl);
  return found == Controls.end() ? -1 : static_cast<int>(found - Controls.begin());
}

void TacSkinListController::AddSkinListEntry(const String& name, TacSkinMode mode,
                                             const Bytes* preview) {
  // skImageIndex stays -1 when there is no preview or the PNG does not load.
  TacSkinListData entry{name, mode, -1};
  if (preview != nullptr) {
    TMemoryStream stream;
    stream.WriteBuffer(preview->data(), static_cast<std::int64_t>(preview->size()));
    stream.SetPosition(0);
    // The new image takes the next index, so the count taken before loading is its index.
    const int before = ImgList->Count();
    if (ImgList->TryLoadFromPngStream(stream)) entry.skImageIndex = before;
  }
  SkinList.push_back(std::move(entry));
}

void TacSkinListController::UpdateData(bool) {
  const TComponentState state = SkinManager->ComponentState();
  // A manager that is still loading or is being destroyed gets no list. Its list stays as it was,
  // and no message is sent.
  if (state.Contains(csLoading) || state.Contains(csDestroying)) return;
  TsSkinManager* defaultManager = TsSkinManager::DefaultManager();
  // The list is shared only when another default manager points at the same skin directory string.
  // That manager's list is taken as it stands, without being rebuilt.
  if (defaultManager != nullptr && defaultManager != SkinManager &&
      defaultManager->SkinDirectory() == SkinManager->SkinDirectory()) {
    const TacSkinListController& source = *defaultManager->SkinListController;
    SkinList = source.SkinList;
    // The images are copied together with the entries, so each copied skImageIndex still points at
    // its own preview.
    ImgList->CopyImages(*source.ImgList);
    SendListChanged();
    return;
  }
  SkinList.clear();
  ImgList->Clear();
  // Internal skins are added before the directory's files, so they come first in SkinList and in
  // ImgList.
  if (SkinManager->SkinsFilter().Contains(sfiInternal)) {
    TsStoredSkins* internal = SkinManager->InternalSkins();
    for (int i = 0; i < internal->Count(); ++i) {
      TsStoredSkin* skin = internal->Items(i);
      const auto data = std::span<const Byte>(static_cast<const Byte*>(skin->PackedData.Memory()),
                                              static_cast<std::size_t>(skin->PackedData.Size()));
      const auto preview = FindPreviewImage(data);
      AddSkinListEntry(skin->Name, smInternal, preview ? &*preview : nullptr);
    }
  }
  if (SkinManager->SkinsFilter().Contains(sfiExternal)) {
    const String dir = SkinManager->GetFullSkinDirectory() + u"\\";
    if (DirectoryPresent(dir)) {
      TSearchRecord record;
      // SearchFirst and SearchNext return 0 while entries remain; the loop ends on the first
      // nonzero result.
      for (std::int32_t found = SearchFirst(dir + u"*.*", 0, record); found == 0;
           found = SearchNext(record)) {
        // Directories are skipped here, including unpacked skin folders, which this list does not
        // include.
        if ((record.Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        const auto name = PackedSkinName(record.Name);
        if (!name) continue;
        TMemoryStream file;
        // The whole file is read into memory to search it for the preview marker.
        file.LoadFromFile(dir + record.Name);
        ++FilesRead;
        const auto preview = FindPreviewImage(std::span<const Byte>(
            static_cast<const Byte*>(file.Memory()), static_cast<std::size_t>(file.Size())));
        AddSkinListEntry(*name, smExtPacked, preview ? &*preview : nullptr);
      }
      SearchClose(record);
    }
  }
  SendListChanged();
}

void TacSkinListController::SendListChanged() {
  for (TControl* ctrl : Controls)
    if (ctrl != nullptr) ctrl->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_SKINLISTCHANGED), 0);
}

void TacSkinListController::SendSkinChanged() {
  for (TControl* ctrl : Controls) {
    if (ctrl == nullptr) continue;
    // A control with a window handle has the message posted, so it arrives after the current
    // change finishes. A control without a handle is sent the message at once.
    auto* win = dynamic_cast<TWinControl*>(ctrl);
    if (win != nullptr && win->HandleAllocated()) {
      ::PostMessageW(win->Handle(), SM_SKINCMD, SkinCommandWParam(SKINCMD_CURRENTSKINCHANGED), 0);
    } else {
      ctrl->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_CURRENTSKINCHANGED), 0);
    }
  }
}
