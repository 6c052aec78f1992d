#pragma once
// Sound on SDL's audio devices: each AudioSource plays its clip at its volume, and a
// looped source follows later volume changes while it sounds.
//
// The music and the effects have a device each, because they want opposite things: a
// tap must sound at once (short buffers, so the device's thread wakes often), while
// the music may start a moment late but plays all the time (long buffers, so its
// thread wakes only a few times a second). Silence costs nothing: the music's device is
// open only while a loop sounds at a volume above 0, and the effects' device from an
// effect's start until a moment after the last one has ended.
//
// The sounds are made in code, which takes some tens of milliseconds, so that is left
// until MakeSounds(), which the loop calls once the first frame is on screen.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/clock.hpp"

namespace engine::sdl {

class MixerAudio : public AudioOutput {
public:
    // Makes the sounds. Until then a looped source asked to play is remembered and starts
    // here; a short sound asked for before is not heard.
    virtual void MakeSounds() = 0;
    // Ends the loops whose sources are gone and closes the effects' device once it has
    // been quiet for a while; the main loop calls it at every wake-up.
    virtual void Settle() = 0;

    // Whether the music's and the effects' devices are open.
    virtual bool musicDeviceOpen() const = 0;
    virtual bool effectsDeviceOpen() const = 0;
    struct Sounding {
        std::string clip;
        int volume;  // 0..128
        bool operator==(const Sounding&) const = default;
    };
    // What the devices play now, music first.
    virtual std::vector<Sounding> sounding() const = 0;
};

// The game's sound output, timing the effects on `clock`; null when SDL has no audio at
// all, and the scene then keeps its silent output. A device that will not open leaves
// its sounds silent.
std::shared_ptr<MixerAudio> OpenMixerAudio(const EngineClock& clock);

}  // namespace engine::sdl
