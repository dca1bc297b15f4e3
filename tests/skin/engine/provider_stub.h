// A skin provider that does nothing: tests derive their doubles from it and override what
// they watch. With it, a provider that paints a known picture, a border form whose windows a
// test owns, and a form that answers with its provider.
#pragma once

#include <vector>

#include "skin/engine/commondata.h"
#include "skin/engine/glowform.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/gdi_handles.h"

class TProviderStub : public TacProviderBase {
 public:
  LRESULT ProcessMessage(UINT, WPARAM, LPARAM) override { return 0; }
  bool PaintAll() override { return true; }
  std::int32_t CaptionHeight(bool) override { return 0; }
  TRect ShadowSize() override { return {}; }
  std::int32_t OffsetX() override { return 0; }
  std::int32_t OffsetY() override { return 0; }
  void BuildRegionRects() override {}
  void ApplyWindowRegion(bool, bool) override {}
  void DropSysMenu(std::int32_t, std::int32_t) override {}
  void SetFormState(std::uint32_t value) override { FFormState = value; }
};

// The animations a provider's OnAfterAnimation heard of, in order.
class TAnimationEvents : public TObject {
 public:
  void After(TacAnimEvent event) { Events.push_back(event); }
  std::vector<TacAnimEvent> Events;
};

// It paints its cache in the form's size and colour; with LosesCache the cache is gone after
// painting.
class TPaintingProvider : public TProviderStub {
 public:
  explicit TPaintingProvider(TCustomForm* form) : Data(nullptr, true) {
    Form = form;
    FCommonData = &Data;
  }
  bool PaintAll() override {
    ++Paints;
    if (LosesCache) {
      Data.FCacheBmp.reset();
      return true;
    }
    TBitmap& cache = *Data.FCacheBmp;
    cache.SetSize(Form->Width(), Form->Height());
    TBrushHandle brush(::CreateSolidBrush(static_cast<COLORREF>(Form->Color())));
    RECT all{0, 0, cache.Width(), cache.Height()};
    ::FillRect(cache.Canvas()->Handle(), &all, brush.Get());
    return true;
  }

  TsCommonData Data;
  int Paints = 0;
  bool LosesCache = false;
};

// Answers the library's question for its provider, and records its WM_SETREDRAW flags.
class TProvidedForm : public TForm {
 public:
  using TForm::TForm;
  TacProviderBase* Provider = nullptr;
  std::vector<WPARAM> Redraws;
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_SETREDRAW) Redraws.push_back(m.WParam);
    if (m.Msg == SM_SKINCMD && m.WParam >> 16 == SKINCMD_GETPROVIDER) {
      m.Result = reinterpret_cast<LRESULT>(Provider);
      return;
    }
    TForm::WndProc(m);
  }
};

// Its border windows belong to Owner, so that a test sees which are left.
class TBorderStub : public TacBorderFormBase {
 public:
  explicit TBorderStub(TComponent* owner) : Owner(owner) {}
  void CreateNewForm() override {
    AForm = new TacGlowForm(Owner);
    AForm->SetBounds(0, 0, 320, 320);
    AForm->HandleNeeded();
  }
  void PaintAll() override {}
  void UpdateExBordersPos(bool, Byte) override { ++PositionUpdates; }
  HRGN MakeRgn(std::int32_t, std::int32_t) override {
    ++Regions;
    return nullptr;
  }
  std::int32_t Ex_WMNCHitTest(TMessage&) override { return 0; }
  TRect ShadowSize() override { return {}; }
  std::int32_t OffsetY() override { return 0; }
  std::uint32_t FormState() override { return 0; }

  TComponent* Owner;
  int PositionUpdates = 0;
  int Regions = 0;
};
