/*
 * Checks two Windows-only paths. The first is named connection texts read from the registry under
 * both the local-machine and current-user roots and handed to the report's OnSetConnection event.
 * The second is a report-options picture written into report XML, loaded back and emptied by
 * Clear. A scoped helper writes each registry value and deletes it on scope exit, so each value
 * exists only inside the block that needs it.
 */
#include <gtest/gtest.h>

// Windows through the GUI layer first: its macro clean-up must come before our headers.
#include "ui/win32.h"

#include "base/registry_win.h"
#include "report/frxClass.h"
#include "base/streams.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/picture.h"

namespace {

// Key under each root where the named connection texts are written and later deleted.
constexpr char16_t kKey[] = u"\\Software\\Kestrel Reports\\Connections";

// Connection texts written under a root for the test's length.
class TConnectionValue {
 public:
  // Opens the key under the given root, creating it when missing, and writes the text under the
  // name.
  TConnectionValue(HKEY root, const String& name, const String& text) : FRoot(root), FName(name) {
    TRegistry registry;
    registry.SetRootKey(root);
    EXPECT_TRUE(registry.OpenKey(kKey, true));
    registry.WriteString(name, text);
  }
  // Deletes only this value, and only if the key still opens; running at scope end, it removes
  // both values before the lookup of Missing.
  ~TConnectionValue() {
    TRegistry registry;
    registry.SetRootKey(FRoot);
    if (registry.OpenKey(kKey, false)) registry.DeleteValue(FName);
  }

 private:
  HKEY FRoot;
  String FName;
};

// Records each connection text the report hands to its OnSetConnection event.
struct TConnectionHost : TObject {
  std::vector<String> Texts;
  void SetConnection(const String& value) { Texts.push_back(value); }
};

TEST(ReportConnectionName, TextsOfTheRegistryReachTheHostLocalMachineFirst) {
  TfrxReport report(nullptr);
  TConnectionHost host;
  report.OnSetConnection = TfrxSetConnectionEvent(&host, &TConnectionHost::SetConnection);
  {
    TConnectionValue user(HKEY_CURRENT_USER, u"Main", u"Provider=X");
    report.ReportOptions().SetConnectionName(u"Main");
    EXPECT_EQ(host.Texts, std::vector<String>{u"Provider=X"});

    host.Texts.clear();
    // With a local-machine value present too, both texts arrive, the local-machine one first.
    TConnectionValue machine(HKEY_LOCAL_MACHINE, u"Main", u"Provider=M");
    report.ReportOptions().SetConnectionName(u"Main");
    EXPECT_EQ(host.Texts, (std::vector<String>{u"Provider=M", u"Provider=X"}));
  }
  host.Texts.clear();
  report.ReportOptions().SetConnectionName(u"Missing");
  EXPECT_TRUE(host.Texts.empty());
}

TEST(ReportOptionsPicture, ReportXmlKeepsThePictureAndClearEmptiesIt) {
  TfrxReport report(nullptr);
  TBitmap bitmap;
  bitmap.SetSize(30, 20);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(Rect(0, 0, 30, 20));
  TPicture picture;
  picture.SetGraphic(&bitmap);
  report.ReportOptions().SetPicture(&picture);
  TMemoryStream xml;
  report.SaveToStream(xml);
  // The saved XML is searched as raw bytes for the picture's attribute; the first 400 characters
  // are printed when it is missing.
  const std::string text(reinterpret_cast<const char*>(xml.Memory()), static_cast<size_t>(xml.Size()));
  EXPECT_NE(text.find("ReportOptions.Picture.PropData=\""), std::string::npos) << text.substr(0, 400);

  TfrxReport copy(nullptr);
  xml.SetPosition(0);
  copy.LoadFromStream(xml);
  auto* loaded = static_cast<TPicture*>(copy.ReportOptions().Picture());
  EXPECT_EQ(loaded->Width(), 30);
  EXPECT_EQ(loaded->Height(), 20);
  // Clear empties the loaded picture's graphic but keeps the picture object, so the pointer taken
  // before Clear is still read.
  copy.Clear();
  EXPECT_EQ(loaded->Graphic(), nullptr);
}

}  // namespace
