// The skin list of a manager under Wine: packed files of the skin directory with their previews,
// internal skins, a second manager copying the default manager's list, registered controls, and
// the sorted names the manager gives out.
#include "skin/engine/skinlistcontroller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "base/scratch_dir.h"
#include "base/stringlist.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/alphaimagelist_win.h"
#include "ui/extctrls.h"

namespace {

// The test skins folder with a trailing backslash, ready for file names to be appended.
const String Skins = String(u"" VELMORA_TEST_SKINS) + u"\\";

// std::filesystem::copy_file throws if the target already exists, so each copy needs a name not
// yet in the directory.
void CopyInto(const String& from, const String& to) {
  std::filesystem::copy_file(std::filesystem::path(from), std::filesystem::path(to));
}

// A directory holding Blue.asz (a preview), Plain.asz (no preview marker), Red.ASZ and a text.
class SkinListDir : public testing::Test {
 protected:
  // Red.ASZ, with an upper-case extension, and notes.txt must both be left out of the list.
  void SetUp() override {
    CopyInto(Skins + u"Counter.asz", dir / u"Blue.asz");
    CopyInto(Skins + u"damaged\\containers\\good.asz", dir / u"Plain.asz");
    CopyInto(Skins + u"Flat.asz", dir / u"Red.ASZ");
    CopyInto(Skins + u"Counter.manifest.json", dir / u"notes.txt");
  }
  TScratchDir dir;
};

const TacSkinListData* Find(const TacSkinListController& list, const String& name) {
  for (const TacSkinListData& entry : list.SkinList)
    if (entry.skName == name) return &entry;
  return nullptr;
}

TEST_F(SkinListDir, PackedFilesOfTheDirectoryWithTheirPreviews) {
  TsSkinManager manager(nullptr);
  // The scratch path ends in a separator, which is cut off before the path is passed.
  manager.SetSkinDirectory(dir.Path().substr(0, dir.Path().size() - 1));  // rebuilds the list
  const TacSkinListController& list = *manager.SkinListController;
  // Only Blue and Plain are listed.
  ASSERT_EQ(list.SkinList.size(), 2u);
  const TacSkinListData* blue = Find(list, u"Blue");
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->skSkinMode, smExtPacked);
  // Blue's preview is the list's only image, at index 0, and images are 140 × 100.
  EXPECT_EQ(blue->skImageIndex, 0);
  const TacSkinListData* plain = Find(list, u"Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->skImageIndex, -1) << "no marker, no preview";
  EXPECT_EQ(list.ImgList->Count(), 1);
  EXPECT_EQ(list.ImgList->Width(), 140);
  EXPECT_EQ(list.ImgList->Height(), 100);
}

TEST_F(SkinListDir, ASecondManagerCopiesTheDefaultManagersList) {
  TsSkinManager first(nullptr);
  const String path = dir.Path().substr(0, dir.Path().size() - 1);
  first.SetSkinDirectory(path);
  first.SkinListController->UpdateData(true);
  // FilesRead is a static counter shared by every controller. It is kept to show that the second
  // manager read no files.
  const std::int64_t read = TacSkinListController::FilesRead;
  TsSkinManager second(nullptr);
  second.SetSkinDirectory(path);
  // The second manager must get the same two entries and the same preview image without reading
  // the directory.
  second.SkinListController->UpdateData(true);
  EXPECT_EQ(TacSkinListController::FilesRead, read) << "the directory was not read again";
  ASSERT_EQ(second.SkinListController->SkinList.size(), 2u);
  EXPECT_EQ(second.SkinListController->ImgList->Count(), 1);
  EXPECT_EQ(Find(*second.SkinListController, u"Blue")->skImageIndex, 0);
}

TEST(SkinList, AMissingDirectoryListsTheInternalSkinsOnly) {
  TsSkinManager manager(nullptr);
  // A folder that does not exist, so only internal skins can be listed.
  manager.SetSkinDirectory(u"Z:\\no\\such\\folder");
  // A stored skin with Flat.asz's data. It is listed as smInternal with the preview at index 0.
  auto* skin = static_cast<TsStoredSkin*>(manager.InternalSkins()->Add());
  skin->Name = u"Stored";
  skin->PackedData.LoadFromFile(Skins + u"Flat.asz");
  manager.SkinListController->UpdateData(true);
  const auto& list = manager.SkinListController->SkinList;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].skName, u"Stored");
  EXPECT_EQ(list[0].skSkinMode, smInternal);
  EXPECT_EQ(list[0].skImageIndex, 0);
}

