#include "engine/sdl/mixer_audio.hpp"

#include <SDL.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform.hpp"
#include "engine/sdl/sounds.hpp"

namespace engine::sdl {
namespace {

// The sounds hold nothing above 7 kHz, so half the usual rate carries them whole in half
// the memory; SDL converts to whatever the sound card takes.
constexpr int SampleRate = 22050;
constexpr int ChannelCount = 2;
// 0.37 s: the music's thread wakes under three times a second.
constexpr int MusicBufferSamples = 8192;
// 46 ms: a tap sounds at once.
constexpr int EffectBufferSamples = 1024;
// The effects' device stays open this long after its last sound has ended, so that a
// run of taps does not open and close it between each two.
constexpr double EffectsQuietSeconds = 2;
// A browser gives a page one device, and no threads: there the music and the effects
// share the effects' short buffers, and a device closes at once (it has no thread to wait for).
#ifdef __EMSCRIPTEN__
constexpr bool OneDevice = true;
#else
constexpr bool OneDevice = false;
#endif

int DeviceVolume(const AudioSource& source) {
    return static_cast<int>(std::lround(std::clamp(source.volume(), 0.0f, 1.0f) * SDL_MIX_MAXVOLUME));
}

// Opening and closing devices, which SDL does not guard against doing both at once.
std::mutex& openingAndClosing() {
    static std::mutex held;
    return held;
}

// One SDL audio device and the voices it mixes, one per source at most. The audio
// thread reads and ends voices, so they change only under the device's lock.
class Device {
public:
    // `failed`: shared by the devices, so that once one cannot open, none tries again.
    Device(const char* purpose, int bufferSamples, bool& failed)
        : purpose_(purpose), bufferSamples_(bufferSamples), failed_(failed) {}
    ~Device() {
        Close();
        FinishClosing();
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool open() const { return id_ != 0; }

    // Plays `samples` for `owner` at `volume` (0..128), in place of what it played.
    void Start(const void* owner, const std::string& clip, std::span<const std::int16_t> samples, int volume,
               bool loop) {
        if (!Open()) return;
        Locked([&] {
            std::erase_if(voices_, [owner](const Voice& voice) { return voice.owner == owner; });
            voices_.push_back({owner, &clip, samples, 0, volume, loop});
        });
    }
    void SetVolume(const void* owner, int volume) {
        Locked([&] {
            for (Voice& voice : voices_)
                if (voice.owner == owner) voice.volume = volume;
        });
    }
    void Stop(const void* owner) {
        Locked([&] { std::erase_if(voices_, [owner](const Voice& voice) { return voice.owner == owner; }); });
    }
    bool Plays(const void* owner) const {
        bool plays = false;
        Locked([&] {
            plays = std::any_of(voices_.begin(), voices_.end(),
                                [owner](const Voice& voice) { return voice.owner == owner; });
        });
        return plays;
    }
    void AppendSounding(std::vector<MixerAudio::Sounding>& out) const {
        Locked([&] {
            for (const Voice& voice : voices_) out.push_back({*voice.clip, voice.volume});
        });
    }

    // Silent at once; the device itself closes on a thread of its own, because SDL waits
    // for the device's thread to finish its buffer, up to a third of a second for the
    // music, and a tap on the sound button must not freeze the game that long.
    void Close() {
        if (!id_) return;
        SDL_PauseAudioDevice(id_, 1);  // once this returns, Fill is not called again
        voices_.clear();
        FinishClosing();
        if constexpr (OneDevice) {
            SDL_CloseAudioDevice(id_);
            id_ = 0;
            return;
        }
        closing_ = std::thread([id = id_] {
            const std::lock_guard lock(openingAndClosing());
            SDL_CloseAudioDevice(id);
        });
        id_ = 0;
    }
    // Waits until a device closed last has gone.
    void FinishClosing() {
        if (closing_.joinable()) closing_.join();
    }

private:
    struct Voice {
        const void* owner;
        const std::string* clip;
        std::span<const std::int16_t> samples;
        std::size_t at;  // the next sample
        int volume;
        bool loop;
    };

    bool Open() {
        if (id_) return true;
        if (failed_) return false;
        const std::lock_guard lock(openingAndClosing());
        SDL_AudioSpec wanted{};
        wanted.freq = SampleRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = ChannelCount;
        wanted.samples = static_cast<Uint16>(bufferSamples_);
        wanted.callback = &Device::Fill;
        wanted.userdata = this;
        // No changes allowed: SDL converts, so the sounds are made in one format only.
        id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (!id_) {
            failed_ = true;
            const std::string reason = SDL_GetError();
            if (SDL_GetNumAudioDevices(0) <= 0)
                Log::Info("no sound device; playing silently");
            else
                Log::Info(std::string("The ") + purpose_ + " cannot play (" + reason + "); the game goes on without.");
            return false;
        }
        SDL_PauseAudioDevice(id_, 0);
        return true;
    }

    template <typename F>
    void Locked(F&& change) const {
        if (!id_) return change();
        SDL_LockAudioDevice(id_);
        change();
        SDL_UnlockAudioDevice(id_);
    }

    // On the audio thread: mixes every voice into the buffer, ending the ones that ran out.
    static void SDLCALL Fill(void* userdata, Uint8* stream, int length) {
        auto& device = *static_cast<Device*>(userdata);
        SDL_memset(stream, 0, static_cast<std::size_t>(length));
        const std::size_t wanted = static_cast<std::size_t>(length) / sizeof(std::int16_t);
        for (Voice& voice : device.voices_) {
            std::size_t done = 0;
            while (done < wanted && voice.at < voice.samples.size()) {
                const std::size_t count = std::min(wanted - done, voice.samples.size() - voice.at);
                SDL_MixAudioFormat(stream + done * sizeof(std::int16_t),
                                   reinterpret_cast<const Uint8*>(voice.samples.data() + voice.at), AUDIO_S16SYS,
                                   static_cast<Uint32>(count * sizeof(std::int16_t)), voice.volume);
                done += count;
                voice.at += count;
                if (voice.loop && voice.at == voice.samples.size()) voice.at = 0;
            }
        }
        std::erase_if(device.voices_, [](const Voice& voice) { return voice.at >= voice.samples.size(); });
    }

    const char* purpose_;
    int bufferSamples_;
    SDL_AudioDeviceID id_ = 0;
    bool& failed_;
    std::vector<Voice> voices_;
    std::thread closing_;
};

class SdlMixerAudio final : public MixerAudio {
public:
    explicit SdlMixerAudio(const EngineClock& clock) : clock_(clock) {}
    ~SdlMixerAudio() override {
        music_.Close();
        effects_.Close();
        // The devices close on their threads before the subsystem goes.
        music_.FinishClosing();
        effects_.FinishClosing();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void MakeSounds() override {
        if (made_) return;
        made_ = true;
        for (Sound& sound : SynthesizeSounds(SampleRate)) clips_[sound.name] = std::move(sound.samples);
        for (Loop& loop : loops_) StartLoop(loop);
    }

    void Settle() override {
        PruneLoops();
        if (effects_.open() && clock_.Now() >= effectsQuietAt_ && !(OneDevice && MusicAudible())) effects_.Close();
    }

    bool musicDeviceOpen() const override { return music_.open(); }
    bool effectsDeviceOpen() const override { return effects_.open(); }
    std::vector<Sounding> sounding() const override {
        std::vector<Sounding> out;
        music_.AppendSounding(out);
        effects_.AppendSounding(out);
        return out;
    }

    // A source plays one clip at a time: playing again or stopping ends what it plays.
    void Play(const AudioSource& source) override {
        Forget(source);
        if (made_ && !clips_.contains(source.clip)) {
            if (unknown_.insert(source.clip).second) Log::Warning("No sound named \"" + source.clip + "\"");
            PruneLoops();
            return;
        }
        if (source.loop) {
            // Kept while silent, to sound once it is made or its volume comes up.
            loops_.push_back({&source, &source});
            StartLoop(loops_.back());
            PruneLoops();
            return;
        }
        PruneLoops();
        if (!made_ || source.volume() <= 0) return;
        const auto clip = clips_.find(source.clip);
        const double seconds = static_cast<double>(clip->second.size()) / (ChannelCount * SampleRate);
        effectsQuietAt_ = std::max(effectsQuietAt_, clock_.Now() + seconds + EffectsQuietSeconds);
        effects_.Start(&source, clip->first, clip->second, DeviceVolume(source), false);
    }

    void Stop(const AudioSource& source) override {
        Forget(source);
        PruneLoops();
    }

    void VolumeChanged(const AudioSource& source) override {
        effects_.SetVolume(&source, DeviceVolume(source));
        for (Loop& loop : loops_) {
            if (loop.key != &source) continue;
            if (source.volume() <= 0)
                music_.Stop(&source);
            else if (music_.Plays(&source))
                music_.SetVolume(&source, DeviceVolume(source));
            else
                StartLoop(loop);
        }
        PruneLoops();
    }

private:
    struct Loop {
        Ref<const AudioSource> source;
        const void* key;  // the source's address, which names its voice after it is gone
    };

    void Forget(const AudioSource& source) {
        std::erase_if(loops_, [&source](const Loop& loop) { return loop.key == &source; });
        effects_.Stop(&source);
        music_.Stop(&source);
    }

    // Starts the loop when it can be heard, opening the music's device for it.
    void StartLoop(const Loop& loop) {
        const AudioSource* source = loop.source.get();
        if (!made_ || !source || source->volume() <= 0) return;
        const auto clip = clips_.find(source->clip);
        if (clip != clips_.end()) music_.Start(loop.key, clip->first, clip->second, DeviceVolume(*source), true);
    }

    // A loop ends with its source; with no loop to be heard the music's device closes.
    void PruneLoops() {
        std::erase_if(loops_, [this](const Loop& loop) {
            if (loop.source) return false;
            music_.Stop(loop.key);
            return true;
        });
        if (!MusicAudible() && !(OneDevice && clock_.Now() < effectsQuietAt_)) music_.Close();
    }
    bool MusicAudible() const {
        return std::any_of(loops_.begin(), loops_.end(), [](const Loop& loop) { return loop.source->volume() > 0; });
    }

    const EngineClock& clock_;
    bool made_ = false;
    std::map<std::string, std::vector<std::int16_t>> clips_;
    std::vector<Loop> loops_;
    std::set<std::string> unknown_;
    bool failed_ = false;  // a device could not open: the game plays silently from then on
    Device music_{OneDevice ? "sound" : "music", OneDevice ? EffectBufferSamples : MusicBufferSamples, failed_};
    Device ownEffects_{"sound effects", EffectBufferSamples, failed_};
    Device& effects_ = OneDevice ? music_ : ownEffects_;
    double effectsQuietAt_ = 0;
};

// ALSA writes its own error lines to stderr (eight of them where there is no sound card)
// unless it is given a handler; the game logs what SDL reports instead. SDL loads the same
// library by name, so the handler set here is the one SDL's ALSA calls use.
#if defined(__linux__)
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

void QuietenAlsa() {
#if defined(__linux__)
    using Handler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    if (auto* setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(&IgnoreAlsaError);
#endif
}

}  // namespace

std::shared_ptr<MixerAudio> OpenMixerAudio(const EngineClock& clock) {
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No sound (") + SDL_GetError() + "): the game plays silent.");
        return nullptr;
    }
    return std::make_shared<SdlMixerAudio>(clock);
}

}  // namespace engine::sdl
