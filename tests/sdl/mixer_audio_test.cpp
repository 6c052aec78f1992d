#include "engine/sdl/mixer_audio.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "support/fake_clocks.hpp"
#include "support/temp_folder.hpp"

namespace engine::sdl {
namespace {

// SDL's disk driver, writing nowhere, stands in for a sound card that can open more
// than one device.
struct MixerAudioTest : ::testing::Test {
    FakeEngineClock clock;
    Scene scene{clock};
    std::shared_ptr<MixerAudio> output;

    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        ASSERT_EQ(SDL_Init(0), 0);
        output = OpenMixerAudio(clock);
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
    using Sounding = std::vector<MixerAudio::Sounding>;
};

TEST_F(MixerAudioTest, EachSourcePlaysAtItsVolumeAndALoopFollowsLaterChanges) {
    AudioSource& music = AddSource("Music", "music", true);
    AudioSource& tap = AddSource("Tap", "chime", false);
    scene.Begin();
    output->MakeSounds();

    music.SetVolume(0.5f);
    music.Play();
    EXPECT_EQ(output->sounding(), (Sounding{{"music", 64}}));
    music.SetVolume(0.25f);
    EXPECT_EQ(output->sounding(), (Sounding{{"music", 32}}));

    tap.SetVolume(1);
    tap.Play();
    EXPECT_EQ(output->sounding(), (Sounding{{"music", 32}, {"chime", 128}}));
    // A source plays one clip at a time: playing it again restarts it.
    tap.Play();
    EXPECT_EQ(output->sounding(), (Sounding{{"music", 32}, {"chime", 128}}));
    EXPECT_TRUE(output->musicDeviceOpen() && output->effectsDeviceOpen()) << "each has a device of its own";

    music.Stop();
    EXPECT_EQ(output->sounding(), (Sounding{{"chime", 128}}));
    EXPECT_FALSE(output->musicDeviceOpen());
}

TEST_F(MixerAudioTest, ALoopEndsWithItsSourceAndAnUnknownSoundIsReportedOnce) {
    AudioSource& music = AddSource("Music", "music", true);
    AudioSource& odd = AddSource("Odd", "trumpet", false);
    scene.Begin();
    output->MakeSounds();
    music.Play();
    scene.Destroy(&music.gameObject());
    scene.Update();
    output->Settle();
    EXPECT_TRUE(output->sounding().empty());
    EXPECT_FALSE(output->musicDeviceOpen());

    Log::Capture log;
    odd.Play();
    odd.Play();
    EXPECT_TRUE(output->sounding().empty());
    EXPECT_EQ(log.Count("No sound named \"trumpet\""), 1);
}

TEST_F(MixerAudioTest, TheMusicsDeviceIsOpenOnlyWhileTheMusicCanBeHeard) {
    AudioSource& music = AddSource("Music", "music", true);
    AudioSource& tap = AddSource("Tap", "chime", false);
    scene.Begin();
    // Asked for before the sounds are made (before the first frame): the loop waits for
    // them, the tap goes unheard.
    music.Play();
    tap.Play();
    EXPECT_FALSE(output->musicDeviceOpen() || output->effectsDeviceOpen());
    output->MakeSounds();
    EXPECT_TRUE(output->musicDeviceOpen());
    EXPECT_EQ(output->sounding(), (Sounding{{"music", 128}}));

    // Muted: the device closes, and a tap at no volume opens none.
    music.SetVolume(0);
    tap.SetVolume(0);
    EXPECT_FALSE(output->musicDeviceOpen());
    tap.Play();
    EXPECT_FALSE(output->effectsDeviceOpen());

    // Sound again: the loop comes back by itself.
    music.SetVolume(0.05f);
    EXPECT_TRUE(output->musicDeviceOpen());
    EXPECT_EQ(output->sounding(), (Sounding{{"music", 6}}));
    music.Stop();
    EXPECT_FALSE(output->musicDeviceOpen());
}

// The chime lasts at most 0.6 s; the effects' device closes two seconds after the last
// one has ended.
TEST_F(MixerAudioTest, TheEffectsDeviceClosesOnceTheTapsHaveBeenQuietAWhile) {
    AudioSource& tap = AddSource("Tap", "chime", false);
    scene.Begin();
    output->MakeSounds();
    tap.Play();
    EXPECT_TRUE(output->effectsDeviceOpen());
    clock.Advance(2.5);
    tap.Play();  // a later tap keeps it open
    clock.Advance(1.9);
    output->Settle();
    EXPECT_TRUE(output->effectsDeviceOpen());
    clock.Advance(0.8);
    output->Settle();
    EXPECT_FALSE(output->effectsDeviceOpen());
    EXPECT_FALSE(output->musicDeviceOpen());
    tap.Play();
    EXPECT_TRUE(output->effectsDeviceOpen()) << "the next tap opens it again";
}

// A computer without a sound card, as ALSA sees it: a configuration that names no device.
// The player's log says so in one plain line, and ALSA's own error lines stay out of stderr.
TEST(NoSoundCardTest, OneLogLineAndNothingFromTheSoundLibrary) {
    const bakehouse::testing::TempFolder folder;
    std::ofstream(folder.path() / "asound.conf") << "# no card\n";
    SDL_setenv("SDL_AUDIODRIVER", "alsa", 1);
    SDL_setenv("ALSA_CONFIG_PATH", (folder.path() / "asound.conf").c_str(), 1);
    ASSERT_EQ(SDL_Init(0), 0);
    const Log::Capture log;
    FakeEngineClock clock;
    Scene scene{clock};
    ::testing::internal::CaptureStderr();
    std::shared_ptr<MixerAudio> output = OpenMixerAudio(clock);
    if (!output || std::string(SDL_GetCurrentAudioDriver()) != "alsa") {
        ::testing::internal::GetCapturedStderr();
        SDL_Quit();
        GTEST_SKIP() << "this SDL has no ALSA driver";
    }
    scene.UseAudio(output);
    AudioSource& music = scene.AddRoot("Music").AddComponent<AudioSource>();
    music.clip = "music";
    music.loop = true;
    AudioSource& tap = scene.AddRoot("Tap").AddComponent<AudioSource>();
    tap.clip = "chime";
    scene.Begin();
    output->MakeSounds();
    music.Play();
    tap.Play();
    tap.Play();
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    scene.UseAudio(nullptr);
    output.reset();
    SDL_Quit();
    unsetenv("ALSA_CONFIG_PATH");
    unsetenv("SDL_AUDIODRIVER");

    EXPECT_EQ(stderrText.find("ALSA lib"), std::string::npos) << stderrText;
    EXPECT_EQ(log.Count("no sound device; playing silently"), 1);
    EXPECT_EQ(log.entries().size(), 1u) << "the music and both taps tried once in all";
}

}  // namespace
}  // namespace engine::sdl
