// The tree view over SysTreeView32: each node is inserted with itself as the item's parameter.
#include "ui/treeview.h"

#include <commctrl.h>

#include <cstring>
#include <functional>

#include "ui/imagelist.h"

namespace {

// Visits a node before its children, recursing once per level, so the stack depth equals the tree
// depth.
void Walk(TTreeNode* node, const std::function<void(TTreeNode*)>& f) {
  f(node);
  for (int i = 0; i < node->Count(); ++i) Walk(node->Item(i), f);
}

// Visits each root's subtree in root order.
void ForEachNode(const std::vector<std::unique_ptr<TTreeNode>>& roots,
                 const std::function<void(TTreeNode*)>& f) {
  for (const auto& node : roots) Walk(node.get(), f);
}

}  // namespace

void TTreeNode::SetText(const String& value) {
  FText = value;
  // The text is kept in the node even without a window item, so Insert shows it later.
  UpdateItem(TVIF_TEXT);
}

void TTreeNode::SetImageIndex(int value) {
  FImageIndex = value;
  UpdateItem(TVIF_IMAGE | TVIF_SELECTEDIMAGE);
}

// Does nothing until the node has a window item. The mask tells the control which of the filled
// fields to apply.
void TTreeNode::UpdateItem(UINT mask) {
  if (FItem == nullptr) return;
  TVITEMW item{};
  item.mask = mask;
  item.hItem = FItem;
  // TVITEMW has a non-const text pointer. The pointer refers to FText only for the duration of the
  // synchronous SendMessageW.
  item.pszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(FText.c_str()));
  item.iImage = FImageIndex;
  item.iSelectedImage = FImageIndex;
  ::SendMessageW(FOwner->Handle(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void TTreeNode::Insert(HWND window, HTREEITEM after) {
  TVINSERTSTRUCTW insert{};
  // A parent's item must exist first. Children are inserted only after their parent has its
  // handle.
  insert.hParent = FParent != nullptr ? FParent->FItem : TVI_ROOT;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(FText.c_str()));
  // The item carries the node pointer, so NodeOf and the notifications can map window items back
  // to nodes.
  insert.item.lParam = reinterpret_cast<LPARAM>(this);
  insert.item.iImage = FImageIndex;
  insert.item.iSelectedImage = FImageIndex;
  FItem = reinterpret_cast<HTREEITEM>(
      ::SendMessageW(window, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  // Children go in after the node gets its handle, and expanding follows them, because an item
  // without children cannot be expanded.
  for (const auto& child : FChildren) child->Insert(window, TVI_LAST);
  if (FExpanded) ::SendMessageW(window, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(FItem));
}

void TTreeNode::SetExpanded(bool value, bool recurse) {
  // A childless node keeps its expanded flag unchanged. Recursion still goes down through the
  // children.
  if (!FChildren.empty()) {
    FExpanded = value;
    if (FItem != nullptr)
      ::SendMessageW(FOwner->Handle(), TVM_EXPAND, value ? TVE_EXPAND : TVE_COLLAPSE,
                     reinterpret_cast<LPARAM>(FItem));
  }
  if (recurse)
    for (const auto& child : FChildren) child->SetExpanded(value, true);
}

void TTreeNode::Expand(bool recurse) { SetExpanded(true, recurse); }

void TTreeNode::Collapse(bool recurse) { SetExpanded(false, recurse); }

TRect TTreeNode::DisplayRect(bool textOnly) const {
  if (FItem == nullptr) return {};
  RECT r{};
  // The item goes in where the rectangle comes back.
  std::memcpy(&r, &FItem, sizeof FItem);
  // wParam true asks for the text's rectangle only. A zero result means the item is not visible,
  // for example under a collapsed parent, and gives an empty rectangle.
  if (::SendMessageW(FOwner->Handle(), TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r)) == 0)
    return {};
  return {r.left, r.top, r.right, r.bottom};
}

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner) {
  FWidth = 121;
  FHeight = 97;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  // ParentColor is off, so the brush must match the control's own window colour.
  FBrush->SetColor(FColor);
}

TTreeView::~TTreeView() = default;

void TTreeView::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, WC_TREEVIEWW);
  // These styles are read only when the window is created, which is why the HideSelection and
  // BorderStyle setters recreate the window.
  params.Style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
  if (!FHideSelection) params.Style |= TVS_SHOWSELALWAYS;
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Rebuilds the window's contents from the nodes kept in memory. Selection is restored last,
// because the selected node's item exists only after insertion.
void TTreeView::CreateWindowExtras() {
  if (FImages != nullptr)
    ::SendMessageW(FHandle, TVM_SETIMAGELIST, TVSIL_NORMAL,
                   reinterpret_cast<LPARAM>(FImages->Handle()));
  for (const auto& node : FRoots) node->Insert(FHandle, TVI_LAST);
  if (FSelected != nullptr)
    ::SendMessageW(FHandle, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FSelected->FItem));
}

void TTreeView::DestroyWnd() {
  // Item handles belong to the window being destroyed. Clearing them makes UpdateItem and the
  // other window calls skip nodes until Insert gives them new handles.
  ForEachNode(FRoots, [](TTreeNode* node) { node->FItem = nullptr; });
  TWinControl::DestroyWnd();
}

