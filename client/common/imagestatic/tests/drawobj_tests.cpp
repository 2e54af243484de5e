// The drawing objects' geometry (y up) and the mouse tools' shared state.
#include <gtest/gtest.h>

#include "client/common/imagestatic/drawobj.h"

namespace {

TEST(DrawObjects, HandlesHitsAndMoves) {
  CDrawRect box(RECT{0, 100, 200, 0});  // top above bottom
  EXPECT_EQ(8, box.GetHandleCount());
  struct {
    int handle;
    POINT at;
  } handles[] = {{1, {0, 100}}, {2, {100, 100}}, {4, {200, 50}}, {5, {200, 0}}, {8, {0, 50}}, {42, {0, 100}}};
  for (auto& h : handles) {
    POINT p = box.GetHandle(h.handle);
    EXPECT_EQ(h.at.x, p.x) << h.handle;
    EXPECT_EQ(h.at.y, p.y) << h.handle;
    EXPECT_EQ(h.handle == 42 ? 1 : h.handle, box.HitTest(POINT{h.at.x + 1, h.at.y - 1}, true)) << h.handle;
  }
  EXPECT_EQ(1, box.HitTest(POINT{50, 50}, false));
  EXPECT_EQ(0, box.HitTest(POINT{50, 150}, false));
  EXPECT_EQ(0, box.HitTest(POINT{50, 50}, true));  // no handle there

  box.MoveHandleTo(5, POINT{300, -20});
  EXPECT_EQ(300, box.m_position.right);
  EXPECT_EQ(-20, box.m_position.bottom);

  CDrawRect line(RECT{0, 0, 100, 50});
  line.m_shape = CDrawRect::line;
  EXPECT_EQ(2, line.GetHandleCount());
  line.MoveHandleTo(2, POINT{80, 40});  // the end corner
  EXPECT_EQ(80, line.m_position.right);
  EXPECT_EQ(40, line.m_position.bottom);
  EXPECT_EQ(0, line.m_position.left);
}

TEST(DrawObjects, RoundnessHandleKeepsThePosition) {
  CDrawRect round(RECT{0, 0, 100, 60});
  round.m_shape = CDrawRect::roundRectangle;
  EXPECT_EQ(9, round.GetHandleCount());
  round.MoveHandleTo(9, POINT{500, 500});  // beyond the bottom-right corner
  EXPECT_EQ(2, round.m_roundness.x);
  EXPECT_EQ(2, round.m_roundness.y);
  round.MoveHandleTo(9, POINT{-50, -50});  // beyond the centre
  EXPECT_EQ(100, round.m_roundness.x);
  EXPECT_EQ(60, round.m_roundness.y);
  EXPECT_EQ(100, round.m_position.right);
  EXPECT_EQ(60, round.m_position.bottom);
}

TEST(DrawObjects, IntersectionsFollowTheShape) {
  struct {
    CDrawRect::Shape shape;
    RECT with;
    bool meets;
  } cases[] = {
      {CDrawRect::rectangle, {90, 90, 120, 120}, true},
      {CDrawRect::ellipse, {90, 90, 120, 120}, false},  // only the bounding box's corner
      {CDrawRect::ellipse, {40, 40, 60, 60}, true},
      {CDrawRect::roundRectangle, {98, 98, 120, 120}, false},
      {CDrawRect::roundRectangle, {50, 95, 60, 120}, true},
      {CDrawRect::line, {45, 45, 55, 55}, true},  // on the diagonal
      {CDrawRect::line, {80, 5, 95, 20}, false},  // far from it
      {CDrawRect::rectangle, {200, 200, 300, 300}, false},
  };
  for (auto& c : cases) {
    CDrawRect shape(RECT{0, 0, 100, 100});
    shape.m_shape = c.shape;
    EXPECT_EQ(c.meets, shape.Intersects(c.with)) << c.shape << " " << c.with.left << "," << c.with.top;
  }
}

TEST(DrawTools, ARegistryAndOneSharedState) {
  EXPECT_NE(nullptr, CreateDrawObject("CDrawRect"));
  EXPECT_NE(nullptr, CreateDrawObject("CDrawObj"));
  EXPECT_EQ(nullptr, CreateDrawObject("CDrawEllipse"));
  for (int shape = 0; shape <= 4; ++shape) EXPECT_NE(nullptr, CDrawTool::FindTool(shape)) << shape;
  auto* ellipseTool = static_cast<CRectTool*>(CDrawTool::FindTool(4));
  CDrawRect object(RECT{0, 0, 10, 10});
  GetDrawToolState().currentShape = 4;
  ellipseTool->OnLButtonDown(nullptr, &object, 0, POINT{3, 4});
  EXPECT_EQ(CDrawRect::ellipse, object.m_shape);
  EXPECT_EQ(3, GetDrawToolState().selectMode);
  ellipseTool->OnLButtonUp(nullptr, &object, 0, POINT{3, 4});  // released where pressed
  EXPECT_EQ(0, GetDrawToolState().currentShape);
}

}  // namespace
