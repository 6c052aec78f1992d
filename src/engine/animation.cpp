/*
 * Plays key-framed clips on an object and its descendants. Play finds the clip in the scene and
 * starts the Run coroutine, which once per frame hands the elapsed time to Apply. Apply samples
 * each track and writes the value to its target, jumping instead of gliding when motion is
 * reduced.
 */
#include "engine/animation.hpp"

#include <algorithm>

#include "engine/motion.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"

namespace engine {
namespace {

// Times outside the keys take the nearest end value. Between keys 0 at time 0 and 10 at time 2,
// time 0.5 gives t = 0.25 and so 2.5.
float Sample(const std::vector<Keyframe>& keys, double time) {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            const Keyframe& from = keys[i - 1];
            const Keyframe& to = keys[i];
            const double span = to.time - from.time;
            const double t = span > 0 ? (time - from.time) / span : 1;
            return from.value + static_cast<float>(t) * (to.value - from.value);
        }
    }
    return keys.back().value;
}

// With reduced motion a moving track holds, at each moment, the value its current stretch
// ends on: it jumps there when the stretch begins.
float SampleWithoutMotion(const std::vector<Keyframe>& keys, double time) {
    for (const Keyframe& key : keys)
        if (key.time > time) return key.value;
    return keys.empty() ? 0 : keys.back().value;
}

// Sets the alpha outright rather than scaling it, so differing alphas among the children are lost.
void SetAlpha(GameObject& object, float alpha) {
    for (Image* image : object.GetComponentsInChildren<Image>()) image->color.a = alpha;
    for (Text* text : object.GetComponentsInChildren<Text>()) text->color.a = alpha;
}

}  // namespace

void Animator::Play(const std::string& clipName) {
    const AnimationClip* clip = scene().FindClip(clipName);
    if (!clip) {
        Log::Warning("No animation clip named " + clipName);
        return;
    }
    // Two running clips would both write the same transforms each frame, so the old one has to
    // stop first.
    if (playing_) StopCoroutine(playing_);
    lastPlayed_ = clipName;
    playing_ = StartCoroutine(Run(clip));
}

Routine Animator::Run(const AnimationClip* clip) {
    const double start = scene().scheduler().Now();
    for (;;) {
        const double elapsed = scene().scheduler().Now() - start;
        // Capping the time makes the last frame land on the clip's end: a frame at 1.3 in a clip
        // of length 1 applies 1. Checking for the end only afterwards means even a zero-length
        // clip is applied once.
        Apply(*clip, std::min(elapsed, clip->duration));
        if (elapsed >= clip->duration) break;
        co_await NextFrame{};
    }
    playing_ = 0;
}

void Animator::Apply(const AnimationClip& clip, double time) {
    for (const AnimationTrack& track : clip.tracks) {
        const bool own = track.target.empty() || track.target == gameObject().name();
        GameObject* target = own ? &gameObject() : gameObject().FindChild(track.target);
        if (!target) continue;
        // Fades are not movement, so alpha stays gradual even with reduced motion.
        const bool jumps = MotionReduced() && track.property != AnimatedProperty::Alpha;
        const float value = jumps ? SampleWithoutMotion(track.keys, time) : Sample(track.keys, time);
        Transform& t = target->transform;
        switch (track.property) {
            case AnimatedProperty::PositionX: t.localPosition.x = value; break;
            case AnimatedProperty::PositionY: t.localPosition.y = value; break;
            case AnimatedProperty::Scale: t.localScale = {value, value, 1}; break;
            case AnimatedProperty::RotationZ: t.localEulerAngles.z = value; break;
            case AnimatedProperty::Alpha: SetAlpha(*target, value); break;
        }
    }
}

}  // namespace engine