class TCommandPanel : public TPanel {
 public:
  using TPanel::TPanel;
  // Records the command number of every SM_SKINCMD the panel receives.
  void WndProc(TMessage& message) override {
    if (message.Msg == SM_SKINCMD) Commands.push_back(HIWORD(message.WParam));
    TPanel::WndProc(message);
  }
  std::vector<unsigned> Commands;
};

TEST(SkinList, RegisteredControls) {
  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory(u"Z:\\no\\such\\folder");
  TacSkinListController& list = *manager.SkinListController;
  TCommandPanel a(nullptr), b(nullptr);
  list.AddControl(&a);
  // Adding the same control twice keeps one entry.
  list.AddControl(&a);
  ASSERT_EQ(list.Controls.size(), 1u);
  // The first control added receives command 75.
  EXPECT_EQ(a.Commands, (std::vector<unsigned>{75})) << "the first control has the list built";
  // Deleting leaves a null slot in place, and the next control is added after it rather than into
  // it.
  list.DelControl(&a);
  list.AddControl(&b);
  EXPECT_EQ(list.Controls, (std::vector<TControl*>{nullptr, &b}));
  list.SendSkinChanged();
  EXPECT_EQ(b.Commands, (std::vector<unsigned>{74})) << "delivered: no window";
}

// A TStrings that is not a TStringList.
class TPlainStrings : public TStrings {
 public:
  // A minimal TStrings with its own vector storage, to check that GetSkinNames works through the
  // base interface only.
  void InsertObject(int index, const String& s, TObject*) override {
    FItems.insert(FItems.begin() + index, s);
  }
  void Delete(int index) override { FItems.erase(FItems.begin() + index); }
  void Clear() override { FItems.clear(); }
  int GetCount() const override { return static_cast<int>(FItems.size()); }
  String Get(int index) const override { return FItems[static_cast<std::size_t>(index)]; }

 private:
  std::vector<String> FItems;
};

TEST(SkinList, NamesSortedIntoAnyList) {
  TsSkinManager manager(nullptr);
  // Set by hand: Zinc and Moss are packed files, and Amber is internal with image index 3.
  manager.SkinListController->SkinList = {{u"Zinc", smExtPacked, -1},
                                          {u"Amber", smInternal, 3},
                                          {u"Moss", smExtPacked, 1}};
  TPlainStrings plain;
  // The names are filled in sorted order (Amber, Moss, Zinc), and the first is returned.
  EXPECT_EQ(manager.GetSkinNames(&plain), u"Amber");
  ASSERT_EQ(plain.Count(), 3);
  EXPECT_EQ(plain.Strings(1), u"Moss");
  EXPECT_EQ(plain.Strings(2), u"Zinc");

  TStringList list;
  // The stPacked filter keeps only Amber here. With true passed, each name carries a
  // TacItemDrawData that holds its image index.
  EXPECT_EQ(manager.GetSkinNames(&list, true, stPacked), u"Amber");
  ASSERT_EQ(list.Count(), 1);
  auto* data = dynamic_cast<TacItemDrawData*>(list.Objects(0));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->ImageIndex, 3);
  // The test owns the draw data object and frees it.
  delete data;
  // Returns Moss, the first sorted external name. The list then holds two entries.
  EXPECT_EQ(manager.GetExternalSkinNames(&list), u"Moss");
  EXPECT_EQ(list.Count(), 2);
  const String random = manager.GetRandomSkin();
  EXPECT_TRUE(random == u"Zinc" || random == u"Amber" || random == u"Moss");
  manager.SkinListController->SkinList.clear();
  // An empty skin list gives an empty name.
  EXPECT_EQ(manager.GetRandomSkin(), u"");
}

}  // namespace
