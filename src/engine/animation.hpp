#pragma once
// Animation clips: named key-framed tracks that an Animator plays on its object.

#include <string>
#include <vector>

#include "engine/object.hpp"

namespace engine {

enum class AnimatedProperty { PositionX, PositionY, Scale, RotationZ, Alpha };

struct Keyframe {
    double time;
    float value;
};

struct AnimationTrack {
    // Name of the object it moves: the animator's own object (also when empty, or when the
    // name is its own) or else a descendant of it.
    std::string target;
    AnimatedProperty property;
    std::vector<Keyframe> keys;  // in time order; values between keys are linear
};

struct AnimationClip {
    std::string name;
    double duration = 0;
    std::vector<AnimationTrack> tracks;
};

class Animator : public Component {
public:
    // Plays the clip of that name from the scene's clips from its start, replacing the
    // clip that plays now. An unknown name logs a warning and changes nothing.
    void Play(const std::string& clipName);
    bool isPlaying() const { return playing_ != 0; }
    const std::string& lastPlayed() const { return lastPlayed_; }

private:
    Routine Run(const AnimationClip* clip);
    void Apply(const AnimationClip& clip, double time);

    RoutineId playing_ = 0;
    std::string lastPlayed_;
};

}  // namespace engine
