// TTabControl over the system's tab control: a strip of tabs with texts and objects, kept by the
// control and mirrored into its window; tab i shows picture i of Images.
#pragma once

#include <memory>

#include "base/stringlist.h"
#include "ui/wincontrol.h"

class TImageList;
class TTabControl;

// The tabs: texts with an object each.
class TTabStrings : public TStrings {
 public:
  explicit TTabStrings(TTabControl* control) : FControl(control) {}

  void InsertObject(int index, const String& s, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;
  // Fills a newly made window with the tabs.
  void WriteToWindow();

 protected:
  int GetCount() const override { return FList.Count(); }
  String Get(int index) const override { return FList.Strings(index); }
  void Put(int index, const String& s) override;
  TObject* GetObject(int index) const override { return FList.Objects(index); }
  void PutObject(int index, TObject* object) override { FList.SetObjects(index, object); }

 private:
  void InsertIntoWindow(int index, const String& s);

  TTabControl* FControl;
  TStringList FList;
};

class TTabControl : public TWinControl {
  VELMORA_CLASS(TTabControl, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CN_NOTIFY, CNNotify))

 public:
  explicit TTabControl(TComponent* owner);
  ~TTabControl() override;

  TStrings* Tabs() const { return FTabs.get(); }
  // -1 when no tab is selected. Setting it fires no OnChange.
  int TabIndex() const;
  void SetTabIndex(int value);
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* value);
  // The tab's rectangle in the control's client area; empty for an index outside the tabs.
  TRect TabRect(int index);

  // The person selected another tab.
  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;

 private:
  void CNNotify(TMessage& message);

  std::unique_ptr<TTabStrings> FTabs;
  TImageList* FImages = nullptr;
  // Kept for the window's recreation.
  int FTabIndex = -1;
};
