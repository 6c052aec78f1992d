#include "engine/sdl/mixer_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform.hpp"
#include "engine/sdl/sounds.hpp"

namespace engine::sdl {
namespace {

constexpr int SampleRate = 44100;
constexpr int Channels = 16;
// Samples per buffer: 46 ms, short enough for a tap to sound at once and long enough
// that the audio thread wakes only some twenty times a second while the music plays.
constexpr int BufferSamples = 2048;

int MixerVolume(const AudioSource& source) {
    return static_cast<int>(std::lround(std::clamp(source.volume(), 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SdlMixerAudio final : public MixerAudio {
public:
    ~SdlMixerAudio() override {
        CloseDevice();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void MakeSounds() override {
        if (made_) return;
        made_ = true;
        sounds_ = SynthesizeSounds(SampleRate);
        for (Sound& sound : sounds_) {
            // The chunk points into the sound's own samples, which live as long as this.
            chunks_[sound.name] = Mix_Chunk{0, reinterpret_cast<Uint8*>(sound.samples.data()),
                                            static_cast<Uint32>(sound.samples.size() * sizeof(std::int16_t)),
                                            MIX_MAX_VOLUME};
        }
        for (Voice& voice : voices_) StartVoice(voice);
        CloseIfSilent();
    }

    bool deviceOpen() const override { return open_; }

    void Play(const AudioSource& source) override {
        Forget(source);
        if (made_ && !chunks_.contains(source.clip)) {
            if (unknown_.insert(source.clip).second) Log::Warning("No sound named \"" + source.clip + "\"");
            return;
        }
        // A loop is kept while silent, to sound once it is made or its volume comes up.
        if (!source.loop && (!made_ || source.volume() <= 0)) return;
        voices_.push_back({&source, source.loop, -1});
        StartVoice(voices_.back());
        CloseIfSilent();
    }

    void Stop(const AudioSource& source) override {
        Forget(source);
        CloseIfSilent();
    }

    void VolumeChanged(const AudioSource& source) override {
        Prune();
        for (Voice& voice : voices_) {
            if (voice.source.get() != &source) continue;
            if (source.volume() <= 0) {
                Silence(voice);
            } else if (voice.channel >= 0) {
                Mix_Volume(voice.channel, MixerVolume(source));
            } else {
                StartVoice(voice);
            }
        }
        Prune();
        CloseIfSilent();
    }

private:
    struct Voice {
        Ref<const AudioSource> source;
        bool loop;
        int channel;  // -1 while it does not sound
    };

    // Starts the voice when it can be heard, opening the device for it.
    void StartVoice(Voice& voice) {
        const AudioSource* source = voice.source.get();
        if (!made_ || !source || source->volume() <= 0 || voice.channel >= 0 || !OpenDevice()) return;
        const auto it = chunks_.find(source->clip);
        if (it == chunks_.end()) return;
        const int channel = Mix_GroupAvailable(-1);
        if (channel < 0) return;  // every channel busy: a tap sound more or less goes unheard
        // The volume is set before the start, so not one sample sounds too loud.
        Mix_Volume(channel, MixerVolume(*source));
        if (Mix_PlayChannel(channel, &it->second, voice.loop ? -1 : 0) < 0) return;
        for (Voice& other : voices_)
            if (other.channel == channel) other.channel = -1;
        voice.channel = channel;
    }

    static void Silence(Voice& voice) {
        if (voice.channel >= 0) Mix_HaltChannel(voice.channel);
        voice.channel = -1;
    }

    // Drops voices that have ended or whose source is gone; a loop stays while its source does.
    void Prune() {
        std::erase_if(voices_, [](Voice& voice) {
            if (voice.channel >= 0 && !Mix_Playing(voice.channel)) voice.channel = -1;
            if (voice.source && voice.loop) return false;
            if (voice.source && voice.channel >= 0) return false;
            Silence(voice);
            return true;
        });
    }

    // A source plays one clip at a time: playing again or stopping ends what it plays.
    void Forget(const AudioSource& source) {
        Prune();
        std::erase_if(voices_, [&source](Voice& voice) {
            if (voice.source.get() != &source) return false;
            Silence(voice);
            return true;
        });
    }

    bool OpenDevice() {
        if (open_) return true;
        if (failed_) return false;
        // No format changes allowed: SDL converts, so the sounds are made in one format only.
        if (Mix_OpenAudioDevice(SampleRate, AUDIO_S16SYS, 2, BufferSamples, nullptr, 0) != 0) {
            failed_ = true;
            Log::Info(std::string("No sound device (") + SDL_GetError() + "): the game plays silent.");
            return false;
        }
        Mix_AllocateChannels(Channels);
        open_ = true;
        return true;
    }

    void CloseIfSilent() {
        if (!open_ || std::any_of(voices_.begin(), voices_.end(), [](const Voice& voice) { return voice.channel >= 0; }))
            return;
        CloseDevice();
    }

    void CloseDevice() {
        if (!open_) return;
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        open_ = false;
        for (Voice& voice : voices_) voice.channel = -1;
    }

    bool made_ = false;
    bool open_ = false;
    bool failed_ = false;
    std::vector<Sound> sounds_;
    std::map<std::string, Mix_Chunk> chunks_;
    std::vector<Voice> voices_;
    std::set<std::string> unknown_;
};

}  // namespace

std::shared_ptr<MixerAudio> OpenMixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No sound (") + SDL_GetError() + "): the game plays silent.");
        return nullptr;
    }
    return std::make_shared<SdlMixerAudio>();
}

}  // namespace engine::sdl
