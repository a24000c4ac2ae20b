/*
 * Steps a world through short frames and compares what its headless audio device recorded, such as
 * voice times, gains and the listener position, with values worked out by hand. The fixture's
 * world supplies the audio system and the device, and its sources share one silent clip of one
 * second. A test sets up a source, calls Play, lets Frames advance the time, and then looks up the
 * source's voice on the device. Gains are read after a frame has run, because that is when changed
 * settings reach the voice. The last test uses no world: it encodes and decodes WAV data directly.
 */
#include "engine/audio/AudioSource.h"

#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace Engine;

struct AudioSourceTest : ::testing::Test {
    World world;
    // The two references are initialised from world, so world has to stay declared before them.
    AudioSystem& audio = world.GetSystem<AudioSystem>();
    HeadlessAudioDevice& device = audio.OwnHeadlessDevice();
    std::shared_ptr<AudioClip> oneSecond = AudioClip::Silent("one-second", 1.0f);

    // The world owns the new object and its source. The caller gets a reference, so it can change
    // pitch, volume or loop before Play.
    AudioSource& MakeSource(const std::string& name = "Source") {
        auto& source = world.CreateObject(name).AddComponent<AudioSource>();
        source.clip = oneSecond;
        return source;
    }
    // With the default dt, ten frames pass one second, which is the whole clip at pitch 1.
    void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) {
            world.Step(dt);
        }
    }
};

TEST_F(AudioSourceTest, OneShotPlaysForTheClipLengthAtItsPitchThenStops) {
    struct Case {
        float pitch;
        int framesPlaying; // 0.1-second frames during which the source still plays
    };
    // The playing time is the clip length divided by the pitch: 1 / 2.0 is 0.5 seconds, or five
    // frames. Each count is one frame short of the end, and the single frame after it crosses the
    // end.
    for (const Case c : {Case{1.0f, 9}, Case{2.0f, 4}, Case{0.5f, 19}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource& source = MakeSource();
        source.pitch = c.pitch;
        source.Play();
        // Taken after Play and before any frame, so the exact comparison below shows that the
        // voice starts at the moment of Play and not one frame later.
        const double started = device.Time();
        Frames(c.framesPlaying);
        EXPECT_TRUE(source.IsPlaying());
        Frames(1);
        EXPECT_FALSE(source.IsPlaying());
        // A voice that has stopped can still be looked up, which is what makes its start and stop
        // times readable here.
        const auto* voice = device.FindVoice(source.Voice());
        ASSERT_NE(voice, nullptr);
        EXPECT_NEAR(voice->stoppedAt - voice->startedAt, 1.0 / c.pitch, 1e-4);
        EXPECT_DOUBLE_EQ(voice->startedAt, started);
    }
}

TEST_F(AudioSourceTest, LoopPauseAndDisable) {
    AudioSource& source = MakeSource();
    source.loop = true;
    source.Play();
    Frames(25);
    EXPECT_TRUE(source.IsPlaying());
    // 25 frames are 2.5 seconds, so the one-second clip has looped twice and stands at 0.5.
    EXPECT_NEAR(source.Time(), 0.5f, 1e-3f);

    source.Pause();
    // Without the pause these five frames would move the position by half a second. It has to stay
    // at 0.5, and the frame after UnPause then adds 0.1.
    Frames(5);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5f, 1e-3f);
    source.UnPause();
    Frames(1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.6f, 1e-3f);

    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    source.Play(); // a disabled source plays nothing
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, GainIsVolumeTimesTheGroupChainInDecibels) {
    auto mixer = std::make_shared<AudioMixer>();
    mixer->exposedParameters = {{"MasterVolume", 0.0f}, {"SoundEffectsVolume", -6.0f}};
    auto master = std::make_shared<AudioMixerGroup>();
    master->mixer = mixer;
    master->volumeParameter = "MasterVolume";
    auto effects = std::make_shared<AudioMixerGroup>();
    effects->mixer = mixer;
    // The effects group feeds the master group, so both parameters act on the source. Adding
    // decibels along the chain is the same as multiplying the gains.
    effects->parent = master;
    effects->volumeParameter = "SoundEffectsVolume";

    AudioSource& source = MakeSource();
    source.outputAudioMixerGroup = effects;
    source.volume = 0.5f;
    source.loop = true;
    source.Play();
    Frames(1);
    const auto* voice = device.FindVoice(source.Voice());
    // -6 dB is a gain of about 0.501, so half volume gives about 0.251. The master's 0 dB changes
    // nothing.
    EXPECT_NEAR(voice->settings.gain, 0.5f * DecibelsToGain(-6.0f), 1e-5f);

    EXPECT_TRUE(audio.SetFloat(*mixer, "MasterVolume", -20.0f));
    Frames(1);
    // -20 dB is a gain of 0.1, which brings the result to about 0.025. The voice is the one
    // already playing: a mixer change needs a frame but no new Play.
    EXPECT_NEAR(voice->settings.gain, 0.5f * 0.1f * DecibelsToGain(-6.0f), 1e-5f);

    EXPECT_TRUE(audio.SetFloat(*mixer, "SoundEffectsVolume", SilentDecibels));
    Frames(1);
    // Compared exactly, because SilentDecibels has to give a true zero and not just a very small
    // gain.
    EXPECT_EQ(voice->settings.gain, 0.0f);

    float value = 0;
    // MusicVolume is not among the exposed parameters, so setting it is refused and does not
    // create it.
    EXPECT_FALSE(audio.SetFloat(*mixer, "MusicVolume", 0.0f));
    EXPECT_FALSE(audio.GetFloat(*mixer, "MusicVolume", value));
    ASSERT_TRUE(audio.GetFloat(*mixer, "MasterVolume", value));
    EXPECT_FLOAT_EQ(value, -20.0f);
}

