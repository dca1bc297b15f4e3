// The virtual-tree table over a test tree that publishes what the skin reads of one: colours
// skinned and given back, header events lent only while free and never taken from the tree,
// and the paint info column.
#include "skin/controls/vtreeproperties.h"

#include <gtest/gtest.h>

#include "skin/graphics/colormath.h"
#include "vtree_fixture.h"

namespace {

class TVTTestTree : public TPersistent {
  VELMORA_CLASS(TVTTestTree, TPersistent)

 public:
  TVTTestParts Parts;
  static void Published(TPublished<TVTTestTree>& p) { PublishTreeParts(p); }
};

// Handlers of the tree's own and of a skin handler, to tell them apart.
class TVTTestHandlers : public TObject {
 public:
  // Empty bodies with the two header event signatures. DrawMethod and QueryMethod bind them to
  // this object, so a test can tell whose handler a tree holds by comparing the method's Data with
  // the object's address.
  void Draw(TPersistent*, THeaderPaintInfo&, THeaderPaintElements) {}
  void Query(TPersistent*, THeaderPaintInfo&, THeaderPaintElements&) {}
  TMethod DrawMethod() { return TVTAdvancedHeaderPaintEvent(this, &TVTTestHandlers::Draw).Method(); }
  TMethod QueryMethod() { return TVTHeaderPaintQueryElementsEvent(this, &TVTTestHandlers::Query).Method(); }
};

// Seven distinct values, one per field in declaration order, so any assertion shows which skin
// colour a property received.
TacVirtualTreeSkinColors TreeTestColors() {
  return {0x000011, 0x000022, 0x000033, 0x000044, 0x000055, 0x000066, 0x000077};
}

TEST(VirtualTreeProperties, ColoursTakeTheSkinAndGetExactlyTheirOwnValuesBack) {
  TVTTestTree tree;
  const TacVirtualTreeSkinColors c = TreeTestColors();
  // Computed with the same mixing call, so the expected unfocused colours match whatever rounding
  // MixColorsByWeight uses.
  const TColor unfocused = static_cast<TColor>(MixColorsByWeight(c.Highlight, c.Edit, 127));
  const struct {
    StringView Path;
    TColor Skinned;
  } rows[] = {{u"VETColors.CompressedTextColor", c.SectionFont},
              {u"VETColors.FileTextColor", c.SectionFont},
              {u"VETColors.FolderTextColor", c.SectionFont},
              {u"Colors.FocusedSelectionBorderColor", c.Highlight},
              {u"Colors.FocusedSelectionColor", c.Highlight},
              {u"Colors.HotColor", c.EditFont},
              {u"Colors.UnfocusedSelectionBorderColor", unfocused},
              {u"Colors.UnfocusedSelectionColor", unfocused},
              {u"Colors.SelectionTextColor", c.HighlightFont}};
  // Each row gets its own value in row order, from 0x102030 for the first up to 0x102038 for the
  // ninth, so a restore that mixed rows up would show.
  TColor own = 0x102030;
  for (const auto& row : rows) SetOrdProp(&tree, row.Path, own++);
  TacVirtualTreeProperties table;
  table.Save(tree);
  // The default test tree has no paint info column, and here Apply answers false. The last test
  // shows it answering true once a column exists.
  EXPECT_FALSE(table.Apply(tree, c, TMethod{}, TMethod{}));
  // Streaming the row's index names the failing path in the message.
  for (const auto& row : rows) EXPECT_EQ(GetOrdProp(&tree, row.Path), row.Skinned) << (&row - rows);
  table.Restore(tree, nullptr);
  own = 0x102030;
  for (const auto& row : rows) EXPECT_EQ(GetOrdProp(&tree, row.Path), own++) << (&row - rows);

  // A colour object that is nil is passed over.
  tree.Parts.VETColors.reset();
  table.Save(tree);
  table.Apply(tree, c, TMethod{}, TMethod{});
  table.Restore(tree, nullptr);
  // HotColor is row 5, so the first restore left it at 0x102030 + 5. A second save, apply and
  // restore with VETColors gone must still bring that value back.
  EXPECT_EQ(tree.Parts.Colors->FHotColor, 0x102035);
}

TEST(VirtualTreeProperties, HeaderEventsAreLentOnlyWhileFreeAndTheTreesOwnStay) {
  struct TCase {
    const char* Name;
    bool OwnDraw, OwnQuery, OwnerDrawBefore;
    bool OwnerDrawWhileSkinned;
  } cases[] = {
      {"both free", false, false, false, true},
      {"own draw handler", true, false, false, false},
      {"own query handler", false, true, false, true},
      {"owner-draw header of its own", false, false, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TVTTestTree tree;
    TVTTestHandlers own, skin;
    // The tree's own handler is set before Save, so Save sees the event as already taken.
    if (c.OwnDraw) tree.Parts.OnAdvancedHeaderDraw = TVTAdvancedHeaderPaintEvent(own.DrawMethod());
    if (c.OwnQuery) tree.Parts.OnHeaderDrawQueryElements = TVTHeaderPaintQueryElementsEvent(own.QueryMethod());
    if (c.OwnerDrawBefore) tree.Parts.Header->FOptions.Include(hoOwnerDraw);
    TacVirtualTreeProperties table;
    table.Save(tree);
    table.Apply(tree, TreeTestColors(), skin.DrawMethod(), skin.QueryMethod());
    // Apply lends the skin's handler only to an empty event. An event the tree already holds keeps
    // its Data pointing at own.
    EXPECT_EQ(tree.Parts.OnAdvancedHeaderDraw.Method().Data, c.OwnDraw ? &own : &skin);
    EXPECT_EQ(tree.Parts.OnHeaderDrawQueryElements.Method().Data, c.OwnQuery ? &own : &skin);
    // hoOwnerDraw is on while skinned in every case except the one where the tree has its own draw
    // handler.
    EXPECT_EQ(tree.Parts.Header->FOptions.Contains(hoOwnerDraw), c.OwnerDrawWhileSkinned);
    EXPECT_TRUE(tree.Parts.Header->FOptions.Contains(hoVisible));
    // Restore is given the skin's object, so it clears only events bound to it and leaves the
    // tree's own handlers alone.
    table.Restore(tree, &skin);
    EXPECT_EQ(tree.Parts.OnAdvancedHeaderDraw.Method().Data, c.OwnDraw ? &own : nullptr);
    EXPECT_EQ(static_cast<bool>(tree.Parts.OnAdvancedHeaderDraw), c.OwnDraw);
    EXPECT_EQ(static_cast<bool>(tree.Parts.OnHeaderDrawQueryElements), c.OwnQuery);
    // Afterwards hoOwnerDraw is as it was before Save, including the case that had it set already.
    EXPECT_EQ(tree.Parts.Header->FOptions.Contains(hoOwnerDraw), c.OwnerDrawBefore);
  }
}

TEST(VirtualTreeProperties, APaintInfoColumnAndTheHeaderTakeTheSkinAndGetTheSystemsColoursBack) {
  const TacVirtualTreeSkinColors c = TreeTestColors();
  TVTTestTree plain;
  plain.Parts.Header->FColor = 0x0A0B0C;
  TacVirtualTreeProperties table;
  table.Save(plain);
  // Without a paint info column, Apply answers false and the header keeps its own colour.
  EXPECT_FALSE(table.Apply(plain, c, TMethod{}, TMethod{}));
  EXPECT_EQ(plain.Parts.Header->FColor, 0x0A0B0C);

  TVTTestTree tree;
  tree.Parts.PaintInfoColumn = std::make_unique<TVTTestColors>();
  // Saving again on the same table replaces the state it took from plain.
  table.Save(tree);
  EXPECT_TRUE(table.Apply(tree, c, TMethod{}, TMethod{}));
  EXPECT_EQ(tree.Parts.PaintInfoColumn->FColor, c.Global);
  EXPECT_EQ(tree.Parts.PaintInfoColumn->FStyle, 1);
  EXPECT_EQ(tree.Parts.Header->FColor, c.Edit);
  EXPECT_EQ(tree.Parts.Header->FFont->Color(), c.GlobalFont);
  // Restore does not give back the values Save saw. It sets Themed and the system colours
  // clBtnFace and clBtnText.
  table.Restore(tree, nullptr);
  EXPECT_TRUE(tree.Parts.Themed);
  EXPECT_EQ(tree.Parts.PaintInfoColumn->FColor, clBtnFace);
  EXPECT_EQ(tree.Parts.Header->FColor, clBtnFace);
  EXPECT_EQ(tree.Parts.Header->FFont->Color(), clBtnText);
}

}  // namespace
