/*
 * Passes play, stop and volume requests from audio sources to the scene's output, and counts plays
 * per clip in the silent one.
 */
#include "engine/audio.hpp"

#include <algorithm>

#include "engine/scene.hpp"

namespace engine {

void SilentAudio::Play(const AudioSource& source) { ++plays_[source.clip]; }

int SilentAudio::PlayCount(const std::string& clip) const {
    // Using find instead of operator[] keeps the query from adding clips.
    const auto it = plays_.find(clip);
    return it == plays_.end() ? 0 : it->second;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    scene().audio().VolumeChanged(*this);
}

void AudioSource::Play() {
    ++playCount_;
    scene().audio().Play(*this);
}

void AudioSource::Stop() { scene().audio().Stop(*this); }

void AudioSource::Start() {
    if (playOnAwake) Play();
}

}  // namespace engine
