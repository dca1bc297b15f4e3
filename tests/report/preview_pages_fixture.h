// A report with one page, a master band and four memos, a store over it and a small engine that
// only holds the pass flags, for the prepared-page tests.
#pragma once

#include <memory>
#include <vector>

#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxDMPClass.h"
#include "report/frxEngineBase.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewPages.h"

class TTestEngine : public TfrxCustomEngine {
 public:
  using TfrxCustomEngine::TfrxCustomEngine;
};

struct TStoreFixture {
  explicit TStoreFixture(bool dotMatrix = false) {
    Page = dotMatrix ? new TfrxDMPPage(&Report) : new TfrxReportPage(&Report);
    Page->CreateUniqueName();
    Band = new TfrxMasterData(Page);
    Band->CreateUniqueName();
    Band->SetBounds(0, 20, 700, 30);
    for (int i = 0; i < 4; ++i) {
      auto memo = new TfrxMemoView(Band);
      memo->CreateUniqueName();
      memo->SetBounds(i * 100, 0, 90, 20);
      memo->SetText(u"design");
      Memos.push_back(memo);
    }
    Pages.SetEngine(&Engine);
    Engine.PreviewPages = &Pages;
    Engine.FinalPass = true;
  }

  // Registers the page and adds `count` pages of the band, its memos with changed texts and
  // positions.
  void Build(int count) {
    Pages.Initialize();
    Pages.BeginPass();
    Pages.AddSourcePage(Page);
    AddPages(count);
  }

  void AddPages(int count) {
    for (int p = 0; p < count; ++p) {
      Pages.AddPage(Page);
      for (size_t i = 0; i < Memos.size(); ++i) {
        Memos[i]->SetText(u"page " + IntToStr(Pages.Count()) + u" memo " + IntToStr(int(i)));
        Memos[i]->SetLeft(static_cast<Extended>(i * 100 + p));
      }
      Pages.AddObject(Band);
    }
  }

  TfrxReport Report{nullptr};
  TfrxReportPage* Page;
  TfrxMasterData* Band;
  std::vector<TfrxMemoView*> Memos;
  TfrxPreviewPages Pages{&Report};
  TTestEngine Engine{&Report};
};

// The difference texts of every object of every page, as a store builds them.
inline std::vector<String> PageTexts(TfrxPreviewPages& pages) {
  std::vector<String> texts;
  for (int i = 0; i < pages.Count(); ++i)
    for (TfrxComponent* obj : pages.GetPage(i)->AllObjects()) texts.push_back(obj->AllDiff(nullptr));
  return texts;
}

// The same of a prepared-report file, opened in a store of its own.
inline std::vector<String> PagesOfFile(const String& fileName) {
  TfrxReport report(nullptr);
  TfrxPreviewPages pages(&report);
  pages.LoadFromFile(fileName, true);
  return PageTexts(pages);
}