TTreeNode* TTreeView::AddChild(TTreeNode* parent, const String& text) {
  auto& list = parent != nullptr ? parent->FChildren : FRoots;
  // Each node is owned by a unique_ptr, so the returned pointer stays valid when the vector grows.
  list.push_back(std::make_unique<TTreeNode>(this, parent, text));
  TTreeNode* node = list.back().get();
  // Without a window, or while the parent has no item yet, the node waits for CreateWindowExtras
  // or its parent's Insert to add it.
  if (HandleAllocated() && (parent == nullptr || parent->FItem != nullptr))
    node->Insert(FHandle, TVI_LAST);
  return node;
}

void TTreeView::Clear() {
  FSelected = nullptr;
  // Deleting TVI_ROOT removes every window item while the nodes their parameters point at still
  // exist. The nodes are freed after that.
  if (HandleAllocated()) ::SendMessageW(FHandle, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  FRoots.clear();
}

int TTreeView::NodeCount() const {
  int count = 0;
  ForEachNode(FRoots, [&](TTreeNode*) { ++count; });
  return count;
}

void TTreeView::BeginUpdate() {
  // Calls nest: with Begin, Begin, End, End, redraw is turned off at the first call and back on
  // only at the last.
  if (FUpdateCount++ == 0 && HandleAllocated()) ::SendMessageW(FHandle, WM_SETREDRAW, FALSE, 0);
}

void TTreeView::EndUpdate() {
  if (--FUpdateCount > 0 || !HandleAllocated()) return;
  ::SendMessageW(FHandle, WM_SETREDRAW, TRUE, 0);
  // Repaints whatever changed while redraw was off.
  Invalidate();
}

void TTreeView::FullExpand() {
  for (const auto& node : FRoots) node->Expand(true);
}

void TTreeView::FullCollapse() {
  for (const auto& node : FRoots) node->Collapse(true);
}

TTreeNode* TTreeView::NodeOf(HTREEITEM item) const {
  // nullptr for a null item, for no window, or when the control cannot read the item.
  if (item == nullptr || !HandleAllocated()) return nullptr;
  TVITEMW tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  if (::SendMessageW(FHandle, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)) == 0) return nullptr;
  return reinterpret_cast<TTreeNode*>(tv.lParam);
}

TTreeNode* TTreeView::TopItem() const {
  // Without a window there is no scrolling, so the first root counts as the top node.
  if (!HandleAllocated()) return FRoots.empty() ? nullptr : FRoots.front().get();
  return NodeOf(reinterpret_cast<HTREEITEM>(
      ::SendMessageW(FHandle, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)));
}

void TTreeView::SetTopItem(TTreeNode* node) {
  // A node with an item implies a live window, since DestroyWnd clears every item.
  if (node != nullptr && node->FItem != nullptr)
    ::SendMessageW(FHandle, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(node->FItem));
}

void TTreeView::SetSelected(TTreeNode* node) {
  // Stored even without a window; CreateWindowExtras applies it once the window exists.
  FSelected = node;
  if (HandleAllocated())
    ::SendMessageW(FHandle, TVM_SELECTITEM, TVGN_CARET,
                   reinterpret_cast<LPARAM>(node != nullptr ? node->FItem : nullptr));
}

void TTreeView::SetHideSelection(bool value) {
  if (FHideSelection == value) return;
  FHideSelection = value;
  RecreateWnd();
}

void TTreeView::SetBorderStyle(TBorderStyle value) {
  if (FBorderStyle == value) return;
  FBorderStyle = value;
  RecreateWnd();
}

void TTreeView::SetImages(TImageList* value) {
  // Without a window, the list is only kept, and CreateWindowExtras hands it over later.
  FImages = value;
  if (HandleAllocated())
    ::SendMessageW(FHandle, TVM_SETIMAGELIST, TVSIL_NORMAL,
                   reinterpret_cast<LPARAM>(value != nullptr ? value->Handle() : nullptr));
}

void TTreeView::WndProc(TMessage& message) {
  if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_RBUTTONDOWN)
    FPressPoint = {LParamX(message.LParam), LParamY(message.LParam)};
  TWinControl::WndProc(message);
}

void TTreeView::CNNotify(TMessage& message) {
  const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
  switch (header->code) {
    case TVN_SELCHANGEDW: {
      const auto* change = reinterpret_cast<const NMTREEVIEWW*>(message.LParam);
      // The control's selection change is mirrored into FSelected before OnChange runs.
      FSelected = reinterpret_cast<TTreeNode*>(change->itemNew.lParam);
      OnChange(this);
      break;
    }
    case TVN_ITEMEXPANDEDW: {
      const auto* change = reinterpret_cast<const NMTREEVIEWW*>(message.LParam);
      if (auto* node = reinterpret_cast<TTreeNode*>(change->itemNew.lParam))
        node->FExpanded = change->action == TVE_EXPAND;
      break;
    }
    case NM_CLICK: {
      // The control sends the click before it selects the node under the pointer: select it
      // first, so that OnClick sees the node clicked.
      TVHITTESTINFO hit{};
      hit.pt = {FPressPoint.X, FPressPoint.Y};
      const auto item = reinterpret_cast<HTREEITEM>(
          ::SendMessageW(FHandle, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
      // Only a hit on the item itself selects it. A click on the expand button, the indent or
      // empty space leaves the selection as it was, and Click still fires.
      if (item != nullptr && (hit.flags & TVHT_ONITEM) != 0) SetSelected(NodeOf(item));
      Click();
      break;
    }
    default:
      break;
  }
}
