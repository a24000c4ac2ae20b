// The OpenAL backend rendered through OpenAL Soft's loopback device, which mixes only when asked:
// what the engine plays is measured in the mix itself, frame by frame, without a sound card.
#include "platform/al/OpenAlAudioDevice.h"

#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using Larkspur::Platform::Al::OpenAlAudioDevice;

// Plays sounds through the engine's audio system and judges them by the loudness of the samples
// the device mixes. The fixture attaches a loopback device to a world; each measured frame steps
// the world and then takes just as much sound from the device, so game time and sound time advance
// together. The tests compare levels with one another or count loud and silent frames. The last
// test stands outside the fixture and checks, in a process of its own, how the engine runs with no
// sound driver.
constexpr int Rate = 48000;
constexpr float Frame = 0.02f; // 960 samples a frame
constexpr int FrameSamples = 960;

// Makes a mono sine of 440 Hz. The amplitude is a share of full scale and must not exceed 1, or
// the samples would not fit 16 bits; 0.5 peaks near 16383.
std::shared_ptr<Engine::AudioClip> Tone(const std::string& name, float seconds, float amplitude) {
    const auto frames = static_cast<std::size_t>(seconds * Rate);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<std::int16_t>(
            amplitude * 32767.0 * std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / Rate));
    }
    return Engine::AudioClip::FromSamples(name, std::move(samples), 1, Rate);
}

struct OpenAlAudioDeviceTest : ::testing::Test {
    // Declared before the world, so it is destroyed after it, as members go in reverse order.
    std::unique_ptr<OpenAlAudioDevice> device;
    Engine::World world;
    Engine::AudioSystem& audio = world.GetSystem<Engine::AudioSystem>();
    // Two interleaved values, left and right, for each of the 960 sample frames.
    std::vector<std::int16_t> block = std::vector<std::int16_t>(FrameSamples * 2);

    void SetUp() override {
        std::string error;
        device = OpenAlAudioDevice::OpenLoopback(Rate, error);
        // A fatal failure here keeps the test body from running, so the tests use the device
        // without checking it again.
        ASSERT_NE(device, nullptr) << error;
        audio.SetDevice(device.get());
        world.GetLog().SetEcho(false);
    }
    void TearDown() override {
        // Sources go before the device they play on.
        audio.SetDevice(nullptr);
    }
    // Steps one frame and mixes its samples; returns their RMS level (of full scale).
    double MixFrame() {
        // The step comes first so that what the test has just changed reaches the device before
        // the samples are mixed.
        world.Step(Frame);
        device->RenderSamples(block.data(), FrameSamples);
        double sum = 0;
        for (const std::int16_t s : block) {
            sum += (s / 32768.0) * (s / 32768.0);
        }
        return std::sqrt(sum / static_cast<double>(block.size()));
    }
    // The level once OpenAL's gain smoothing has followed a change.
    double SettledLevel() {
        // The first two frames, 40 ms, are thrown away and only the third is measured.
        MixFrame();
        MixFrame();
        return MixFrame();
    }
    Engine::AudioSource& Source(std::shared_ptr<Engine::AudioClip> clip) {
        auto& source = world.CreateObject("Source").AddComponent<Engine::AudioSource>();
        source.clip = std::move(clip);
        return source;
    }
};

TEST_F(OpenAlAudioDeviceTest, AOneShotIsHeardForItsLengthAndGivesItsSourceBack) {
    auto& source = Source(Tone("tone", 0.2f, 0.5f));
    EXPECT_LT(MixFrame(), 1e-4);
    // Counted before playing, as the one-shot takes a source within the Play call and must have
    // returned it by the end.
    const int free = device->FreeSources();
    source.Play();
    EXPECT_EQ(device->FreeSources(), free - 1);
    int loud = 0;
    // Twenty frames are 0.4 s, twice the tone's length, so its end lies well inside the loop.
    for (int i = 0; i < 20; ++i) {
        loud += MixFrame() > 0.1 ? 1 : 0;
    }
    EXPECT_NEAR(loud, 10, 1); // 0.2 s of 0.02-second frames
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(device->FreeSources(), free);
}

