#pragma once
// The kit's mixer for tests: on the real sound system (DiskMixer: SDL's disk device writing
// to /dev/null, the generated sound files, a given device brand) and on Android
// (AndroidMixerTest: the recording native extension). Tests step time by hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/ActionTree.h"
#include "engine/platform/Device.h"
#include "kit/KvnAudio.h"
#include "services/android/KVNEXTAudioAndroid.h"
#include "sv/manager/ResourceManager.h"

namespace testing {

class DiskMixer {
  public:
    // `bufferDelayMs` is how long the device thread sleeps per buffer: 0 never waits; more
    // keeps a short effect playing while a test looks at it (the test itself never waits).
    // `start` is false where the mixer is to be started by the test itself.
    void open(const std::string& brand, kit::AndroidAudio* android = nullptr, int bufferDelayMs = 0,
              bool start = true) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIODELAY", std::to_string(bufferDelayMs).c_str(), 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        engine::actionTree().clear();
        engine::injectDeviceFacts(engine::DeviceFacts{1024, 768, brand, ""});
        sv::ResourceManager::setRoot(LINES_RES_DIR);
        kit::KvnAudio::reset();
        kit::KvnAudio::setAndroidAudio(android);
        auto opened = engine::Audio::open();
        ASSERT_TRUE(opened) << opened.error;
        audio = opened.value;
        if (start) kit::KvnAudio::init(audio.get());
    }
    void close() {
        kit::KvnAudio::reset();
        engine::actionTree().clear();
        audio.reset();
        engine::injectDeviceFacts(std::nullopt);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    // Frames as the run loop makes them: actions, then the volume ramps.
    void stepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::actionTree().step();
            audio->step(1.0 / 60.0);
        }
    }

    std::shared_ptr<engine::Audio> audio;
};

// The mixer on an Android device, started on the recording native extension.
class AndroidMixerTest : public Test {
  protected:
    void SetUp() override {
        engine::injectDeviceFacts(engine::DeviceFacts{1280, 800, "Android", ""});
        kit::KvnAudio::reset();
        kit::KvnAudio::setAndroidAudio(&android);
        kit::KvnAudio::init();
    }
    void TearDown() override {
        kit::KvnAudio::reset();
        engine::injectDeviceFacts(std::nullopt);
    }
    using Calls = std::vector<std::string>;
    services::KVNEXTAudioAndroid android;
};

}  // namespace testing
