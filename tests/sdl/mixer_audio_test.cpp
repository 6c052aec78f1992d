#include "engine/sdl/mixer_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "support/fake_clocks.hpp"

namespace engine::sdl {
namespace {

// SDL's dummy driver stands in for a sound card: it takes the samples and plays nothing.
struct MixerAudioTest : ::testing::Test {
    FakeEngineClock clock;
    Scene scene{clock};
    std::shared_ptr<MixerAudio> output;

    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(0), 0);
        output = OpenMixerAudio();
        ASSERT_NE(output, nullptr) << SDL_GetError();
        scene.UseAudio(output);
    }
    void TearDown() override {
        scene.UseAudio(nullptr);
        output.reset();
        SDL_Quit();
    }

    AudioSource& AddSource(const char* name, const char* clip, bool loop) {
        auto& source = scene.AddRoot(name).AddComponent<AudioSource>();
        source.clip = clip;
        source.loop = loop;
        return source;
    }
    // The volume of every channel that sounds now, in the mixer's 0..128.
    static std::vector<int> SoundingVolumes() {
        std::vector<int> volumes;
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
            if (Mix_Playing(channel)) volumes.push_back(Mix_Volume(channel, -1));
        std::sort(volumes.begin(), volumes.end());
        return volumes;
    }
};

TEST_F(MixerAudioTest, EachSourcePlaysAtItsVolumeAndALoopFollowsLaterChanges) {
    AudioSource& music = AddSource("Music", "music", true);
    AudioSource& tap = AddSource("Tap", "chime", false);
    scene.Begin();
    output->MakeSounds();

    music.SetVolume(0.5f);
    music.Play();
    EXPECT_EQ(SoundingVolumes(), std::vector<int>{64});
    music.SetVolume(0.25f);
    EXPECT_EQ(SoundingVolumes(), std::vector<int>{32});

    tap.SetVolume(1);
    tap.Play();
    EXPECT_EQ(SoundingVolumes(), (std::vector<int>{32, 128}));
    // A source plays one clip at a time: playing it again restarts it.
    tap.Play();
    EXPECT_EQ(SoundingVolumes(), (std::vector<int>{32, 128}));

    music.Stop();
    EXPECT_EQ(SoundingVolumes(), std::vector<int>{128});
}

TEST_F(MixerAudioTest, ALoopEndsWithItsSourceAndAnUnknownSoundIsReportedOnce) {
    AudioSource& music = AddSource("Music", "music", true);
    AudioSource& odd = AddSource("Odd", "trumpet", false);
    scene.Begin();
    output->MakeSounds();
    music.Play();
    scene.Destroy(&music.gameObject());
    scene.Update();

    Log::Capture log;
    odd.Play();
    odd.Play();
    EXPECT_TRUE(SoundingVolumes().empty());
    EXPECT_EQ(log.Count("No sound named \"trumpet\""), 1);
}

TEST_F(MixerAudioTest, TheDeviceIsOpenOnlyWhileSomethingCanBeHeard) {
    AudioSource& music = AddSource("Music", "music", true);
    AudioSource& tap = AddSource("Tap", "chime", false);
    scene.Begin();
    // Asked for before the sounds are made (before the first frame): the loop waits for
    // them, the tap goes unheard.
    music.Play();
    tap.Play();
    EXPECT_FALSE(output->deviceOpen());
    output->MakeSounds();
    EXPECT_TRUE(output->deviceOpen());
    EXPECT_EQ(SoundingVolumes(), std::vector<int>{128});

    // Muted: the device closes, and a tap at no volume does not open it.
    music.SetVolume(0);
    tap.SetVolume(0);
    EXPECT_FALSE(output->deviceOpen());
    tap.Play();
    EXPECT_FALSE(output->deviceOpen());

    // Sound again: the loop comes back by itself.
    music.SetVolume(0.05f);
    EXPECT_TRUE(output->deviceOpen());
    EXPECT_EQ(SoundingVolumes(), std::vector<int>{6});
    music.Stop();
    EXPECT_FALSE(output->deviceOpen());
}

}  // namespace
}  // namespace engine::sdl
