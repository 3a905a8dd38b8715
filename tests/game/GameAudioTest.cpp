/*
 * Plays the effects and music of GameAudio and checks what arrives at the sound layer below. On
 * the desktop and iOS brands a sound becomes a node of KvnAudio, looked up by file name and
 * extension. On Android effects are loaded into a pool once and played by id, and music goes by
 * resource path, so there the recorded calls of the Android service are compared as text. One
 * table of effects serves both platforms. KvnAudio is shared by all the tests, which is why the
 * fixtures set the mixer up before each one.
 */
#include "game/GameAudio.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/ActionTree.h"
#include "engine/platform/Device.h"
#include "game/GameGlobals.h"
#include "services/android/KVNEXTAudioAndroid.h"
#include "support/DiskMixer.h"

namespace {

using game::GameAudio;
using kit::KvnAudio;

// Couples a play method with the base name of the sound it must use. The tests add the extension,
// .wav or .ogg. Two methods may share a sound, as level start and level up do, so a base name does
// not identify a row and the operation name is used in traces.
struct Effect {
    const char* operation;
    void (GameAudio::*play)();
    const char* baseName;
};

const Effect kEffects[] = {
    {"playButtonSound", &GameAudio::playButtonSound, "hit-button"},
    {"playLevelStartSound", &GameAudio::playLevelStartSound, "level-start"},
    {"playLevelUpSound", &GameAudio::playLevelUpSound, "level-start"},
    {"playSelectPieceSound", &GameAudio::playSelectPieceSound, "select-piece"},
    {"playWrongMovingSound", &GameAudio::playWrongMovingSound, "wrong-move"},
    {"playSingleBlockDropSound", &GameAudio::playSingleBlockDropSound, "piece-drop"},
    {"playEffectSound", &GameAudio::playEffectSound, "piece-destroy"},
    {"playSpecialPieceAppearSound", &GameAudio::playSpecialPieceAppearSound, "special-piece-appear"},
    {"playSpiecalPieceScore", &GameAudio::playSpiecalPieceScore, "zap"},
    {"playSpiecalPieceExplosion", &GameAudio::playSpiecalPieceExplosion, "match3-bomb-explode"},
};

// The same request serves for playing and for stopping. Both must give the same file and
// extension, because together they name the node, as in menu.mp3.
kit::SoundRequest menuMusic(const std::string& ext) {
    kit::SoundRequest r;
    r.soundFile = "menu";
    r.soundExt = ext;
    r.loop = true;
    r.channelType = kit::CHANNEL_MUSIC;
    return r;
}

// The catalogue on the real mixer of iOS and the desktop. The disk device takes its time
// over each buffer, so an effect is still playing when the test looks at its node; the test
// itself never waits.
class GameAudioDesktopTest : public ::testing::TestWithParam<const char*> {
protected:
    // The Android service is handed over on these brands too, so that the tests can show that it
    // receives no call.
    void SetUp() override { mixer.open(GetParam(), &android, 100); }
    void TearDown() override { mixer.close(); }

    services::KVNEXTAudioAndroid android;
    testing::DiskMixer mixer;
    // A reference and not a copy, so it follows whatever pointer open puts into the mixer. The
    // mixer must be declared before it, as members are initialised in order of declaration.
    std::shared_ptr<engine::Audio>& audio = mixer.audio;
    GameAudio catalogue{"org.example.lines"};
};

TEST_P(GameAudioDesktopTest, EveryEffectIsPlayedFromItsWavFileOnceOnTheEffectsChannel) {
    for (const Effect& e : kEffects) {
        SCOPED_TRACE(e.operation);
        // Starting afresh for each effect is what makes the count of 1 below meaningful: the
        // previous effect may still be playing and would be counted as well.
        KvnAudio::reset();
        KvnAudio::init(audio.get());
        (catalogue.*e.play)();
        EXPECT_EQ(KvnAudio::nodeCount(), 1);
        const kit::SoundNode* node = KvnAudio::getSoundNode(std::string(e.baseName) + ".wav");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->channelType, kit::CHANNEL_SFX);
        EXPECT_DOUBLE_EQ(node->baseVolume, 1);
        EXPECT_FALSE(node->sound->isLooping());
    }
    // The pool is Android's alone.
    catalogue.loadSoundForAndroids();
    // The ids stay empty here, so on these brands loading the pool has no effect and may be called
    // without asking for the platform first.
    EXPECT_FALSE(catalogue.hitButton.has_value());
    EXPECT_TRUE(android.calls().empty());
}

