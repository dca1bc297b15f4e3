// Component name paths: how references are written and found again.
#include <gtest/gtest.h>

#include "report/frxUtils.h"
#include "test_util.h"

// A named namespace: the stand-ins carry the names of real classes, which other test files of a
// batch see.
namespace report_paths_test {

// Stand-ins for the report, form, data module and frame classes, recognised by their class names
// as the real ones are.
class TfrxReport : public TComponent {
  VELMORA_CLASS(TfrxReport, TComponent)
 public:
  explicit TfrxReport(TComponent* owner) : TComponent(owner) {}
};
class TCustomForm : public TComponent {
  VELMORA_CLASS(TCustomForm, TComponent)
 public:
  explicit TCustomForm(TComponent* owner) : TComponent(owner) {}
};
class TMainForm : public TCustomForm {
  VELMORA_CLASS(TMainForm, TCustomForm)
 public:
  explicit TMainForm(TComponent* owner) : TCustomForm(owner) {}
};
class TDataModule : public TComponent {
  VELMORA_CLASS(TDataModule, TComponent)
 public:
  explicit TDataModule(TComponent* owner) : TComponent(owner) {}
};
class TCustomFrame : public TComponent {
  VELMORA_CLASS(TCustomFrame, TComponent)
 public:
  explicit TCustomFrame(TComponent* owner) : TComponent(owner) {}
};

template <class T>
T* Make(TComponent* owner, const String& name) {
  auto* component = new T(owner);
  component->SetName(name);
  return component;
}

// A main form holding a report, a query and a frame; a second form; a data module; a loose
// frame; and a component owned by something that is neither.
class ComponentPaths : public ::testing::Test {
 protected:
  ComponentPaths() {
    for (TComponent* root : std::initializer_list<TComponent*>{FMain.get(), FOther.get(), FModule.get()})
      RegisterGlobalRoot(root);
    FReport = Make<TfrxReport>(FMain.get(), u"Report1");
    FMainQuery = Make<TComponent>(FMain.get(), u"Query1");
    FFrame = Make<TCustomFrame>(FMain.get(), u"Frame1");
    FFrameButton = Make<TComponent>(FFrame, u"Button1");
    FOtherEdit = Make<TComponent>(FOther.get(), u"Edit1");
    FModuleSource = Make<TComponent>(FModule.get(), u"Source1");
    FLooseButton = Make<TComponent>(FLooseFrame.get(), u"Button2");
    FPlainChild = Make<TComponent>(FPlain.get(), u"Child1");
  }

  std::unique_ptr<TMainForm> FMain{Make<TMainForm>(nullptr, u"MainForm")};
  std::unique_ptr<TCustomForm> FOther{Make<TCustomForm>(nullptr, u"OtherForm")};
  std::unique_ptr<TDataModule> FModule{Make<TDataModule>(nullptr, u"Data")};
  std::unique_ptr<TCustomFrame> FLooseFrame{Make<TCustomFrame>(nullptr, u"Loose")};
  std::unique_ptr<TComponent> FPlain{Make<TComponent>(nullptr, u"Plain")};
  TfrxReport* FReport;
  TComponent* FMainQuery;
  TCustomFrame* FFrame;
  TComponent* FFrameButton;
  TComponent* FOtherEdit;
  TComponent* FModuleSource;
  TComponent* FLooseButton;
  TComponent* FPlainChild;
};

TEST_F(ComponentPaths, NamesFollowTheComponentsOwner) {
  struct Case {
    TComponent* owner;
    TComponent* component;
    String path;
  } cases[] = {
      {FReport, nullptr, u""},
      {FReport, FPlain.get(), u"Plain"},                 // no owner
      {FPlain.get(), FPlainChild, u"Child1"},            // owned by the owner itself
      {FReport, FMainQuery, u"Query1"},                  // on the form holding the report
      {FPlain.get(), FMainQuery, u"MainForm.Query1"},   // a form's descendant
      {FReport, FOtherEdit, u"OtherForm.Edit1"},
      {FReport, FModuleSource, u"Data.Source1"},
      {FReport, FFrameButton, u"MainForm.Frame1.Button1"},
      {FReport, FLooseButton, u"Loose.Button2"},
      {FReport, FPlainChild, u""},                       // any other owner
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetComponentPathName(c.owner, c.component), c.path) << StringToUtf8(c.path);
}

TEST_F(ComponentPaths, PathsLeadBackToTheirComponents) {
  struct Case {
    TComponent* owner;
    String path;
    TComponent* found;
  } cases[] = {
      {FReport, u"MainForm.Query1", FMainQuery},
      {FReport, u"otherform.EDIT1", FOtherEdit},
      {FReport, u"Data.Source1", FModuleSource},
      {FReport, u"MainForm.Frame1.Button1", FFrameButton},
      {FReport, u"Query1", FMainQuery},  // the report's owner is searched after the report
      {FPlain.get(), u"Child1", FPlainChild},
      {FPlain.get(), u"Query1", nullptr},  // only a report looks in its owner
      {FReport, u"Nowhere.Query1", nullptr},
      {FReport, u"MainForm.Missing", nullptr},
      {FReport, u"MainForm.Missing.Button1", nullptr},
      {FReport, u"Loose.Button2", nullptr},  // a frame without owner is no global root
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindComponentByPath(c.owner, c.path), c.found) << StringToUtf8(c.path);

  EXPECT_EQ(MessageOf<EClassNotFound>([] { FindComponentByPath(nullptr, u"Query1"); }),
            u"Missing Query1");
}

}  // namespace report_paths_test
