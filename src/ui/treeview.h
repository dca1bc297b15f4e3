// TTreeView over the system's tree control: nodes with a text, an image index, a state index
// and children, kept by the control and mirrored into its window, so that they survive the
// window's recreation; expanding and collapsing, the top and the selected node, and OnClick.
#pragma once

#include <memory>
#include <vector>

#include "ui/wincontrol.h"

class TImageList;
class TTreeView;

class TTreeNode {
 public:
  TTreeNode(TTreeView* owner, TTreeNode* parent, const String& text)
      : FOwner(owner), FParent(parent), FText(text) {}

  const String& Text() const { return FText; }
  void SetText(const String& value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  // A number the node carries; the tree shows no state image for it.
  int StateIndex() const { return FStateIndex; }
  void SetStateIndex(int value) { FStateIndex = value; }
  TTreeNode* Parent() const { return FParent; }
  int Count() const { return static_cast<int>(FChildren.size()); }
  TTreeNode* Item(int index) const { return FChildren[static_cast<size_t>(index)].get(); }
  bool Expanded() const { return FExpanded; }
  void Expand(bool recurse);
  void Collapse(bool recurse);
  HTREEITEM ItemId() const { return FItem; }
  // The node's rectangle in the tree's client area (the text only with textOnly); empty while
  // the node is not on view.
  TRect DisplayRect(bool textOnly) const;

 private:
  void Insert(HWND window, HTREEITEM after);
  void SetExpanded(bool value, bool recurse);
  void UpdateItem(UINT mask);

  TTreeView* FOwner;
  TTreeNode* FParent;
  String FText;
  int FImageIndex = -1;
  int FStateIndex = -1;
  bool FExpanded = false;
  HTREEITEM FItem = nullptr;
  std::vector<std::unique_ptr<TTreeNode>> FChildren;

  friend class TTreeView;
};

class TTreeView : public TWinControl {
  VELMORA_CLASS(TTreeView, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CN_NOTIFY, CNNotify))

 public:
  explicit TTreeView(TComponent* owner);
  ~TTreeView() override;

  // Adds a node at the end of the root level (parent nullptr) or of parent's children.
  TTreeNode* AddChild(TTreeNode* parent, const String& text);
  void Clear();
  int RootCount() const { return static_cast<int>(FRoots.size()); }
  TTreeNode* Root(int index) const { return FRoots[static_cast<size_t>(index)].get(); }
  // Every node, depth first.
  int NodeCount() const;
  // While updating, the window does not redraw.
  void BeginUpdate();
  void EndUpdate();
  void FullExpand();
  void FullCollapse();
  TTreeNode* TopItem() const;
  void SetTopItem(TTreeNode* node);
  TTreeNode* Selected() const { return FSelected; }
  void SetSelected(TTreeNode* node);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* value);

  TNotifyEvent OnChange;

  void WndProc(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;
  void DestroyWnd() override;

 private:
  TTreeNode* NodeOf(HTREEITEM item) const;
  void CNNotify(TMessage& message);

  std::vector<std::unique_ptr<TTreeNode>> FRoots;
  TTreeNode* FSelected = nullptr;
  bool FHideSelection = true;
  TBorderStyle FBorderStyle = bsSingle;
  TImageList* FImages = nullptr;
  int FUpdateCount = 0;
  // Where the last button went down: the click's node is the one there.
  TPoint FPressPoint;

  friend class TTreeNode;
};
