#pragma once

namespace engine {

// Frames shown per second of real time, over the last second or so; 0 until a second has
// passed. The run loop reports every frame it shows.
class FrameRate {
  public:
    void frameShown(double realSeconds);
    double fps() const { return fps_; }
    void reset() { *this = FrameRate(); }

  private:
    double fps_ = 0;
    double seconds_ = 0;
    int frames_ = 0;
};

FrameRate& frameRate();

}  // namespace engine
