// Shapes and lines: arrow heads along any direction, lines made straight, what the registry's
// flags make of a new line, and the shape's difference text.
#include "report/frxShapes.h"

#include <gtest/gtest.h>

namespace {

TEST(Arrows, WingsAtTheBaseOfTheHead) {
  const struct {
    TPoint Tip, Other;
    TPoint Wing1, Wing2;
  } cases[] = {
      {Point(100, 0), Point(0, 0), Point(80, -5), Point(80, 5)},   // horizontal, to the right
      {Point(0, 0), Point(100, 0), Point(20, -5), Point(20, 5)},   // horizontal, to the left
      {Point(0, 100), Point(0, 0), Point(-5, 80), Point(5, 80)},   // vertical, downwards
      {Point(0, 0), Point(0, 100), Point(-5, 20), Point(5, 20)},   // vertical, upwards
      // 45 degrees: the base centre 20 back along the line, the wings across it.
      {Point(100, 100), Point(0, 0), Point(89, 82), Point(82, 89)},
  };
  for (const auto& c : cases) {
    const TfrxArrowWings wings = frxArrowWings(c.Tip, c.Other, 5, 20);
    EXPECT_EQ(wings.Wing1, c.Wing1) << c.Tip.X << "," << c.Tip.Y;
    EXPECT_EQ(wings.Wing2, c.Wing2) << c.Tip.X << "," << c.Tip.Y;
  }
}

TEST(Lines, StraightUnlessDiagonal) {
  TfrxLineView line(nullptr);
  line.SetBounds(0, 0, 10, 10);
  line.Straighten();
  EXPECT_EQ(line.Width(), 0);
  EXPECT_EQ(line.Frame()->Typ(), TfrxFrameTypes{ftLeft});
  line.SetBounds(0, 0, 702, 3);
  line.Straighten();
  EXPECT_EQ(line.Height(), 0);
  EXPECT_EQ(line.Frame()->Typ(), TfrxFrameTypes{ftTop});
  line.Diagonal = true;
  line.SetBounds(0, 0, 50, 60);
  line.Straighten();
  EXPECT_EQ(line.Width(), 50);
  EXPECT_EQ(line.ArrowWidth, 5);
  EXPECT_EQ(line.ArrowLength, 20);
}

TEST(Lines, RegistryFlags) {
  const struct {
    int Flags;
    bool Diagonal, End, Start;
  } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false},
               {3, true, false, true},   {4, true, true, true}};
  for (const auto& c : cases) {
    TfrxLineView line(nullptr);
    line.DesignCreate(c.Flags);
    EXPECT_EQ(line.Diagonal, c.Diagonal) << c.Flags;
    EXPECT_EQ(line.ArrowEnd, c.End) << c.Flags;
    EXPECT_EQ(line.ArrowStart, c.Start) << c.Flags;
  }
}

TEST(Shapes, DifferenceTextHoldsTheKind) {
  TfrxShapeView reference(nullptr), shape(nullptr);
  EXPECT_EQ(shape.Diff(&reference).find(u"Shape"), String::npos);
  shape.DesignCreate(2);
  EXPECT_EQ(shape.Shape, skEllipse);
  EXPECT_NE(shape.Diff(&reference).find(u" Shape=\"2\""), String::npos);
}

}  // namespace