TEST_F(OpenAlAudioDeviceTest, GroupVolumeAndDistanceSetTheLevel) {
    auto mixer = std::make_shared<Engine::AudioMixer>();
    mixer->exposedParameters = {{"SoundEffectsVolume", 0}};
    auto effects = std::make_shared<Engine::AudioMixerGroup>();
    effects->mixer = mixer;
    effects->volumeParameter = "SoundEffectsVolume";
    auto& source = Source(Tone("tone", 5.0f, 0.5f));
    source.outputAudioMixerGroup = effects;
    source.loop = true;
    source.Play();
    // The reference for the ratios below, which makes them independent of the absolute level the
    // device mixes at.
    const double full = SettledLevel();
    EXPECT_GT(full, 0.1);

    audio.SetFloat(*mixer, "SoundEffectsVolume", -20.0f);
    // Decibels become a gain of 10^(dB/20), so -20 dB leaves a tenth of the level.
    EXPECT_NEAR(SettledLevel() / full, 0.1, 0.02);
    audio.SetFloat(*mixer, "SoundEffectsVolume", Engine::SilentDecibels);
    EXPECT_LT(SettledLevel(), 1e-4);
    // Back to 0 dB, which is a gain of 1, or the distances below would be measured in silence.
    audio.SetFloat(*mixer, "SoundEffectsVolume", 0.0f);

    // Placed in the world with linear roll-off from 5 to 15: full at 5, silent at 15.
    world.CreateObject("Camera").SetTag("MainCamera");
    source.spatialBlend = 1;
    source.rolloffMode = Engine::AudioRolloffMode::Linear;
    source.minDistance = 5;
    source.maxDistance = 15;
    struct Case {
        float distance;
        double level; // of the undimmed level
    };
    double spatialFull = 0;
    // The linear gain is 1 - (distance - 5) / (15 - 5), which makes 0.5 at 10 and 0 at 15. The
    // case at 5 has to come first, because it sets the level the others are divided by.
    for (const Case c : {Case{5, 1.0}, Case{10, 0.5}, Case{15, 0.0}}) {
        source.GetTransform().SetPosition({0, 0, c.distance});
        const double level = SettledLevel();
        if (c.distance == 5) {
            spatialFull = level;
            EXPECT_GT(level, 0.05);
        } else {
            EXPECT_NEAR(level / spatialFull, c.level, 0.05) << c.distance;
        }
    }
}

TEST_F(OpenAlAudioDeviceTest, StreamedMusicPlaysThroughItsBuffersAndLoops) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->file = "sounds/music/market-loop.ogg";
    // Set before loading, so that LoadFile leaves the samples empty.
    clip->streamed = true;
    std::string error;
    ASSERT_TRUE(clip->LoadFile(std::filesystem::path(LARKSPUR_CONTENT_DIR) / clip->file, error)) << error;
    EXPECT_TRUE(clip->Samples().empty()); // decoded while it plays
    auto& source = Source(clip);
    source.loop = true;
    source.Play();
    int silentFrames = 0;
    for (int i = 0; i < 200; ++i) { // 4 s: sixteen streaming buffers
        silentFrames += MixFrame() < 1e-3 ? 1 : 0;
    }
    // A few quiet frames are allowed for the start and for soft passages; a stream that ran out of
    // buffers would leave many more.
    EXPECT_LT(silentFrames, 5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 4.0f, 0.3f);
    source.Stop();
    // One frame is mixed and ignored after the stop, and the next has to be silent.
    MixFrame();
    EXPECT_LT(MixFrame(), 1e-4);
}

TEST(OpenAlNoDeviceTest, WithoutASoundDeviceOneLineIsLoggedAndPlayIsSilent) {
    // This style starts the test binary anew for the child instead of going on from a fork, so
    // nothing earlier tests did to OpenAL is carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a fresh process, so that OpenAL reads the driver list set here.
    EXPECT_EXIT(
        {
            ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            Engine::World world;
            world.GetLog().SetEcho(false);
            auto device = OpenAlAudioDevice::OpenOrSilent(world.GetLog());
            auto& audio = world.GetSystem<Engine::AudioSystem>();
            audio.SetDevice(device.get());
            auto& source = world.CreateObject("Source").AddComponent<Engine::AudioSource>();
            source.clip = Engine::AudioClip::Silent("tone", 0.1f);
            source.Play();
            for (int i = 0; i < 10; ++i) {
                // Ten steps make 0.2 s, twice the clip's length, so the source has to finish by
                // game time although nothing is heard.
                world.Step(0.02f);
            }
            const bool once = world.GetLog().Entries().size() == 1 &&
                              world.GetLog().Contains(Engine::LogLevel::Warning, "without sound");
            audio.SetDevice(nullptr);
            std::exit(once && !device->Audible() && !source.IsPlaying() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
