#pragma once
// Sound through SDL2_mixer: each AudioSource plays its clip on a channel of its own at
// its volume, and a looped source follows later volume changes while it sounds.
//
// Silence costs nothing: the sound device (and with it SDL's audio thread) is open only
// while some source sounds at a volume above 0, so a muted game runs no audio at all.
// The sounds are made in code, which takes some tens of milliseconds, so that is left
// until MakeSounds(), which the loop calls once the first frame is on screen.

#include <memory>

#include "engine/audio.hpp"

namespace engine::sdl {

class MixerAudio : public AudioOutput {
public:
    // Makes the sounds. Until then a looped source asked to play is remembered and starts
    // here; a short sound asked for before is not heard.
    virtual void MakeSounds() = 0;
    // The device is open (a source sounds, or did until just now).
    virtual bool deviceOpen() const = 0;
};

// The game's sound output, or null when SDL has no audio at all; the scene then keeps
// its silent output. A device that will not open later leaves the game silent too.
std::shared_ptr<MixerAudio> OpenMixerAudio();

}  // namespace engine::sdl
