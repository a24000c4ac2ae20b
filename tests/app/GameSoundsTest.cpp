// The game's own sounds as shipped: the synthesised effects are up to date with their parameters,
// neither silent nor clipped; the music loop decodes; and in the running market every sale rings
// the chime in the same frame while the music plays under it at the music volume.
#include "app/SoundSynth.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OggVorbisStream.h"
#include "engine/audio/WavFile.h"
#include "game/GameContent.h"
#include "game/GameStartup.h"
#include "game/debugutils/UnlockSectionsDebugAction.h"
#include "game/market/cashdesks/CashDesk.h"
#include "platform/posix/FilePreferenceStore.h"
#include "platform/posix/FolderFileStorage.h"
#include "support/FakeBootClock.h"
#include "support/FakeWallClock.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace {

using namespace Larkspur;

const std::filesystem::path Content = LARKSPUR_CONTENT_DIR;

// Peak and rms are fractions where 1.0 is full scale.
struct Level {
    double peak = 0; // of full scale
    double rms = 0;
    int clipped = 0; // samples at full scale
};

// Dividing by 32768 maps -32768 to exactly 1.0 in size and 32767 to just under it. Samples 16384
// and -16384 give a peak and an rms of 0.5. Stereo samples are measured together, not per channel,
// and an empty vector gives zeros instead of a division by zero.
Level Measure(const std::vector<std::int16_t>& samples) {
    Level level;
    double sum = 0;
    for (const std::int16_t s : samples) {
        const double v = s / 32768.0;
        level.peak = std::max(level.peak, std::abs(v));
        sum += v * v;
        // The conditional binds more loosely than ||, so a sample at either end of the range adds
        // one.
        level.clipped += s >= 32767 || s <= -32767 ? 1 : 0;
    }
    level.rms = samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
    return level;
}

double Decibels(double amplitude) {
    return 20 * std::log10(std::max(amplitude, 1e-9));
}

// Binary mode and the stream buffer iterators keep every byte, whitespace included. A file that
// can't be opened gives an empty vector.
std::vector<char> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GameSoundsTest, EffectsAreUpToDateAudibleAndUnclipped) {
    const auto effects = App::ReadSynthEffects(Content / "sounds" / "effects.json");
    // The count is fixed, so adding or removing an effect in effects.json means changing it here
    // too.
    ASSERT_EQ(effects.size(), 7u);
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    const auto scratch =
        std::filesystem::temp_directory_path() / ("larkspur-synth-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    for (const auto& effect : effects) {
        SCOPED_TRACE(effect.name);
        const auto committed = Content / "sounds" / (effect.name + ".wav");
        Engine::PcmSound sound;
        std::string error;
        ASSERT_TRUE(Engine::ReadWavFile(committed, sound, error)) << error;
        const Level level = Measure(sound.samples);
        EXPECT_EQ(level.clipped, 0);
        EXPECT_LE(level.peak, 0.95);
        // Together with the limit above, this holds the peak between about 0.25 and 0.95 of full
        // scale. The rms has to exceed about 0.032.
        EXPECT_GT(Decibels(level.peak), -12.0);
        EXPECT_GT(Decibels(level.rms), -30.0);
        // The last sample is silence: no click at the end.
        EXPECT_EQ(sound.samples.back(), 0);
        // What the command makes now is what is committed.
        ASSERT_TRUE(Engine::WriteWavFile(scratch / "fresh.wav", App::Synthesize(effect), error));
        // The files are compared byte for byte, header included, so synthesis has to give the same
        // output on every run. Each effect overwrites the same fresh.wav.
        EXPECT_EQ(Bytes(scratch / "fresh.wav"), Bytes(committed)) << "run `larkspur content synth-sounds`";
    }
    std::filesystem::remove_all(scratch);
}

TEST(GameSoundsTest, MusicLoopDecodesAsAnAudibleStereoLoop) {
    Engine::OggVorbisStream stream;
    std::string error;
    ASSERT_TRUE(stream.Open(Content / "sounds" / "music" / "market-loop.ogg", error)) << error;
    EXPECT_EQ(stream.Channels(), 2);
    EXPECT_EQ(stream.SampleRate(), 44100);
    // 38.4 seconds at 44,100 frames a second is 1,693,440 frames, and the tolerance allows 441
    // either way.
    EXPECT_NEAR(static_cast<double>(stream.FrameCount()) / 44100.0, 38.4, 0.01);
    // A frame holds one sample for each of the two channels, so the buffer has twice as many
    // values as frames, while Read is asked for and returns frames.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(stream.FrameCount()) * 2);
    const int frames = stream.Read(samples.data(), static_cast<int>(stream.FrameCount()));
    EXPECT_EQ(frames, stream.FrameCount());
    const Level level = Measure(samples);
    EXPECT_EQ(level.clipped, 0);
    EXPECT_GT(Decibels(level.rms), -35.0);
    EXPECT_LT(level.peak, 0.9);
}