TEST_P(GameAudioDesktopTest, EffectsSwitchedOffPlayNothingWhileMusicGoesOn) {
    KvnAudio::enableSFX(false);
    for (const Effect& e : kEffects) (catalogue.*e.play)();
    EXPECT_EQ(KvnAudio::nodeCount(), 0);
    // The switch goes by channel: this request is on the music channel and still gets its node.
    catalogue.playMusic(menuMusic(".mp3"));
    EXPECT_NE(KvnAudio::getSoundNode("menu.mp3"), nullptr);
}

TEST_P(GameAudioDesktopTest, MusicIsPlayedAndFadedByBaseNameAndExtension) {
    catalogue.playMusic(menuMusic(".mp3"));
    const kit::SoundNode* node = KvnAudio::getSoundNode("menu.mp3");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->channelType, kit::CHANNEL_MUSIC);
    EXPECT_TRUE(node->sound->isLooping());

    kit::SoundRequest stop = menuMusic(".mp3");
    stop.fadeOut = true;
    stop.time = 0.5;
    catalogue.stopMusic(stop);
    // The fade of 0.5 takes 90 steps of the action tree. The node must survive 89 of them and be
    // gone after the next, so both a fade that ends early and one that ends late are caught.
    for (int i = 0; i < 89; ++i) engine::actionTree().step();
    EXPECT_NE(KvnAudio::getSoundNode("menu.mp3"), nullptr);
    engine::actionTree().step();
    EXPECT_EQ(KvnAudio::getSoundNode("menu.mp3"), nullptr);

    catalogue.playMusic(menuMusic(".mp3"));
    // This request has no fadeOut, so the node must go at once, without a step of the action tree.
    catalogue.stopMusic(menuMusic(".mp3"));
    EXPECT_EQ(KvnAudio::nodeCount(), 0);
    EXPECT_TRUE(android.calls().empty());
}

TEST_P(GameAudioDesktopTest, InstalledCatalogueIsWhatButtonsAndTheRulesPlayThrough) {
    game::resetGlobals();
    game::installGameAudio();
    EXPECT_EQ(game::globals().gameAudio, &game::gameAudio());
    // The catalogue is compared as its ButtonSound base, since that is the type the buttons hold.
    // The check is an assertion because the next line calls through the pointer.
    ASSERT_EQ(sv::gameAudio().get(), static_cast<sv::ButtonSound*>(&game::gameAudio()));
    sv::gameAudio()->playButtonSound();
    EXPECT_NE(KvnAudio::getSoundNode("hit-button.wav"), nullptr);
    // The installed catalogue is global, so it is taken out again before the next test.
    sv::setGameAudio(nullptr);
    game::resetGlobals();
}

INSTANTIATE_TEST_SUITE_P(Brands, GameAudioDesktopTest, testing::Values("Desktop", "iOS"));

class GameAudioAndroidTest : public testing::AndroidMixerTest {
protected:
    void SetUp() override {
        AndroidMixerTest::SetUp();
        // The base set-up may call the service itself. Clearing the record here lets the tests
        // compare the whole list of calls.
        android.clearCalls();
    }
    GameAudio catalogue{"org.example.lines"};
};

