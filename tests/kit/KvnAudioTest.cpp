#include "kit/KvnAudio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/ActionTree.h"
#include "engine/platform/Device.h"
#include "services/android/KVNEXTAudioAndroid.h"
#include "support/DiskMixer.h"

namespace {

using kit::CHANNEL_MUSIC;
using kit::CHANNEL_SFX;
using kit::KvnAudio;
using kit::SoundRequest;

// Leaves channel, loop and volume at the request's defaults, which make it an effect on
// CHANNEL_SFX that plays once at full base volume.
kit::SoundRequest effect(const std::string& file) {
    SoundRequest r;
    r.soundFile = file;
    return r;
}

// Music loops, so it keeps playing until a test stops it. Without a volume the base is 1.
kit::SoundRequest music(const std::string& file, std::optional<double> volume = std::nullopt) {
    SoundRequest r;
    r.soundFile = file;
    r.channelType = CHANNEL_MUSIC;
    r.loop = true;
    r.volume = volume;
    return r;
}

// The id is the file name that was played. With fadeOut and no time, the fade lasts the default 5
// seconds.
kit::SoundRequest stop(const std::string& id, bool fadeOut = false, std::optional<double> time = std::nullopt) {
    SoundRequest r;
    r.soundId = id;
    r.fadeOut = fadeOut;
    r.time = time;
    return r;
}

// The mixer on the desktop with the real sound system, the generated sound files and the
// manual frame clock.
class KvnAudioTest : public ::testing::Test {
protected:
    // A mixer is opened and closed around each test, so nodes and switches of one test should not
    // reach the next.
    void SetUp() override { mixer.open("Desktop"); }
    void TearDown() override { mixer.close(); }
    void stepFrames(int frames) { mixer.stepFrames(frames); }

