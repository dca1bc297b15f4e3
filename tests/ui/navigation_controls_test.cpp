// Trees, tab strips, splitters, pop-up menus, wheel turns and double-buffered painting: the
// controls a report's preview is made of, driven as a person drives them.
#include <gtest/gtest.h>

#include "base/numbers.h"
#include "ui/extctrls.h"
#include "ui/flipchildren.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/bitmap.h"
#include "ui/imagelist.h"
#include "ui/menus.h"
#include "ui/splitter.h"
#include "ui/tabcontrol.h"
#include "ui/treeview.h"

namespace {

// Records each event as a string, in order. Wheel marks the turn handled so that it goes no
// further.
class TRecorder : public TObject {
 public:
  std::vector<String> Calls;
  void Clicked(TObject*) { Calls.push_back(u"click"); }
  void Changed(TObject*) { Calls.push_back(u"change"); }
  void Moved(TObject*) { Calls.push_back(u"moved"); }
  void Item(TObject* sender) { Calls.push_back(static_cast<TMenuItem*>(sender)->Caption()); }
  void Wheel(TObject*, TShiftState shift, int delta, TPoint, bool& handled) {
    // A delta of -120 with Ctrl held gives "wheel -120 ctrl".
    Calls.push_back(u"wheel " + IntToStr(delta) + (shift.Contains(ssCtrl) ? u" ctrl" : u""));
    handled = true;
  }
};

// The control is owned by the form, which frees it, and is parented to it, so it is laid out by
// its Align.
template <class T>
T* AddAligned(TForm& form, TAlign align = alNone) {
  auto* control = new T(&form);
  control->SetParent(&form);
  control->SetAlign(align);
  return control;
}

}  // namespace

// Builds a four-node tree, expands it, clicks a node, then rebuilds the window and clears the
// tree.
TEST(TreeView, NodesSurviveTheWindowAndClicksSelectTheNodeFirst) {
  TUiHarness harness;
  TRecorder recorder;
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 300);
  auto* tree = AddAligned<TTreeView>(form, alClient);
  tree->OnClick = TNotifyEvent(&recorder, &TRecorder::Clicked);
  TTreeNode* chapter = tree->AddChild(nullptr, u"Chapter");
  chapter->SetImageIndex(3);
  chapter->SetStateIndex(120);
  TTreeNode* section = tree->AddChild(chapter, u"Section");
  tree->AddChild(section, u"Paragraph");
  tree->AddChild(nullptr, u"Annex");
  form.Show();
  EXPECT_EQ(tree->NodeCount(), 4);
  // A node under a collapsed parent has an empty display rectangle with Right at 0.
  EXPECT_TRUE(section->DisplayRect(true).Right == 0);  // collapsed: not on view
  tree->FullExpand();
  EXPECT_TRUE(chapter->Expanded());
  EXPECT_TRUE(section->Expanded());
  const TRect r = section->DisplayRect(true);
  ASSERT_GT(r.Right, r.Left);
  // The tree follows a pressed button in a loop of its own until the release is queued.
  const LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  ::PostMessageW(tree->Handle(), WM_LBUTTONUP, 0, at);
  ::SendMessageW(tree->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  harness.ProcessMessages();
  // The press selects the node under the pointer before OnClick fires, so the click is the last
  // recorded call.
  EXPECT_EQ(tree->Selected(), section);
  ASSERT_FALSE(recorder.Calls.empty());
  EXPECT_EQ(recorder.Calls.back(), u"click");
  // A new window keeps the nodes, their expansion and the selection.
  tree->RecreateWnd();
  tree->HandleNeeded();
  EXPECT_GT(section->DisplayRect(true).Right, 0);
  EXPECT_EQ(tree->TopItem(), chapter);
  tree->FullCollapse();
  EXPECT_FALSE(chapter->Expanded());
  // The clear is wrapped in BeginUpdate and EndUpdate. Afterwards no nodes remain and nothing is
  // selected.
  tree->BeginUpdate();
  tree->Clear();
  tree->EndUpdate();
  EXPECT_EQ(tree->NodeCount(), 0);
  EXPECT_EQ(tree->Selected(), nullptr);
}

