// Windows side of the report options: connection texts from the registry, and the report's
// picture as a picture of the window layer.
#include "base/registry_win.h"
#include "report/frxOptions.h"
#include "ui/picture.h"

std::vector<String> ReadConnectionTexts(const String& name) {
  static constexpr const char16_t* kKeys[] = {u"\\Software\\Kestrel Reports\\Connections",
                                              u"\\Software\\Kestrel Reports\\ConnectionsFIB"};
  std::vector<String> texts;
  for (const char16_t* key : kKeys) {
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      TRegistry registry(KEY_READ);
      registry.SetRootKey(root);
      if (!registry.OpenKeyReadOnly(key)) continue;
      try {
        String text = registry.ReadString(name);
        if (!text.empty()) texts.push_back(text);
      } catch (const ERegistryException&) {
        // A value of another type holds no connection text.
      }
    }
  }
  return texts;
}

std::unique_ptr<TPersistent> NewReportPicture() { return std::make_unique<TPicture>(); }

void TfrxReportOptions::PublishPicture(TPublished<TfrxReportOptions>& p) {
  p.Property(
      u"Picture",
      [](const TfrxReportOptions& o) { return static_cast<TPicture*>(o.FPicture.get()); },
      [](TfrxReportOptions& o, TPicture* value) { o.SetPicture(value); });
}