    testing::DiskMixer mixer;
    // Refers to the mixer's own pointer, so it shows whatever open() puts there. It must be
    // declared after mixer, since members are initialised in order of declaration.
    std::shared_ptr<engine::Audio>& audio = mixer.audio;
};

// Runs through the four combinations of the two switches; a kind that is off returns null from
// play and adds no node.
TEST_F(KvnAudioTest, SwitchesDecideLaterPlaysOnly) {
    struct Case {
        bool sfx, music;
        bool effectPlays, musicPlays;
    };
    const Case cases[] = {
        {true, true, true, true},
        {false, true, false, true},
        {true, false, true, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sfx " << c.sfx << " music " << c.music);
        KvnAudio::enableSFX(c.sfx);
        KvnAudio::enableMusic(c.music);
        EXPECT_EQ(KvnAudio::isSFXConfigured(), c.sfx);
        EXPECT_EQ(KvnAudio::isMusicConfigured(), c.music);
        // Looped effects of earlier cases stay in the list, so the count is compared with its
        // value at the start of the case. The second case starts at 1, left from the first, and
        // ends its plays at 2 because just the music is added.
        const int before = KvnAudio::nodeCount();
        SoundRequest looped = effect("zap.wav");
        looped.loop = true;
        EXPECT_EQ(KvnAudio::play(looped) != nullptr, c.effectPlays);
        EXPECT_EQ(KvnAudio::play(music("menu.mp3")) != nullptr, c.musicPlays);
        EXPECT_EQ(KvnAudio::nodeCount(), before + int(c.effectPlays) + int(c.musicPlays));
        // One track sounds at a time: the next case's would stop this one.
        KvnAudio::deleteSound("menu.mp3");
    }
    // Switching off leaves what plays playing.
    KvnAudio::enableSFX(true);
    SoundRequest looped = effect("hit-button.wav");
    looped.loop = true;
    auto playing = KvnAudio::play(looped);
    ASSERT_NE(playing, nullptr);
    KvnAudio::enableSFX(false);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_NE(KvnAudio::getSoundNode("hit-button.wav"), nullptr);
}

// The request's volume is capped at 1 first and multiplied by the master afterwards. An effect at
// 2.0 under a master of 0.5 sounds at 1 * 0.5 = 0.5, and music at 0.5 under 0.8 sounds at 0.4. The
// node keeps the capped base without the master.
TEST_F(KvnAudioTest, VolumeIsTheRequestsCappedAtOneTimesTheMasterOfItsKind) {
    struct Case {
        int channel;
        std::optional<double> volume;
        double base, effective;
    };
    KvnAudio::setMasterSoundVolume(0.5);
    KvnAudio::setMasterMusicVolume(0.8);
    const Case cases[] = {
        {CHANNEL_SFX, std::nullopt, 1, 0.5},
        {CHANNEL_SFX, 2.0, 1, 0.5},
        {CHANNEL_SFX, 0.5, 0.5, 0.25},
        {CHANNEL_MUSIC, std::nullopt, 1, 0.8},
        {CHANNEL_MUSIC, 2.0, 1, 0.8},
        {CHANNEL_MUSIC, 0.5, 0.5, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " volume " << c.volume.value_or(-1));
        // Starting over drops the previous case's node. Otherwise getSoundNode would return the
        // oldest "zap.wav" and the base volume of another case would be checked.
        KvnAudio::reset();
        KvnAudio::init(audio.get());
        KvnAudio::setMasterSoundVolume(0.5);
        KvnAudio::setMasterMusicVolume(0.8);
        SoundRequest r = c.channel == CHANNEL_MUSIC ? music("menu.mp3", c.volume) : effect("zap.wav");
        // The effect helper takes no volume, so it is set here for both kinds.
        r.volume = c.volume;
        r.loop = true;
        auto sound = KvnAudio::play(r);
        ASSERT_NE(sound, nullptr);
        EXPECT_NEAR(sound->volume(), c.effective, 1e-6);
        const kit::SoundNode* node = KvnAudio::getSoundNode(r.soundFile);
        ASSERT_NE(node, nullptr);
        EXPECT_DOUBLE_EQ(node->baseVolume, c.base);
        EXPECT_EQ(node->channelType, c.channel);
        EXPECT_TRUE(sound->isLooping());
    }
}

TEST_F(KvnAudioTest, MusicMasterReachesPlayingMusicAtOnceEffectsMasterOnlyLaterEffects) {
    KvnAudio::setMasterMusicVolume(0.8);
    auto menu = KvnAudio::play(music("menu.mp3", 0.5));
    SoundRequest looped = effect("zap.wav");
    looped.loop = true;
    auto zap = KvnAudio::play(looped);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(zap, nullptr);
    EXPECT_NEAR(menu->volume(), 0.4, 1e-6);

    KvnAudio::setMasterMusicVolume(0.4);
    EXPECT_NEAR(menu->volume(), 0.2, 1e-6);
    EXPECT_NEAR(zap->volume(), 1.0, 1e-6);

    KvnAudio::setMasterSoundVolume(0.3);
    EXPECT_NEAR(zap->volume(), 1.0, 1e-6);
    EXPECT_NEAR(menu->volume(), 0.2, 1e-6);
    auto later = KvnAudio::play(looped);
    ASSERT_NE(later, nullptr);
    EXPECT_NEAR(later->volume(), 0.3, 1e-6);
    EXPECT_DOUBLE_EQ(KvnAudio::masterSoundVolume(), 0.3);
    EXPECT_DOUBLE_EQ(KvnAudio::masterMusicVolume(), 0.4);
}

// Several nodes may share an id, and lookup returns the oldest. A stop without fade removes that
// one node at once, so the second sound is the next to be found.
TEST_F(KvnAudioTest, TwoNodesOfOneIdStopTheOldestFirst) {
    // Effects, since two music tracks never sound together.
    SoundRequest looped = effect("zap.wav");
    looped.loop = true;
    auto first = KvnAudio::play(looped);
    auto second = KvnAudio::play(looped);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(KvnAudio::nodeCount(), 2);
    EXPECT_EQ(KvnAudio::getSoundNode("zap.wav")->sound, first);

    KvnAudio::stopSound(stop("zap.wav"));
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(KvnAudio::getSoundNode("zap.wav")->sound, second);

    KvnAudio::deleteSound("zap.wav");
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(KvnAudio::nodeCount(), 0);
    // Ids that nothing carries do nothing.
    KvnAudio::stopSound(stop("zap.wav", true));
    KvnAudio::deleteSound("zap.wav");
    EXPECT_EQ(KvnAudio::getSoundNode("zap.wav"), nullptr);
}

// At 60 frames a second, 1.5 seconds are 90 frames and the default is 300, or 5 seconds. The
// volume is near half midway and 0 at the end of the ramp. The node then stays for another 60
// frames: it is still there after 59 and gone after one more.
TEST_F(KvnAudioTest, FadeOutRampsOverItsTimeAndRemovesTheNodeOneSecondLater) {
    struct Case {
        std::optional<double> time;
        int rampFrames;
    };
    for (const Case& c : {Case{1.5, 90}, Case{std::nullopt, 300}}) {
        SCOPED_TRACE(c.rampFrames);
        auto menu = KvnAudio::play(music("menu.mp3"));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isStreamed());
        KvnAudio::stopSound(stop("menu.mp3", true, c.time));
        // Looping ends as soon as the fade is asked for, not when the ramp is over.
        EXPECT_FALSE(menu->isLooping());
        stepFrames(c.rampFrames / 2);
        EXPECT_NEAR(menu->volume(), 0.5, 0.02);
        stepFrames(c.rampFrames - c.rampFrames / 2);
        EXPECT_FLOAT_EQ(menu->volume(), 0);
        stepFrames(59);
        ASSERT_NE(KvnAudio::getSoundNode("menu.mp3"), nullptr);
        stepFrames(1);
        EXPECT_EQ(KvnAudio::getSoundNode("menu.mp3"), nullptr);
        EXPECT_FALSE(menu->isPlaying());
    }
}

TEST_F(KvnAudioTest, FadeOutNeverStopsANewerSoundOfTheSameId) {
    // The faded node is gone before its delete falls due (stopped, or cleaned up after it
    // ended); the music played again under the same id must survive the delete.
    auto old = KvnAudio::play(music("menu.mp3"));
    KvnAudio::stopSound(stop("menu.mp3", true, 1.5));
    stepFrames(30);
    // This stop has no fade, so it removes the fading node at once, 30 frames into its ramp. The
    // delete scheduled by the fade is still pending.
    KvnAudio::stopSound(stop("menu.mp3"));
    auto fresh = KvnAudio::play(music("menu.mp3"));
    ASSERT_NE(fresh, nullptr);
    // The old delete falls due 90 + 60 = 150 frames after the fade began, which is 120 frames from
    // here. Stepping 150 goes well past it, so a delete that went by id alone would have hit the
    // new music.
    stepFrames(150);
    EXPECT_TRUE(fresh->isPlaying());
    ASSERT_NE(KvnAudio::getSoundNode("menu.mp3"), nullptr);
    EXPECT_EQ(KvnAudio::getSoundNode("menu.mp3")->sound, fresh);

    // A newer node beside the faded one: only the faded one goes.
    KvnAudio::stopSound(stop("menu.mp3", true, 1.5));
    auto newest = KvnAudio::play(music("menu.mp3"));
    stepFrames(150);
    EXPECT_FALSE(fresh->isPlaying());
    EXPECT_TRUE(newest->isPlaying());
    EXPECT_EQ(KvnAudio::nodeCount(), 1);
}

// The delete is due 150 frames after the stop. 60 pass, the 300 while the tree is set aside do not
// count, and the last 90 after restore complete it.
TEST_F(KvnAudioTest, FadeOutDeleteFreezesWithTheEnginePause) {
    auto menu = KvnAudio::play(music("menu.mp3"));
    KvnAudio::stopSound(stop("menu.mp3", true, 1.5));
    stepFrames(60);
    engine::actionTree().setAside();
    stepFrames(300);
    EXPECT_NE(KvnAudio::getSoundNode("menu.mp3"), nullptr);
    engine::actionTree().restore();
    stepFrames(90);
    EXPECT_EQ(KvnAudio::getSoundNode("menu.mp3"), nullptr);
}

TEST_F(KvnAudioTest, NextPlayCleansUpFinishedSounds) {
    auto ended = KvnAudio::play(effect("piece-drop.wav"));
    ASSERT_NE(ended, nullptr);
    // Stops the sound itself and not through KvnAudio, so the node stays in the list until
    // something cleans up.
    ended->stop();  // as when it has played to its end
    auto menu = KvnAudio::play(music("menu.mp3"));
    EXPECT_EQ(KvnAudio::getSoundNode("piece-drop.wav"), nullptr);
    EXPECT_EQ(KvnAudio::nodeCount(), 1);
    EXPECT_NE(KvnAudio::getSoundNode("menu.mp3"), nullptr);

    KvnAudio::getSoundNode("menu.mp3")->sound->stop();
    // Does the same clean-up as a play does, without starting anything.
    KvnAudio::freeMemory();
    EXPECT_EQ(KvnAudio::nodeCount(), 0);
}

// The failure is reported by the null result alone, and the list stays as it was.
TEST_F(KvnAudioTest, MissingFilePlaysNothingAndAddsNoNode) {
    EXPECT_EQ(KvnAudio::play(effect("no-such-sound.wav")), nullptr);
    EXPECT_EQ(KvnAudio::nodeCount(), 0);
}

// Two ways to be silent: on "Linux" a sound system is handed over and still not used, and on
// "Desktop" init gets a null one. Plays must return null, and the Android calls must return
// nothing and be harmless.
TEST(KvnAudioPlatforms, LinuxAndAnUnstartedSystemStaySilent) {
    services::KVNEXTAudioAndroid android;
    for (const char* brand : {"Linux", "Desktop"}) {
        SCOPED_TRACE(brand);
        testing::DiskMixer mixer;
        mixer.open(brand, &android, 0, false);
        KvnAudio::init(std::string(brand) == "Linux" ? mixer.audio.get() : nullptr);
        EXPECT_EQ(KvnAudio::play(effect("zap.wav")), nullptr);
        EXPECT_EQ(KvnAudio::play(music("menu.mp3")), nullptr);
        EXPECT_EQ(KvnAudio::nodeCount(), 0);
        EXPECT_EQ(KvnAudio::loadSoundForAndroid("zap.ogg"), std::nullopt);
        EXPECT_EQ(KvnAudio::playSoundForAndroid(1, 0, std::nullopt), std::nullopt);
        KvnAudio::playMusicForAndroid(CHANNEL_MUSIC, "menu", true, {});
        KvnAudio::pauseAllMusicsForAndroid();
        EXPECT_EQ(kit::SOUND_DIR(), "audio");
        mixer.close();
    }
    // The recorder lives outside the loop, so this covers both brands: none of the Android calls
    // above may reach the platform.
    EXPECT_TRUE(android.calls().empty());
}

using KvnAudioAndroidTest = testing::AndroidMixerTest;

// On Android an effect is loaded once for an id and then played by that id. Its volume is again
// request times master: without a request 1 * 0.5 = 0.5, and with 0.5 it is 0.25.
TEST_F(KvnAudioAndroidTest, EffectsGoThroughTheSoundPool) {
    // Opening the mixer has already made this call, so it is checked and cleared before the test's
    // own calls are recorded.
    EXPECT_EQ(android.calls(), Calls{"init(30)"});
    EXPECT_EQ(kit::SOUND_DIR(), "lua/audio");
    android.clearCalls();
    const auto zap = KvnAudio::loadSoundForAndroid("zap.ogg");
    ASSERT_TRUE(zap.has_value());
    EXPECT_EQ(android.pooledPath(*zap), "lua/audio/zap.ogg");
    KvnAudio::setMasterSoundVolume(0.5);
    EXPECT_TRUE(KvnAudio::playSoundForAndroid(*zap, 0, std::nullopt).has_value());
    KvnAudio::playSoundForAndroid(*zap, 0, 0.5);
    KvnAudio::enableSFX(false);
    EXPECT_EQ(KvnAudio::playSoundForAndroid(*zap, 0, std::nullopt), std::nullopt);
    // Nothing is played from a file on Android.
    EXPECT_EQ(KvnAudio::play(effect("zap.ogg")), nullptr);
    // The list is compared whole, so it also proves that the play with effects switched off and
    // the play from a file sent nothing.
    EXPECT_EQ(android.calls(), (Calls{"loadSound(lua/audio/zap.ogg, true)", "playSound(1, 0, 0.5)", "playSound(1, 0, 0.25)"}));
}

// The first play finds no player and loads one with the music master for left and right. After a
// stop the player still exists, so the second play starts it by name instead of loading it again.
TEST_F(KvnAudioAndroidTest, MusicPlayersAreMadeOnceAndStartedAgainByName) {
    const std::string menu = "android.resource://org.example/raw/menu";
    KvnAudio::setMasterMusicVolume(0.6);
    android.clearCalls();
    KvnAudio::playMusicForAndroid(CHANNEL_MUSIC, menu, true, {});
    KvnAudio::stopMusicForAndroid(CHANNEL_MUSIC, menu, {});
    KvnAudio::playMusicForAndroid(CHANNEL_MUSIC, menu, true, {});
    EXPECT_EQ(android.calls(), (Calls{"isMusicPlayerExist(" + menu + ")", "loadMusic(0, " + menu + ", true, 0.6, 0.6)",
                                      "stopMusic(" + menu + ")", "isMusicPlayerExist(" + menu + ")",
                                      "playMusic(" + menu + ")"}));
    ASSERT_NE(android.player(menu), nullptr);
    EXPECT_TRUE(android.player(menu)->playing);

    android.clearCalls();
    KvnAudio::setMasterMusicVolume(0.2);
    KvnAudio::pauseAllMusicsForAndroid();
    EXPECT_FALSE(android.player(menu)->playing);
    // While music is off, neither resume nor play is passed on, and the paused player stays
    // silent. That is why the expected list at the end holds a single resumeAllMusics(), sent
    // after music is back on.
    KvnAudio::enableMusic(false);
    KvnAudio::resumeAllMusicsForAndroid();
    KvnAudio::playMusicForAndroid(CHANNEL_MUSIC, menu, true, {});
    EXPECT_FALSE(android.player(menu)->playing);
    KvnAudio::enableMusic(true);
    KvnAudio::resumeAllMusicsForAndroid();
    EXPECT_TRUE(android.player(menu)->playing);
    EXPECT_DOUBLE_EQ(android.player(menu)->left, 0.2);
    EXPECT_EQ(android.calls(), (Calls{"updateMusicVolume(0, 0.2, 0.2)", "pauseAllMusics()", "resumeAllMusics()"}));
}

}  // namespace

