#pragma once
// Sound through SDL2_mixer: each AudioSource plays its clip on a channel of its own at
// its volume, and a looped source follows later volume changes while it sounds.

#include <memory>

#include "engine/audio.hpp"

namespace engine::sdl {

// The sound device with the game's sounds, or null when there is no device; the scene
// then keeps its silent output.
std::shared_ptr<AudioOutput> OpenMixerAudio();

}  // namespace engine::sdl