TEST_F(AudioSourceTest, SpatialSourceIsHeardByDistanceFromTheMainCamera) {
    SceneObject& camera = world.CreateObject("Camera");
    // The tag alone makes this object the listener; no camera component is added.
    camera.SetTag("MainCamera");
    AudioSource& source = MakeSource();
    source.spatialBlend = 1;
    source.rolloffMode = AudioRolloffMode::Linear;
    source.minDistance = 5;
    source.maxDistance = 15;
    source.loop = true;
    source.Play();
    const auto* voice = device.FindVoice(source.Voice());
    struct Case {
        float distance;
        float heard;
    };
    // Between the two distances the gain is (15 - distance) / (15 - 5), so 10 gives 0.5. Nearer
    // than 5 it stays at 1, and from 15 on it is 0.
    for (const Case c : {Case{3, 1.0f}, Case{5, 1.0f}, Case{10, 0.5f}, Case{15, 0.0f}, Case{40, 0.0f}}) {
        camera.GetTransform().SetPosition({0, 0, c.distance});
        Frames(1);
        EXPECT_NEAR(voice->heardGain, c.heard, 1e-5f) << c.distance;
    }
    // A moved camera object is followed; without one the listener stays where it was.
    source.spatialBlend = 0;
    // With a blend of 0 the distance no longer counts: the camera is still 40 away, where the
    // spatial source was silent.
    Frames(1);
    EXPECT_NEAR(voice->heardGain, 1.0f, 1e-5f);
    EXPECT_EQ(device.ListenerPosition(), glm::vec3(0, 0, 40));
}

TEST_F(AudioSourceTest, WithoutHistoryDestroyedVoicesAreReusedAndWithItKept) {
    for (const bool keep : {false, true}) {
        device.SetKeepHistory(keep);
        // Taken anew in each round, since the voices of the first round still count in the second.
        const auto before = device.Voices().size();
        for (int i = 0; i < 10; ++i) {
            AudioSource& source = MakeSource();
            source.Play();
            world.Destroy(source.GetSceneObject());
            // The frame lets the destroyed source's voice end before the next source is made, so
            // that one slot can serve all ten.
            Frames(1);
        }
        // Without history the first round needs a single voice even when it begins with none,
        // hence the lower bound of 1. With history each of the ten sources adds its own.
        EXPECT_EQ(device.Voices().size(), keep ? before + 10 : std::max<std::size_t>(before, 1)) << keep;
        EXPECT_EQ(device.History().size(), keep ? 20u : 0u) << keep; // a start and a stop each
    }
}

TEST(WavFileTest, RoundTripsAndRejectsWhatItCannotRead) {
    PcmSound sound;
    sound.channels = 2;
    sound.sampleRate = 22050;
    // Covers zero, both signs and both ends of the 16-bit range. Six samples make three stereo
    // frames.
    sound.samples = {0, 1, -1, 32767, -32768, 1234};
    PcmSound back;
    std::string error;
    ASSERT_TRUE(DecodeWav(EncodeWav(sound), back, error)) << error;
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.sampleRate, 22050);
    EXPECT_EQ(back.samples, sound.samples);

    std::vector<std::uint8_t> bytes = EncodeWav(sound);
    // In the plain 44-byte header, offset 34 is the low byte of the bits per sample.
    bytes[34] = 8; // 8-bit samples
    EXPECT_FALSE(DecodeWav(bytes, back, error));
    EXPECT_NE(error.find("16-bit"), std::string::npos) << error;
    bytes = EncodeWav(sound);
    // Four bytes are one stereo frame. The header still announces the full size, so the decoder
    // has to notice the missing data.
    bytes.resize(bytes.size() - 4); // data chunk cut short
    EXPECT_FALSE(DecodeWav(bytes, back, error));
    EXPECT_FALSE(DecodeWav({'n', 'o', 'p', 'e'}, back, error));

    // The process id keeps test runs at the same time from writing to each other's file.
    const auto path =
        std::filesystem::temp_directory_path() / ("larkspur-wav-" + std::to_string(::getpid()) + ".ogg");
    ASSERT_TRUE(WriteWavFile(path, sound, error));
    AudioClip clip;
    EXPECT_FALSE(clip.LoadFile(path, error)); // WAV bytes behind an .ogg name
    EXPECT_EQ(clip.Length(), 0.0f);
    std::filesystem::remove(path);
}

} // namespace
