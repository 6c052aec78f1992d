#pragma once
// Audio sources are scene components; the back-end behind `AudioOutput` makes the sound.
// Without a device the game runs with the silent output and nothing else changes.

#include <map>
#include <string>

#include "engine/object.hpp"

namespace engine {

class AudioSource;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Play(const AudioSource& source) = 0;
    virtual void Stop(const AudioSource& source) = 0;
    // The source's volume changed while it may be sounding (a looped background).
    virtual void VolumeChanged(const AudioSource& source) = 0;
};

// Makes no sound; counts what would have played, for tests.
class SilentAudio final : public AudioOutput {
public:
    void Play(const AudioSource& source) override;
    void Stop(const AudioSource&) override {}
    void VolumeChanged(const AudioSource&) override {}
    int PlayCount(const std::string& clip) const;

private:
    std::map<std::string, int> plays_;
};

class AudioSource : public Component {
public:
    // Name of a sound the back-end knows ("chime", "buy", "music", ...).
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float volume);
    void Play();
    void Stop();
    int playCount() const { return playCount_; }

    void Start() override;

private:
    float volume_ = 1;
    int playCount_ = 0;
};

}  // namespace engine
