// The test control of the screen tests: a borderless form in the screen's bottom-left corner
// (away from where other tests' windows appear) holding a 200 x 120 panel painted from PANEL,
// with a 120 x 32 control at (30, 40) painted from BUTTON until the test names another section;
// both copy their caches to their windows.
#pragma once

#include <memory>

#include "answering_data.h"
#include "ui/extctrls.h"
#include "ui/forms.h"

struct TControlScreenScene {
  TForm Form{nullptr};  // first made, last freed: it frees the panels after their data
  TPanel* Back = new TPanel(&Form);
  TPanel* Control = new TPanel(&Form);
  std::unique_ptr<TAnsweringData> BackData;
  std::unique_ptr<TAnsweringData> ControlData;

  TControlScreenScene() {
    Form.SetBorderStyle(bsNone);
    Form.SetBounds(8, ::GetSystemMetrics(SM_CYSCREEN) - 128, 200, 120);
    Back->SetParent(&Form);
    Back->SetBounds(0, 0, 200, 120);
    Control->SetParent(Back);
    Control->SetBounds(30, 40, 120, 32);
    Back->HandleNeeded();
    Control->HandleNeeded();
    BackData = std::make_unique<TAnsweringData>(Back, u"PANEL");
    ControlData = std::make_unique<TAnsweringData>(Control, u"BUTTON");
    BackData->PaintsItsWindow = ControlData->PaintsItsWindow = true;
    Form.Show();
  }
};
