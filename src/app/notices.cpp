// The register windows' notices.
#include "app/notices.h"

#include "ui/application.h"

namespace {

// The caption of every notice, warnings included.
constexpr char16_t kNoticeCaption[] = u"VELM";
constexpr char16_t kRowGone[] =
    u"Enregistrement introuvable : il a \u00E9t\u00E9 supprim\u00E9 ou modifi\u00E9 "
    u"entre-temps. Rien n'a \u00E9t\u00E9 enregistr\u00E9.";

}  // namespace

void ShowNotice(const String& text) { Application->MessageBox(text, kNoticeCaption, MB_OK); }

void ShowWarning(const String& text) {
  Application->MessageBox(text, kNoticeCaption, MB_OK | MB_ICONWARNING);
}

void ShowEntryGone() { ShowWarning(kRowGone); }

bool RowWasFound(int rowsTouched) {
  // Zero rows touched means the row was gone: the warning shows here and false tells the caller to
  // skip its success steps; any other count, negative included, passes silently.
  if (rowsTouched == 0) ShowEntryGone();
  return rowsTouched != 0;
}