// A tab strip of two tabs, the first carrying an object pointer.
TEST(TabControl, TabsCarryObjectsAndAClickChangesTheTab) {
  TUiHarness harness;
  TRecorder recorder;
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 200);
  auto* tabs = AddAligned<TTabControl>(form, alTop);
  tabs->SetHeight(22);
  tabs->OnChange = TNotifyEvent(&recorder, &TRecorder::Changed);
  // AddObject keeps the pointer beside the tab's text, and Objects(0) returns it below.
  tabs->Tabs()->AddObject(u"First report", &recorder);
  tabs->Tabs()->AddObject(u"Detail", nullptr);
  form.Show();
  tabs->SetTabIndex(0);
  // Setting TabIndex from code raises no OnChange; only the click below gives "change".
  EXPECT_TRUE(recorder.Calls.empty());  // set by code: no OnChange
  const TRect second = tabs->TabRect(1);
  ASSERT_GT(second.Right, second.Left);
  // An index beyond the tabs gives an empty rectangle rather than an error.
  EXPECT_EQ(tabs->TabRect(5), TRect{});
  // Clicks 20 pixels into the second tab, halfway down it.
  harness.Click(tabs, second.Left + 20, (second.Top + second.Bottom) / 2);
  EXPECT_EQ(tabs->TabIndex(), 1);
  EXPECT_EQ(recorder.Calls, std::vector<String>{u"change"});
  EXPECT_EQ(tabs->Tabs()->Objects(0), &recorder);
  tabs->Tabs()->Delete(1);
  EXPECT_EQ(tabs->Tabs()->Count(), 1);
  // Deleting from Tabs also removes the native tab, leaving a count of 1.
  EXPECT_EQ(::SendMessageW(tabs->Handle(), TCM_GETITEMCOUNT, 0, 0), 1);
}

// A left panel, a splitter and a client panel, with the splitter dragged right and then far left.
TEST(Splitter, DraggingResizesTheNeighbourNotBelowItsMinimum) {
  TUiHarness harness;
  TRecorder recorder;
  TForm form(nullptr);
  form.SetBounds(0, 0, 500, 300);
  auto* left = AddAligned<TPanel>(form, alLeft);
  left->SetWidth(120);
  auto* splitter = AddAligned<TSplitter>(form, alLeft);
  // Left-aligned controls line up by position. A splitter placed at 200 still lands after the
  // 120-wide panel, at 120.
  splitter->SetLeft(200);
  splitter->OnMoved = TNotifyEvent(&recorder, &TRecorder::Moved);
  AddAligned<TPanel>(form, alClient);
  form.Show();
  ASSERT_EQ(splitter->Left(), 120);
  HWND window = form.Handle();
  const int y = 50;
  ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(121, y));
  ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(181, y));
  // Pressing at x=121, inside the splitter, and moving to 181 adds 60, so the width goes from 120
  // to 180.
  EXPECT_EQ(left->Width(), 180);
  ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, y));
  // Moving to x=5 would give 120 - 116 = 4, but the width stops at 30.
  EXPECT_EQ(left->Width(), 30);
  ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, y));
  // OnMoved fires once, on release, not on each move.
  EXPECT_EQ(recorder.Calls, std::vector<String>{u"moved"});
  // The splitter ends up at the panel's new right edge, 30.
  EXPECT_EQ(splitter->Left(), 30);
}