// Effects are decoded into memory, while music is streamed and holds no decoded bytes. Playing
// music again takes the stream over even for the same file: the older track stops and loses its
// node, which leaves two nodes, the effect and the newer track.
TEST_F(KvnAudioTest, MusicIsStreamedAndOneTrackSoundsAtATime) {
    SoundRequest looped = effect("zap.wav");
    looped.loop = true;
    auto zap = KvnAudio::play(looped);
    auto menu = KvnAudio::play(music("menu.mp3"));
    ASSERT_NE(zap, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(zap->isStreamed());
    EXPECT_GT(zap->decodedBytes(), 0u);
    EXPECT_TRUE(menu->isStreamed());
    EXPECT_EQ(menu->decodedBytes(), 0u);
    EXPECT_TRUE(menu->isPlaying());

    // A second track takes the stream over; the older one stops and its node goes.
    auto next = KvnAudio::play(music("menu.mp3"));
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(menu->isPlaying());
    EXPECT_TRUE(next->isPlaying());
    EXPECT_TRUE(zap->isPlaying());
    EXPECT_EQ(KvnAudio::nodeCount(), 2);
    EXPECT_EQ(KvnAudio::getSoundNode("menu.mp3")->sound, next);

    // Stopping the older track again leaves the stream to the newer one.
    menu->stop();
    EXPECT_TRUE(next->isPlaying());
    // The newer track must still be in control of the stream, so pausing and playing it again has
    // to work after that stop.
    next->pause();
    EXPECT_FALSE(next->isPlaying());
    next->play();
    EXPECT_TRUE(next->isPlaying());
}
