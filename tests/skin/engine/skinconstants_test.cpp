// The library's start-up values decided without Windows: the version level rule, and the
// captions taken from a faked set of string tables.
#include "skin/engine/skinconstants.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

TEST(SkinConstants, VersionLevel) {
  struct Case {
    std::uint32_t Major, Minor;
    std::int32_t Level;
  };
  // 6.2 and 10.0 give level 8; 6.0, 6.1 and 6.3 give 6; 5.1 gives 5. So 6.3 ranks below 6.2.
  for (Case c : {Case{6, 2, 8}, Case{10, 0, 8}, Case{6, 1, 6}, Case{6, 3, 6}, Case{5, 1, 5},
                 Case{6, 0, 6}}) {
    EXPECT_EQ(VersionLevelOf(c.Major, c.Minor), c.Level) << c.Major << "." << c.Minor;
  }
}

TEST(SkinConstants, ExclusionIsTheTagBit256) {
  // A tag is excluded only when its 256 bit is set. 512 and 255 both lack it.
  for (std::intptr_t tag : {256, 257, 0x1FF}) EXPECT_TRUE(IsExcludedFromSkinning(tag)) << tag;
  for (std::intptr_t tag : {0, 255, 512}) EXPECT_FALSE(IsExcludedFromSkinning(tag)) << tag;
}

// Libraries that load, with the strings they hold; the program's own strings by caption.
class TFakeStrings : public TCaptionStrings {
 public:
  // Missing lists names that fail to load. Strings is keyed by library name and string number. Own
  // overrides the program's own captions. Loaded and Freed record the calls in order.
  std::set<String> Missing;
  std::map<std::pair<String, std::uint32_t>, String> Strings;
  std::map<int, String> Own;
  std::vector<String> Loaded, Freed;

  std::uintptr_t LoadLibrary(StringView name) override {
    if (Missing.count(String(name))) return 0;
    Loaded.emplace_back(name);
    // The handle is the 1-based position in Loaded, which keeps 0 free as the failure value. The
    // other overrides index Loaded[library - 1].
    return Loaded.size();
  }
  void FreeLibrary(std::uintptr_t library) override { Freed.push_back(Loaded[library - 1]); }
  String LoadString(std::uintptr_t library, std::uint32_t number) override {
    auto it = Strings.find({Loaded[library - 1], number});
    return it == Strings.end() ? String() : it->second;
  }
  String OwnString(int caption) override {
    auto it = Own.find(caption);
    // Without an override, the program's string is the fallback text from OwnCaptionText.
    return it == Own.end() ? String(OwnCaptionText(caption)) : it->second;
  }
};

TEST(SkinConstants, CaptionsTakeTheSystemStringOrTheFallback) {
  // SkinCaptions is global, so it is saved here and restored at the end of the test.
  const auto saved = SkinCaptions;
  TFakeStrings strings;
  strings.Strings[{u"user32.dll", 905}] = u"Schliessen";
  strings.Strings[{u"shell32.dll", 31153}] = u"Weitere Farben";
  // comdlg32 yields an empty string, so caption 19 keeps its fallback unchanged.
  strings.Strings[{u"comdlg32.dll", 1049}] = u"";
  // inetres.dll never loads: it is absent from Loaded, and captions 24 and 25 stay empty.
  strings.Missing = {u"inetres.dll"};
  LoadSkinCaptions(strings);

  EXPECT_EQ(SkinCaptions[scClose], u"Schliessen");
  EXPECT_EQ(SkinCaptions[7], u"Weitere Farben:") << "a found string gets its added text";
  EXPECT_EQ(SkinCaptions[19], u"Red :") << "an empty string gives the fallback unchanged";
  EXPECT_EQ(SkinCaptions[9], u"Root:") << "a fallback text";
  EXPECT_EQ(SkinCaptions[24], u"") << "a library that does not load leaves its captions empty";
  EXPECT_EQ(SkinCaptions[25], u"");
  EXPECT_EQ(SkinCaptions[16], u"Calculator");
  EXPECT_EQ(SkinCaptions[scRestore], u"Restore");
  EXPECT_EQ(SkinCaptions[scAvailableStyles], u"Available styles");
  EXPECT_EQ(SkinCaptions[scInternalSuffix], u"(internal)");
  // The libraries load in this order, and each is freed in the same order after its group of
  // captions.
  EXPECT_EQ(strings.Loaded,
            (std::vector<String>{u"user32.dll", u"colorui.dll", u"shell32.dll", u"comctl32.dll",
                                 u"comdlg32.dll", u"compstui.dll"}));
  EXPECT_EQ(strings.Freed, strings.Loaded) << "each library is freed after its group";

  // An empty program string for caption 26 gives the fallback text.
  strings.Own[26] = u"";
  LoadSkinCaptions(strings);
  EXPECT_EQ(SkinCaptions[26], u"Invalid date") << "the text when the program lacks the string";
  SkinCaptions = saved;
}

}  // namespace
