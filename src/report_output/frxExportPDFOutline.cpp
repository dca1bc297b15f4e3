// The report outline as the PDF outline, and the link annotations recorded while pages were
// drawn, both written by Finish with destinations among the exported pages.
#include <cmath>

#include "report/frxPreviewBase.h"
#include "report_output/frxExportPDF.h"

// One outline entry: Number is the PDF object number it will get, Dest the zero-based page, Top
// the report-pixel offset on that page, Count its kept direct children and CountTree all its kept
// descendants.
struct TfrxPDFOutlineNode {
  int Number = 0;
  int Dest = -1;
  int Top = 0;
  int CountTree = 0;
  int Count = 0;
  String Title;
  std::vector<std::unique_ptr<TfrxPDFOutlineNode>> Children;
  TfrxPDFOutlineNode* Parent = nullptr;
};

namespace {

// Builds the children of `parent` from the outline's current level; numbers follow a pre-order
// walk starting after `k`.
void BuildLevel(TfrxCustomOutline& outline, TfrxPDFOutlineNode& parent, int& k,
                const std::vector<int>& pageList) {
  // The count is of the outline's current level, which LevelDown and LevelUp move around each
  // recursive call.
  int count = outline.Count();
  for (int i = 0; i < count; ++i) {
    String text;
    int page = 0, top = 0;
    outline.GetItem(i, text, page, top);
    // In 64 bits: a damaged file's page may be the largest integer.
    const std::int64_t number = std::int64_t{page} + 1;
    // An empty page list keeps every item; otherwise an item whose one-based page was not exported
    // is dropped together with its whole subtree, which is never visited.
    if (!pageList.empty() && std::find(pageList.begin(), pageList.end(), number) == pageList.end())
      continue;
    auto node = std::make_unique<TfrxPDFOutlineNode>();
    node->Title = text;
    node->Dest = page;
    node->Top = top;
    node->Parent = &parent;
    // The number is taken before the children are built, so numbers run in pre-order: a node, then
    // its subtree, then its next sibling.
    node->Number = ++k;
    outline.LevelDown(i);
    BuildLevel(outline, *node, k, pageList);
    outline.LevelUp();
    parent.Count++;
    parent.CountTree += node->CountTree + 1;
    parent.Children.push_back(std::move(node));
  }
}

}  // namespace

int TfrxPDFExport::WriteOutline() {
  if (FPreviewOutline == nullptr) return 0;
  TfrxPDFOutlineNode root;
  // Numbers are predicted from ObjectCount(): the root takes the next one and the nodes the ones
  // after it, which holds only if NewObject hands out the same numbers in the order of the writes
  // below.
  int k = ObjectCount() + 1;
  root.Number = k;
  FPreviewOutline->LevelRoot();
  BuildLevel(*FPreviewOutline, root, k, FExportedPageNumbers);
  // The outline is put back at its root level for any later reader.
  FPreviewOutline->LevelRoot();
  // Zero means no outline: no item was kept.
  if (root.CountTree < 1) return 0;
  TfrxPDFOutput& out = Output();
  int a = NewObject();
  out.WriteLine(ObjectHeader(a));
  out.WriteLine("<<");
  out.WriteLine("/Type /Outlines");
  out.WriteLine("/Count " + std::to_string(root.Count));
  out.WriteLine("/First " + ObjectRef(root.Children.front()->Number));
  out.WriteLine("/Last " + ObjectRef(root.Children.back()->Number));
  out.WriteLine(">>");
  out.WriteLine("endobj");

  auto writeItem = [&](auto& self, TfrxPDFOutlineNode& parent) -> void {
    for (std::size_t i = 0; i < parent.Children.size(); ++i) {
      TfrxPDFOutlineNode& node = *parent.Children[i];
      int n = NewObject();
      out.WriteLine(ObjectHeader(n));
      out.WriteLine("<<");
      out.WriteLine("/Title " + PrepareTextString(node.Title, n));
      out.WriteLine("/Parent " + ObjectRef(parent.Number));
      if (i > 0) out.WriteLine("/Prev " + ObjectRef(parent.Children[i - 1]->Number));
      if (i + 1 < parent.Children.size()) out.WriteLine("/Next " + ObjectRef(parent.Children[i + 1]->Number));
      if (!node.Children.empty()) {
        out.WriteLine("/First " + ObjectRef(node.Children.front()->Number));
        out.WriteLine("/Last " + ObjectRef(node.Children.back()->Number));
        out.WriteLine("/Count " + std::to_string(node.Count));
      }
      // Only pages that were exported get a destination; Top goes from pixels to points, measured
      // up from the page's bottom: Height 842, Top 100 gives 842 - 75 = 767.
      int index = ExportedPageIndex(node.Dest);
      if (index >= 0) {
        double y = FPages[static_cast<std::size_t>(index)].Height - node.Top * 0.75;
        out.WriteLine("/Dest [" + std::to_string(FPagesRef[static_cast<std::size_t>(index)]) +
                      " 0 R /XYZ 0 " + std::to_string(static_cast<long long>(std::nearbyint(y))) + " 0]");
      }
      out.WriteLine(">>");
      out.WriteLine("endobj");
      // Recursing right after a node's own object keeps the write order equal to the pre-order
      // numbering.
      self(self, node);
    }
  };
  writeItem(writeItem, root);
  return a;
}

void TfrxPDFExport::WriteAnnots() {
  TfrxPDFOutput& out = Output();
  for (const TfrxPDFAnnot& annot : FAnnots) {
    // The object number was reserved by AddLink while the page was drawn; only its offset is
    // recorded now.
    SetObjectOffset(annot.Number);
    out.WriteLine(ObjectHeader(annot.Number));
    out.WriteLine("<<");
    out.WriteLine("/Type /Annot");
    out.WriteLine("/Subtype /Link");
    out.WriteLine("/Rect [" + annot.Rect + "]");
    if (!annot.Hyperlink.empty()) {
      out.WriteLine("/BS << /W 0 >>");
      out.WriteLine("/A <<");
      out.WriteLine("/URI " + annot.Hyperlink);
      out.WriteLine("/Type /Action");
      out.WriteLine("/S /URI");
      out.WriteLine(">>");
    } else {
      // A link inside the document; with no exported target page it keeps no destination.
      out.WriteLine("/Border [16 16 0]");
      int index = ExportedPageIndex(annot.DestPage);
      if (index >= 0)
        out.WriteLine("/Dest [" + std::to_string(FPagesRef[static_cast<std::size_t>(index)]) +
                      " 0 R /XYZ null " + std::to_string(annot.DestY) + " null]");
    }
    out.WriteLine(">>");
    out.WriteLine("endobj");
  }
}
