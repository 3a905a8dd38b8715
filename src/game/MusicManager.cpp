#include "game/MusicManager.h"

#include "game/GameGlobals.h"
#include "kit/KVN.h"

namespace game {
namespace {

constexpr int TRACK_COUNT = 5;
constexpr double GAP_SECONDS = 10;

GameAudioPort& audio() { return portOr(globals().gameAudio); }

}  // namespace

MusicManager& musicManager() {
  static MusicManager manager;
  return manager;
}

MusicManager::~MusicManager() { cancelTimer(); }

double MusicManager::trackLength(int track) {
  switch (track) {
    case 1: return 85;
    case 2: return 62;
    case 3: return 60;
    case 4: return 190;
    case 5: return 145;
    default: return 0;
  }
}

kit::SoundRequest MusicManager::trackRequest(int track) {
  kit::SoundRequest request;
  request.soundFile = "track" + std::to_string(track);
  request.soundExt = std::string(kit::KVN::getMusicFormat());
  request.channelType = kit::CHANNEL_MUSIC;
  return request;
}

void MusicManager::init() {
  // A new game screen starts a new playlist: nothing of the last screen's goes on.
  cancelTimer();
  trackNumber_ = std::uniform_int_distribution<int>(0, TRACK_COUNT - 1)(random_);
}

void MusicManager::playTracks() {
  const int track = trackNumber_.value_or(0) % TRACK_COUNT + 1;
  trackNumber_ = track;
  cancelTimer();
  // Never two tracks at once, when the playlist is started again over a playing track.
  stopPlayingTrack();
  audio().playMusic(trackRequest(track));
  playingTrack_ = track;
  // The manager lives for the whole run, and reaches the sound catalogue only when a timer fires.
  playTimer_ = kit::KVNTimer::startTimer(trackLength(track), [this] { trackEnded(); });
}

void MusicManager::trackEnded() {
  cancelTimer();
  stopPlayingTrack();
  playTimer_ = kit::KVNTimer::startTimer(GAP_SECONDS, [this] { playTracks(); });
}

void MusicManager::stop() {
  if (!trackNumber_) return;
  cancelTimer();
  stopPlayingTrack();
}

void MusicManager::stopPlayingTrack() {
  if (!playingTrack_) return;
  audio().stopMusic(trackRequest(*playingTrack_));
  playingTrack_.reset();
}

void MusicManager::cancelTimer() {
  kit::KVNTimer::cancelTimer(playTimer_);
  playTimer_ = nullptr;
}

}  // namespace game