// A right-click on the panel opens its pop-up menu. The tracker lists the top-level entries and
// chooses one by caption.
TEST(PopupMenu, ARightClickShowsTheVisibleItemsAndClicksTheOneChosen) {
  TUiHarness harness;
  TRecorder recorder;
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* panel = AddAligned<TPanel>(form, alClient);
  TPopupMenu menu(&form);
  const auto item = [&](const String& caption, bool visible = true) {
    auto it = std::make_unique<TMenuItem>(nullptr);
    it->SetCaption(caption);
    it->SetVisible(visible);
    it->OnClick = TNotifyEvent(&recorder, &TRecorder::Item);
    return it;
  };
  // One 16 x 16 red image, used by the first item as index 0.
  TImageList images(&form, 16, 16);
  TBitmap picture;
  picture.SetSize(16, 16);
  picture.Canvas()->Brush()->SetColor(clRed);
  picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
  images.Add(&picture, nullptr);
  menu.SetImages(&images);
  menu.Items()->Add(item(u"Collapse all"));
  menu.Items()->Items(0)->SetImageIndex(0);
  menu.Items()->Add(item(u"-"));
  // A hidden item is left out of the native menu, as the list of shown entries below confirms.
  menu.Items()->Add(item(u"Hidden", false));
  auto save = item(u"Save");
  save->Add(item(u"Prepared Report..."));
  menu.Items()->Add(std::move(save));
  panel->SetPopupMenu(&menu);
  form.Show();

  std::vector<String> shown;
  std::vector<bool> pictures;
  // The tracker captures this by reference, so changing it later changes what the tracker picks.
  String choose = u"Prepared Report...";
  TPopupTrackerOverride tracker([&](HMENU m, int, int) {
    for (int i = 0; i < ::GetMenuItemCount(m); ++i) {
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      // Asks only for the entry's bitmap, which is set for the item with an image.
      info.fMask = MIIM_BITMAP;
      ::GetMenuItemInfoW(m, static_cast<UINT>(i), TRUE, &info);
      pictures.push_back(info.hbmpItem != nullptr);
      wchar_t text[64] = {};
      ::GetMenuStringW(m, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
      shown.push_back(reinterpret_cast<const Char*>(text));
    }
    // Prepared Report... sits in Save's submenu, so the lookup must reach submenus. The command
    // returned is the item that gets clicked.
    return FindMenuCommand(m, choose);
  });
  // WM_CONTEXTMENU carries screen coordinates, so the panel point is converted first.
  const TPoint at = panel->ClientToScreen({10, 10});
  ::SendMessageW(panel->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->Handle()),
                 MAKELPARAM(at.X, at.Y));
  // The separator shows an empty text, and Hidden is missing from the list.
  EXPECT_EQ(shown, (std::vector<String>{u"Collapse all", u"", u"Save"}));
  EXPECT_EQ(pictures, (std::vector<bool>{true, false, false}));  // the item with an image
  EXPECT_EQ(recorder.Calls, std::vector<String>{u"Prepared Report..."});
  // PopupComponent is the control that was right-clicked.
  EXPECT_EQ(menu.PopupComponent(), panel);
  // An unmatched caption chooses nothing, so no further click is recorded.
  choose = u"Nothing such";
  menu.Popup(0, 0);
  EXPECT_EQ(recorder.Calls.size(), 1u);
}

// Only the outer panel handles the wheel. The turn is sent to the inner panel, which has no
// handler.
TEST(MouseWheel, AnUnhandledTurnGoesOnToTheParent) {
  TUiHarness harness;
  TRecorder recorder;
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* outer = AddAligned<TPanel>(form, alClient);
  auto* inner = new TPanel(&form);
  inner->SetParent(outer);
  inner->SetBounds(10, 10, 100, 100);
  outer->OnMouseWheel = TMouseWheelEvent(&recorder, &TRecorder::Wheel);
  form.Show();
  ::SendMessageW(inner->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)),
                 MAKELPARAM(20, 20));
  // The delta, packed as a WORD, reads back signed as -120, and the Ctrl flag arrives as ssCtrl.
  EXPECT_EQ(recorder.Calls, std::vector<String>{u"wheel -120 ctrl"});
}

TEST(DoubleBuffered, APaintMessageShowsTheSamePixels) {
  TUiHarness harness;
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* panel = AddAligned<TPanel>(form, alClient);
  // 0x123456 is used as a COLORREF, the same value that GetPixel returns below.
  panel->SetColor(0x123456);
  panel->SetDoubleBuffered(true);
  form.Show();
  // Painting goes through the off-screen buffer. The pixel read at (50, 50) shows that the buffer
  // reached the window.
  panel->Repaint();
  HDC dc = ::GetDC(panel->Handle());
  const COLORREF pixel = ::GetPixel(dc, 50, 50);
  ::ReleaseDC(panel->Handle(), dc);
  EXPECT_EQ(pixel, 0x123456u);
}

// Flipping mirrors the children within the form's 400-wide client area.
TEST(FlipChildren, ChildrenTakeTheirMirroredPlacesAndSides) {
  TForm form(nullptr);
  form.SetClientWidth(400);
  form.SetClientHeight(200);
  auto* left = AddAligned<TPanel>(form, alLeft);
  left->SetWidth(100);
  auto* free = AddAligned<TPanel>(form);
  free->SetBounds(150, 10, 50, 20);
  auto* inner = new TPanel(&form);
  inner->SetParent(free);
  inner->SetBounds(5, 5, 10, 10);
  // With a client width of 400, the 100-wide left panel becomes alRight at 400 - 100 = 300. The
  // free panel moves to 400 - 150 - 50 = 200. With true, the inner panel flips too, within its
  // parent: ClientWidth - 5 - 10.
  FlipChildren(&form, true);
  EXPECT_EQ(left->Align(), alRight);
  EXPECT_EQ(left->Left(), 300);
  EXPECT_EQ(free->Left(), 200);
  EXPECT_EQ(inner->Left(), free->ClientWidth() - 15);
}