TEST(GameSoundsTest, AClipWhoseFileIsMissingIsAContentProblem) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("larkspur-clip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "data");
    std::ofstream(folder / "data" / "clip.json") << R"({"type": "AudioClip", "file": "sounds/none.wav"})";
    // This path climbs out of the content folder, and the test expects a message about that rather
    // than the "cannot open" of the first clip.
    std::ofstream(folder / "data" / "outside.json") << R"({"type": "AudioClip", "file": "../secret.wav"})";
    GameContent content;
    const auto problems = content.Load(folder);
    // The checks below go by index, so they also rely on the problem of clip.json coming before
    // that of outside.json.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].file, "data/clip.json");
    EXPECT_NE(problems[0].message.find("sounds/none.wav: cannot open"), std::string::npos)
        << problems[0].message;
    EXPECT_NE(problems[1].message.find("inside the content folder"), std::string::npos)
        << problems[1].message;
    std::filesystem::remove_all(folder);
}

TEST(GameSoundsTest, EverySaleRingsTheChimeInItsFrameOverTheMusic) {
    GameContent content;
    ASSERT_EQ(content.Load(Content), std::vector<Engine::Content::ContentProblem>{});
    const auto folder =
        std::filesystem::temp_directory_path() / ("larkspur-mix-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Engine::Testing::FakeBootClock boot;
    Engine::Testing::FakeWallClock wall;
    wall.now = *Engine::DateTime::ParseIso8601("2026-06-01T10:00:00Z");
    Platform::Posix::FilePreferenceStore preferences(folder / "preferences.json");
    Platform::Posix::FolderFileStorage storage(folder);
    Engine::Platform platform;
    platform.bootClock = &boot;
    platform.wallClock = &wall;
    platform.preferences = &preferences;
    platform.storage = &storage;
    {
        // The inner block destroys the world before the stores and clocks it points to, and before
        // the folder is removed.
        Engine::World world(platform);
        world.GetLog().SetEcho(false);
        auto& device = world.GetSystem<Engine::AudioSystem>().OwnHeadlessDevice();
        // History is switched on before the game starts, so that the first start of the music is
        // counted too.
        device.SetKeepHistory(true);
        ASSERT_TRUE(StartGame(world, content).Started());
        world.FindObjectOfType<DebugUtils::UnlockSectionsDebugAction>()->UnlockSections();

        std::vector<double> sales; // device time at each sale
        // Declared after the world and the sales, so the subscriptions are destroyed first. Their
        // callbacks hold references to the sales and the device.
        std::vector<Engine::Subscription> subscriptions;
        for (auto* desk : world.FindObjectsOfType<Market::CashDesks::CashDesk>(true)) {
            subscriptions.push_back(desk->ServiceFinished.Subscribe(
                [&](Market::CashDesks::CashDesk&, double) { sales.push_back(device.Time()); }));
        }
        constexpr float Frame = 1.0f / 60.0f;
        // 5,400 frames of 1/60 s make 90 seconds. Both fake clocks move by the same step as the
        // world, so game time and clock time stay together.
        for (int i = 0; i < 60 * 90; ++i) {
            world.Step(Frame);
            boot.Advance(Frame);
            wall.Advance(Frame);
        }
        std::vector<double> chimes;
        int musicPlays = 0;
        for (const auto& event : device.History()) {
            if (event.kind == Engine::HeadlessAudioDevice::EventKind::Play) {
                if (event.clip == "sale-chime") {
                    chimes.push_back(event.time);
                }
                musicPlays += event.clip == "market-loop" ? 1 : 0;
            }
        }
        // Without a minimum, a market that sold nothing would pass the comparison below with zero
        // sales and zero chimes.
        ASSERT_GE(sales.size(), 5u);
        ASSERT_EQ(chimes.size(), sales.size());
        for (std::size_t i = 0; i < sales.size(); ++i) {
            // Sales and chimes are paired by order, and both times come from the device's clock. A
            // chime one frame late would be off by about 0.0167 s and fail.
            EXPECT_DOUBLE_EQ(chimes[i], sales[i]) << i;
        }
        // 90 s of a 38.4-second loop: the first pass and two more.
        EXPECT_EQ(musicPlays, 3);
        // The passes start at about 0, 38.4 and 76.8 s. The third would last until 115.2 s, so one
        // voice is still playing at 90 s, and overlapping passes would show as two.
        EXPECT_EQ(device.CountPlaying("market-loop"), 1);
        for (const auto& voice : device.Voices()) {
            // Stopped voices are skipped, and the clip is tested before its name is read because a
            // voice may have none.
            if (voice.playing && voice.clip && voice.clip->DisplayName() == "market-loop") {
                EXPECT_NEAR(voice.settings.gain, 0.5f, 1e-4f); // the default music volume
            }
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
