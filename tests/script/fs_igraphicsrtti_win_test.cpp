// The graphics module from scripts: colour and style constants, bitmaps drawn pixel by pixel,
// graphics made by the class the script names, pictures loaded from files, and the rectangle
// StretchDraw hands the graphic.
#include "script/fs_igraphicsrtti.h"

#include <gtest/gtest.h>

#include "base/scratch_dir.h"
#include "script/module_script.h"
#include "ui/bitmap.h"

namespace {

struct GraphicsModule : ScriptModuleTest {};

// Records the rectangle it is drawn into.
class TRecordingGraphic : public TGraphic {
 public:
  // Reports itself as non-empty and 1 x 1, and ignores sizing and streaming; Draw stores the
  // rectangle it receives in Drawn.
  bool Empty() const override { return false; }
  int Width() const override { return 1; }
  void SetWidth(int) override {}
  int Height() const override { return 1; }
  void SetHeight(int) override {}
  void LoadFromStream(TStream&) override {}
  void SaveToStream(TStream&) override {}
  void Draw(TCanvas&, const TRect& rect) override { Drawn = rect; }
  TRect Drawn;
};

TEST_F(GraphicsModule, ColoursAndStylesAreConstants) {
  // Colours print as signed integers; system colours such as clBtnFace and cl3DLight come out
  // negative.
  EXPECT_EQ(Run(u"begin Show(clRed); Show(clBtnFace); Show(clNone); Show(clDefault); "
                u"Show(clMedGray); Show(cl3DLight); Show(fsItalic); Show(psInsideFrame); "
                u"Show(pmNotXor); Show(bsDiagCross); Show(fpFixed) end."),
            u"255|-16777201|536870911|536870912|10789024|-16777194|2|6|15|7|2");
}

TEST_F(GraphicsModule, BitmapsAndPicturesFromScripts) {
  TScratchDir dir;
  TBitmap fixture;
  // A 7 x 5 bitmap saved in the scratch directory. Its path goes to the script as Fixture, and the
  // picture loaded from it shows 7 and 5.
  fixture.SetSize(7, 5);
  fixture.SaveToFile(dir / u"seven.bmp");
  script.AddVariable(u"Fixture", u"String", dir / u"seven.bmp");
  // The pixel set to clRed reads back 255, while its neighbour at (3, 2) reads 16777215. g is
  // declared TGraphic, but ClassName reports the TBitmap that was created.
  EXPECT_EQ(Run(u"var b: TBitmap; g: TGraphic; p: TPicture; begin "
                u"b := TBitmap.Create; b.Width := 10; b.Height := 10; "
                u"b.Canvas.Pixels[2, 3] := clRed; Show(b.Canvas.Pixels[2, 3]); "
                u"Show(b.Canvas.Pixels[3, 2]); b.Canvas.MoveTo(0, 0); b.Canvas.LineTo(9, 9); "
                u"Show(b.Canvas.TextWidth('') = 0); b.Free; "
                u"g := TBitmap.Create; Show(g.ClassName); g.Width := 4; Show(g.Width); g.Free; "
                u"p := TPicture.Create; p.LoadFromFile(Fixture); Show(p.Width); Show(p.Height); "
                u"p.Free end."),
            u"255|16777215|True|TBitmap|4|7|5");
}

TEST_F(GraphicsModule, MetafileCanvasesRecordIntoTheirMetafile) {
  TScratchDir dir;
  script.AddVariable(u"Target", u"String", dir / u"drawn.emf");
  // The canvas is freed before the metafile is saved. The check is only that the reloaded metafile
  // has a positive width.
  EXPECT_EQ(Run(u"var m: TMetafile; c: TMetafileCanvas; g: TGraphic; begin "
                u"m := TMetafile.Create; m.Width := 40; m.Height := 30; "
                u"c := TMetafileCanvas.Create(m, 0); c.Rectangle(0, 0, 20, 20); c.Free; "
                u"m.SaveToFile(Target); g := TMetafile.Create; g.LoadFromFile(Target); "
                u"Show(g.Width > 0); m.Free; g.Free end."),
            u"True");
}

TEST_F(GraphicsModule, StretchDrawPassesTheRectangleAsWritten) {
  TBitmap target;
  target.SetSize(20, 20);
  TRecordingGraphic graphic;
  script.AddObject(u"Target", target.Canvas());
  script.AddObject(u"Graphic", &graphic);
  // The four numbers become the rectangle in the order given: left 15, top 2, right 5, bottom 12,
  // even though right is less than left.
  EXPECT_EQ(Run(u"begin Target.StretchDraw(15, 2, 5, 12, Graphic) end."), u"");
  EXPECT_EQ(graphic.Drawn, (TRect{15, 2, 5, 12}));
}

}  // namespace
