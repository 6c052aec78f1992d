#include <gtest/gtest.h>

#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "support/fake_clocks.hpp"

namespace engine {
namespace {

// The clock is declared before the scene, so it is built first and outlives the scene that reads
// it.
struct AnimationAudioTest : ::testing::Test {
    FakeEngineClock clock;
    Scene scene{clock};
    void Frame(double seconds) {
        clock.Advance(seconds);
        scene.Update();
    }
};

TEST_F(AnimationAudioTest, AnAnimatorPlaysANamedClipToItsEnd) {
    scene.RegisterClip({"ScrollableTips", 1.0, {{"", AnimatedProperty::PositionX, {{0, 300}, {1, 0}}}}});
    GameObject& tips = scene.AddRoot("Tips");
    Animator& animator = tips.AddComponent<Animator>();
    scene.Begin();

    // Play applies the first key at once, so x is 300 before any frame has run.
    animator.Play("ScrollableTips");
    EXPECT_TRUE(animator.isPlaying());
    EXPECT_FLOAT_EQ(tips.transform.localPosition.x, 300);
    // Halfway between the keys the value is linear: 300 + (0 - 300) * 0.5 = 150.
    Frame(0.5);
    EXPECT_FLOAT_EQ(tips.transform.localPosition.x, 150);
    // The total is now 1.25 s, past the clip's length of 1 s: the last key's value holds and the
    // animator stops.
    Frame(0.75);
    EXPECT_FLOAT_EQ(tips.transform.localPosition.x, 0);
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_EQ(animator.lastPlayed(), "ScrollableTips");

    Log::Capture log;
    animator.Play("NoSuchClip");
    EXPECT_EQ(log.Count("No animation clip named NoSuchClip"), 1);
    // A failed Play logs a message and leaves the last played name as it was.
    EXPECT_EQ(animator.lastPlayed(), "ScrollableTips");
}

TEST_F(AnimationAudioTest, ATrackMayNameTheObjectThatCarriesTheAnimator) {
    scene.RegisterClip({"Slide", 1.0, {{"Sheet", AnimatedProperty::PositionY, {{0, -720}, {1, 20}}}}});
    GameObject& sheet = scene.AddRoot("Sheet");
    GameObject& child = sheet.AddChild("Sheet");  // its own name wins over a namesake below it
    Animator& animator = sheet.AddComponent<Animator>();
    scene.Begin();

    animator.Play("Slide");
    EXPECT_FLOAT_EQ(sheet.transform.localPosition.y, -720);
    // -720 + (20 + 720) * 0.5 = -350.
    Frame(0.5);
    EXPECT_FLOAT_EQ(sheet.transform.localPosition.y, -350);
    EXPECT_FLOAT_EQ(child.transform.localPosition.y, 0);
}

TEST_F(AnimationAudioTest, AudioSourcesPlayThroughTheOutputAndKeepTheirVolume) {
    auto output = std::make_shared<SilentAudio>();
    scene.UseAudio(output);
    AudioSource& chime = scene.AddRoot("ButtonChime").AddComponent<AudioSource>();
    chime.clip = "chime";
    AudioSource& music = scene.AddRoot("Music").AddComponent<AudioSource>();
    music.clip = "music";
    // Has to be set before Begin, which is what starts this source; no Play call is made for it.
    music.playOnAwake = true;
    scene.Begin();
    EXPECT_EQ(output->PlayCount("music"), 1);
    chime.Play();
    chime.Play();
    EXPECT_EQ(output->PlayCount("chime"), 2);
    chime.SetVolume(0.75f);
    EXPECT_FLOAT_EQ(chime.volume(), 0.75f);
    // Volumes above 1 are clamped to 1.
    chime.SetVolume(3);
    EXPECT_FLOAT_EQ(chime.volume(), 1);
}

TEST(ChanceTest, ScriptedDrawsComeBackInOrderWithinTheRange) {
    auto scripted = std::make_shared<ScriptedRandom>();
    Random::UseSource(scripted);
    scripted->Push(990);
    scripted->Push(5);
    scripted->Push(2000);
    EXPECT_EQ(Random::Range(0, 1000), 990);
    EXPECT_EQ(Random::Range(-5, 5), 5 - 1);  // clamped below the exclusive bound
    EXPECT_EQ(Random::Range(0, 7), 6);
    EXPECT_EQ(Random::Range(3, 9), 3);  // none left: the lowest
    // The source belongs to Random as a whole, not to this test, so it has to be put back or later
    // tests would draw from the emptied script. The loop then checks the half-open range: -5 may
    // come up, 5 may not.
    Random::UseSource(nullptr);
    for (int i = 0; i < 1000; ++i) {
        const int draw = Random::Range(-5, 5);
        EXPECT_GE(draw, -5);
        EXPECT_LT(draw, 5);
    }
}

}  // namespace
}  // namespace engine
