#pragma once

#include <memory>

namespace sv {

// The game's sound catalogue as buttons reach it: every click plays its button sound.
class ButtonSound {
  public:
    virtual ~ButtonSound() = default;
    virtual void playButtonSound() = 0;
};

// The catalogue that buttons play through (the game's gameAudio); none plays nothing.
void setGameAudio(std::shared_ptr<ButtonSound> catalogue);
const std::shared_ptr<ButtonSound>& gameAudio();

}  // namespace sv
