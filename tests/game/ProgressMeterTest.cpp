/*
 * Tests a progress meter whose fill is a clipped sprite moving towards a target width by a fixed
 * step a frame. update() takes a percentage and makes the first step itself; the action tree makes
 * the others until isMoving() turns false. The fixture shows a meter on the base fixture's layer,
 * and the tests step the frames by hand, either one by one or until the meter rests.
 */
#include "game/ProgressMeter.h"

#include <cmath>

#include "ManagerFixture.h"
#include "engine/graphics/DrawList.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Prop.h"

namespace {

using game::MeterLayout;
using game::ProgressMeter;

class ProgressMeterTest : public ManagerFixture {
 protected:
  void SetUp() override {
    // The base set-up creates the layer that the next line shows the meter on.
    ManagerFixture::SetUp();
    showOn(layer);
  }
  void showOn(const std::shared_ptr<sv::Layer>& l) {
    // The layout is read from the member on each call, so a test can change it and show the meter
    // again.
    meter.init(l, layout);
    meter.showMeter();
  }
  // Frames until the meter stops, at most `limit`.
  int runToRest(int limit = 1000) {
    int n = 0;
    // The limit ends the loop for a meter that never comes to rest.
    while (meter.isMoving() && n < limit) {
      stepFrames(1);
      ++n;
    }
    return n;
  }