TEST_F(GameAudioAndroidTest, TwelveEffectsArePooledOnceAndPlayedByTheirIds) {
    catalogue.loadSoundForAndroids();
    // Pairs each sound with the member that holds its pool id. The order is part of the test: the
    // expected loads are collected in it and compared with the calls as a whole, so a sound loaded
    // twice, left out or moved fails.
    const std::pair<const char*, std::optional<int> GameAudio::*> pool[] = {
        {"hit-button", &GameAudio::hitButton},
        {"level-start", &GameAudio::levelStart},
        {"special-piece-appear", &GameAudio::specialPieceAppear},
        {"piece-drop", &GameAudio::pieceDrop},
        {"piece-destroy", &GameAudio::pieceDestroy},
        {"zap", &GameAudio::zap},
        {"match3-bomb-explode", &GameAudio::bombExplode},
        {"select-piece", &GameAudio::selectPiece},
        {"wrong-move", &GameAudio::wrongMove},
        {"combox1", &GameAudio::combox1},
        {"combox2", &GameAudio::combox2},
        {"combox3", &GameAudio::combox3},
    };
    Calls loads;
    for (const auto& [name, field] : pool) {
        SCOPED_TRACE(name);
        const std::string path = std::string("lua/audio/") + name + ".ogg";
        loads.push_back("loadSound(" + path + ", true)");
        ASSERT_TRUE((catalogue.*field).has_value());
        EXPECT_EQ(android.pooledPath(*(catalogue.*field)), path);
    }
    EXPECT_EQ(android.calls(), loads);

    // The master volume differs from 1 so that it can be recognised as the last argument of each
    // call.
    KvnAudio::setMasterSoundVolume(0.5);
    for (const Effect& e : kEffects) {
        SCOPED_TRACE(e.operation);
        android.clearCalls();
        (catalogue.*e.play)();
        ASSERT_EQ(android.calls().size(), 1u);
        const std::string& call = android.calls().front();
        // Takes the id out of the text: for "playSound(7, 0, 0.5)" the part after the bracket is
        // read up to the comma, which gives 7. The id is then traced back to its file, so the test
        // does not depend on how ids are numbered.
        const int id = std::stoi(call.substr(call.find('(') + 1));
        EXPECT_EQ(android.pooledPath(id), std::string("lua/audio/") + e.baseName + ".ogg");
        EXPECT_EQ(call, "playSound(" + std::to_string(id) + ", 0, 0.5)");
    }
    // Pooled effects leave no nodes behind, so on this platform they cannot be found by name.
    EXPECT_EQ(KvnAudio::nodeCount(), 0);

    android.clearCalls();
    KvnAudio::enableSFX(false);
    for (const Effect& e : kEffects) (catalogue.*e.play)();
    EXPECT_TRUE(android.calls().empty());
}

TEST_F(GameAudioAndroidTest, MusicComesFromThePackagesRawResources) {
    EXPECT_EQ(catalogue.ANDROID_RES_RAW_PATH(), "android.resource://org.example.lines/raw/");
    const std::string menu = "android.resource://org.example.lines/raw/menu";
    catalogue.playMusic(menuMusic(".ogg"));
    kit::SoundRequest stop = menuMusic(".ogg");
    stop.fadeOut = true;
    catalogue.stopMusic(stop);
    catalogue.playMusic(menuMusic(".ogg"));
    // The first play finds no player and loads one. The stop keeps it, although it asks for a
    // fade, so the second play finds it and only starts it again. The resource is named without
    // its extension.
    EXPECT_EQ(android.calls(), (Calls{"isMusicPlayerExist(" + menu + ")", "loadMusic(0, " + menu + ", true, 1, 1)",
                                      "stopMusic(" + menu + ")", "isMusicPlayerExist(" + menu + ")",
                                      "playMusic(" + menu + ")"}));

    android.clearCalls();
    catalogue.setAndroidPackage("");
    EXPECT_EQ(catalogue.ANDROID_RES_RAW_PATH(), "");
    catalogue.playMusic(menuMusic(".ogg"));
    catalogue.stopMusic(menuMusic(".ogg"));
    EXPECT_TRUE(android.calls().empty());
}

}  // namespace
