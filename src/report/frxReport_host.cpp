// The report's window side on host builds: no message loop, no preview control, and INI files
// on disk only (a registry key gives settings that live in memory).
#include "base/inifiles.h"
#include "report/frxClass.h"

void TfrxReport::ProcessMessages() {}

void TfrxReport::InitPreview() {}

void TfrxReport::ReleasePreview() {}

// Preview controls are windows: host builds have none.
void TfrxReport::SetPreview(TfrxCustomPreview* value) { FPreview = value; }

void TfrxReport::PublishPreview(TPublished<TfrxReport>&) {}

void TfrxReport::PreviewRemoved(TComponent*) {}

void TfrxReport::PreviewProgress(int, TfrxProgressType, int) {}

std::unique_ptr<TCustomIniFile> TfrxReport::GetIniFile() {
  if (IniFile.starts_with(u"\\Software\\")) return std::make_unique<TMemIniFile>(String());
  return std::make_unique<TIniFile>(IniFile);
}