  MeterLayout layout{10, 20, 14, 22};
  ProgressMeter meter;
};

TEST_F(ProgressMeterTest, NewMeterIsFullAndEmptiesOneStepAFrameByProfile) {
  struct Case {
    int width, height;
    double step;
  };
  for (const Case c : {Case{480, 320, 2}, Case{1024, 768, 4}, Case{2048, 1536, 8}}) {
    SCOPED_TRACE(c.width);
    useProfile(c.width, c.height);
    // useProfile has replaced the layer, so the meter must be shown again on the new one.
    showOn(layer);
    EXPECT_EQ(ProgressMeter::stepLength(), c.step);
    const double full = meter.maxSize();
    ASSERT_GT(full, 2 * c.step);
    EXPECT_EQ(meter.currentSize(), full);
    EXPECT_EQ(meter.meter()->getLayer(), layer);
    EXPECT_EQ(meter.bar()->getLayer(), layer);

    meter.update(0);
    EXPECT_EQ(meter.currentSize(), full - c.step);  // the first step comes with the update
    for (int frame = 1; meter.isMoving(); ++frame) {
      stepFrames(1);
      // The extra 1 is the step made by update(): at 4 a step, the first frame leaves full - 8.
      // The floor of 0 covers a last step longer than what is left.
      ASSERT_EQ(meter.currentSize(), std::fmax(full - (frame + 1) * c.step, 0)) << "frame " << frame;
    }
    EXPECT_EQ(meter.currentSize(), 0);
    EXPECT_EQ(meter.targetSize(), 0);
  }
}

TEST_F(ProgressMeterTest, FillIsClippedFromItsLeftEdgeToTheShownWidthNeverScaled) {
  const auto scaleBefore = meter.meter()->getScl();
  meter.update(50);
  runToRest();
  const double full = meter.maxSize();
  EXPECT_EQ(meter.currentSize(), std::floor(full / 2));
  const auto scissor = meter.meter()->prop().effectiveScissor();
  ASSERT_TRUE(scissor);
  // The sprite is centred on meterX, so its left edge lies half the unrounded full width away;
  // only the shown width is rounded down. A full width of 301 would start 150.5 to the left and
  // show 150.
  const double left = layout.meterX - full / 2 * kit::GLOBAL_SCALE_X;
  EXPECT_FLOAT_EQ(scissor->rect.minX(), left);
  EXPECT_FLOAT_EQ(scissor->rect.maxX(), left + std::floor(full / 2) * kit::GLOBAL_SCALE_X);
  const double half = meter.meter()->getHeight() / 2 * kit::GLOBAL_SCALE_Y;
  EXPECT_FLOAT_EQ(scissor->rect.minY(), layout.meterY - half);
  EXPECT_FLOAT_EQ(scissor->rect.maxY(), layout.meterY + half);
  EXPECT_EQ(meter.meter()->getScl().x, scaleBefore.x);
  EXPECT_FALSE(meter.bar()->prop().effectiveScissor());
}

TEST_F(ProgressMeterTest, ClipFollowsTheScaleOfTheBoardLayerInWindowPixels) {
  // The layer's world is the 1024 x 768 window in pixels, origin at the centre, y down; the
  // board layer of a 16:10 screen is scaled about that centre.
  layer->platformLayer().setViewport({0, 0, 1024, 768, 1024, -768, 0, 0});
  layer->setScl(1.14, 1.14);
  layout = {0, 0, 0, 40};
  showOn(layer);
  meter.update(50);
  runToRest();
  engine::DrawList list;
  layer->platformLayer().drawInto(list);
  ASSERT_EQ(list.batches().size(), 2u);  // the frame, then the clipped fill: one meter on the layer
  const auto& clip = list.batches().back().state.scissor;
  ASSERT_TRUE(clip);
  const double full = meter.maxSize();
  // The layer's origin is the window centre (512, 384). The offset of 40 is scaled too, so the
  // fill's middle lies at 384 + 45.6 = 429.6.
  EXPECT_NEAR(clip->x, 512 - full / 2 * 1.14, 1);
  EXPECT_NEAR(clip->w, std::floor(full / 2) * 1.14, 1);
  EXPECT_NEAR(clip->y, 384 + 40 * 1.14 - meter.meter()->getHeight() / 2 * 1.14, 1);
  EXPECT_NEAR(clip->h, meter.meter()->getHeight() * 1.14, 1);
}

TEST_F(ProgressMeterTest, ProgressAboveAHundredFillsItCompletelyAndNoFurther) {
  // A new meter is already full, so it is emptied first to give the 150 something to fill.
  meter.update(0);
  runToRest();
  meter.update(150);
  EXPECT_GT(runToRest(), 1);
  EXPECT_EQ(meter.currentSize(), meter.maxSize());
  stepFrames(5);
  EXPECT_EQ(meter.currentSize(), meter.maxSize());
}

TEST_F(ProgressMeterTest, UpdateDuringAnAnimationTurnsItAroundAtOnce) {
  meter.update(0);
  runToRest();
  meter.update(80);
  // The fill is stopped more than three steps above the half, so that the two downward steps
  // checked below are whole ones, not cut short by the target.
  const double half = std::floor(meter.maxSize() / 2);
  while (meter.currentSize() <= half + 3 * ProgressMeter::stepLength()) stepFrames(1);
  ASSERT_TRUE(meter.isMoving());
  const double shown = meter.currentSize();
  meter.update(50);
  EXPECT_EQ(meter.currentSize(), shown - ProgressMeter::stepLength());
  stepFrames(1);
  EXPECT_EQ(meter.currentSize(), shown - 2 * ProgressMeter::stepLength());
  runToRest();
  EXPECT_EQ(meter.currentSize(), half);
}

TEST_F(ProgressMeterTest, NextGameScreenShowsAFullMeterOfItsOwnWhileTheOldOneStopped) {
  meter.update(0);
  // Three frames and the step of update() make the four steps subtracted at the end of this part.
  stepFrames(3);
  ASSERT_TRUE(meter.isMoving());
  const auto oldFill = meter.meter();
  const double oldShown = meter.currentSize();

  auto next = sv::Layer::create();
  showOn(next);
  EXPECT_FALSE(meter.isMoving());
  EXPECT_NE(meter.meter(), oldFill);
  EXPECT_EQ(meter.meter()->getLayer(), next);
  EXPECT_EQ(meter.currentSize(), meter.maxSize());
  // A timer left over from the old screen would shrink the new meter during these frames.
  stepFrames(5);
  EXPECT_EQ(meter.currentSize(), meter.maxSize());
  EXPECT_EQ(oldShown, meter.maxSize() - 4 * ProgressMeter::stepLength());

  const auto fill = meter.meter();
  meter.showMeter();  // the layer has one already
  EXPECT_EQ(meter.meter(), fill);
}

TEST_F(ProgressMeterTest, MeterThatGoesWhileMovingLeavesNoTimerBehind) {
  {
    // The block ends while the meter is moving, so its destruction has to cancel the step still
    // due on the action tree.
    ProgressMeter local;
    local.init(layer, layout);
    local.showMeter();
    local.update(0);
    ASSERT_TRUE(local.isMoving());
  }
  stepFrames(10);  // a step reaching the freed meter is caught by the sanitizer
  SUCCEED();
}

}  // namespace
