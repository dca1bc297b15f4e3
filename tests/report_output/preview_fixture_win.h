// A preview on a shown form over a store whose pages are built with the store's own page-building
// API: each page is a band of memos, drawn by a test DrawPage that writes the memos' texts, and
// an ObjectOver that records the events it is given.
#pragma once

#include <memory>
#include <vector>

#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxEngineBase.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewPages.h"
#include "report/frxOutputServices.h"
#include "report_output/frxOutputStartup.h"
#include "report_output/frxPreviewForm_win.h"
#include "report_output/frxPreview_win.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/uiclasses.h"

class TDrawnPages : public TfrxPreviewPages {
 public:
  using TfrxPreviewPages::TfrxPreviewPages;

  void DrawPage(int index, TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                Extended offsetY) override {
    TfrxReportPage* page = GetPage(index);
    if (page == nullptr) return;
    canvas->Font()->SetName(u"Arial");
    canvas->Font()->SetSize(10);
    canvas->Font()->SetColor(clBlack);
    canvas->Brush()->SetStyle(bsClear);
    for (TfrxComponent* obj : page->AllObjects())
      if (auto* memo = dynamic_cast<TfrxMemoView*>(obj))
        canvas->TextOut(static_cast<int>(offsetX + memo->AbsLeft() * scaleX),
                        static_cast<int>(offsetY + memo->AbsTop() * scaleY), memo->Text());
  }

  void ObjectOver(int index, int, int, TMouseButton, const TSet<TShiftStateFlag>&, Extended, int,
                  int, TCursor&, TfrxMouseIntEvents mouseEvent) override {
    Events.push_back({index, mouseEvent});
  }

  struct TOver {
    int Page;
    TfrxMouseIntEvents Event;
    friend bool operator==(const TOver&, const TOver&) = default;
  };
  std::vector<TOver> Events;
};

struct TPreviewFixture {
  TPreviewFixture() {
    RegisterUiClasses();
    StartReportOutput();
    Page = new TfrxReportPage(&Report);
    Page->CreateUniqueName();
    Band = new TfrxMasterData(Page);
    Band->CreateUniqueName();
    Band->SetBounds(0, 40, 700, 30);
    for (int i = 0; i < 2; ++i) {
      auto* memo = new TfrxMemoView(Band);
      memo->CreateUniqueName();
      memo->SetBounds(40 + i * 300, 0, 250, 20);
      Memos.push_back(memo);
    }
    // The report shows the test store, its engine on the final pass.
    Report.SetPreviewPages(&Pages);
    Report.Engine()->FinalPass = true;
    Pages.Initialize();
    Pages.BeginPass();
    Pages.AddSourcePage(Page);
    Form.SetBounds(0, 0, 900, 700);
    Preview = new TfrxPreview(&Form);
    Preview->SetParent(&Form);
    Preview->SetAlign(alClient);
  }

  // The store goes before the report that points to it.
  ~TPreviewFixture() {
    delete Preview;
    Report.SetPreviewPages(nullptr);
  }

  // One page per entry: the texts of its two memos.
  void AddPages(std::initializer_list<std::pair<String, String>> texts) {
    for (const auto& [first, second] : texts) AddPage(first, second);
  }
  void AddPage(const String& first = u"", const String& second = u"") {
    Pages.AddPage(Page);
    Memos[0]->SetText(first);
    Memos[1]->SetText(second);
    Pages.AddObject(Band);
  }

  // Shows the form and hands the preview its report.
  void Show() {
    Form.Show();
    Preview->Init(&Report, &Pages);
    Harness.ProcessMessages();
  }

  // The report's own preview window over the fixture's pages, shown (at the given size, else at
  // its own) with its messages handled.
  std::unique_ptr<TfrxPreviewWindow> ShowPreviewWindow(int width = 0, int height = 0) {
    std::unique_ptr<TfrxPreviewWindow> window = OutputServices().CreatePreviewWindow(&Report);
    auto& form = dynamic_cast<TfrxPreviewForm&>(*window);
    Report.PreviewOptions().Maximized = false;
    form.Init();
    if (width > 0) form.SetBounds(0, 0, width, height);
    form.TForm::Show();
    Harness.ProcessMessages();
    return window;
  }

  TUiHarness Harness;
  TfrxReport Report{nullptr};
  TfrxReportPage* Page;
  TfrxMasterData* Band;
  std::vector<TfrxMemoView*> Memos;
  TDrawnPages Pages{&Report};
  TForm Form{nullptr};
  TfrxPreview* Preview;
};
