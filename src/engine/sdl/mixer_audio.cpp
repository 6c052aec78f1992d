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

int MixerVolume(const AudioSource& source) {
    return static_cast<int>(std::lround(std::clamp(source.volume(), 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class MixerAudio final : public AudioOutput {
public:
    MixerAudio() : sounds_(SynthesizeSounds(SampleRate)) {
        Mix_AllocateChannels(Channels);
        for (Sound& sound : sounds_) {
            // The chunk points into the sound's own samples, which live as long as this.
            Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.samples.data()),
                                                 static_cast<Uint32>(sound.samples.size() * sizeof(std::int16_t)));
            if (chunk) chunks_[sound.name] = chunk;
        }
    }

    ~MixerAudio() override {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Play(const AudioSource& source) override {
        Forget(source);
        const auto it = chunks_.find(source.clip);
        if (it == chunks_.end()) {
            if (unknown_.insert(source.clip).second) Log::Warning("No sound named \"" + source.clip + "\"");
            return;
        }
        const int channel = Mix_GroupAvailable(-1);
        if (channel < 0) return;  // every channel busy: a tap sound more or less goes unheard
        // The volume is set before the start, so not one sample sounds too loud.
        Mix_Volume(channel, MixerVolume(source));
        if (Mix_PlayChannel(channel, it->second, source.loop ? -1 : 0) < 0) return;
        std::erase_if(voices_, [channel](const Voice& voice) { return voice.channel == channel; });
        voices_.push_back({&source, channel});
    }

    void Stop(const AudioSource& source) override { Forget(source); }

    void VolumeChanged(const AudioSource& source) override {
        Prune();
        for (const Voice& voice : voices_)
            if (voice.source.get() == &source) Mix_Volume(voice.channel, MixerVolume(source));
    }

private:
    struct Voice {
        Ref<const AudioSource> source;
        int channel;
    };

    // Drops voices that have ended; a loop whose source is gone is silenced.
    void Prune() {
        std::erase_if(voices_, [](const Voice& voice) {
            if (!Mix_Playing(voice.channel)) return true;
            if (voice.source) return false;
            Mix_HaltChannel(voice.channel);
            return true;
        });
    }

    // A source plays one clip at a time: playing again or stopping ends what it plays.
    void Forget(const AudioSource& source) {
        Prune();
        std::erase_if(voices_, [&source](const Voice& voice) {
            if (voice.source.get() != &source) return false;
            Mix_HaltChannel(voice.channel);
            return true;
        });
    }

    std::vector<Sound> sounds_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<Voice> voices_;
    std::set<std::string> unknown_;
};

}  // namespace

std::shared_ptr<AudioOutput> OpenMixerAudio() {
    const auto silent = [] {
        Log::Info(std::string("No sound device (") + SDL_GetError() + "): the game plays silent.");
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent();
    // No format changes allowed: SDL converts, so the sounds are made in one format only.
    if (Mix_OpenAudioDevice(SampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent();
    }
    return std::make_shared<MixerAudio>();
}

}  // namespace engine::sdl
