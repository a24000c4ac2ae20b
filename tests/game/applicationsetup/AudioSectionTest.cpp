/*
 * Follows a volume setting from AudioSection through the mixer's decibel parameters to the stored
 * preference and the gain of playing voices. StartSettings wires a PlayerSettings component to a
 * small mixer and steps one frame, during which stored values or defaults are applied. The tests
 * then change volumes and read them back with Decibels and Stored. What is stored is the value the
 * mixer reports back, not the number passed in.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/applicationsetup/PlayerSettings.h"
#include "game/support/GameWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Larkspur::ApplicationSetup::PlayerSettings;
using Larkspur::ApplicationSetup::Settings::Sections::AudioSection;
using Larkspur::ApplicationSetup::Settings::Sections::SettingsSection;

// The game's mixer layout: effects and music under master, each with its own volume parameter.
struct Mixer {
    // Member order matters here: Group copies the mixer pointer, so the mixer must be initialised
    // first, and master must exist before the two groups that take it as parent.
    std::shared_ptr<Engine::AudioMixer> mixer = std::make_shared<Engine::AudioMixer>();
    std::shared_ptr<Engine::AudioMixerGroup> master = Group("MasterVolume", nullptr);
    std::shared_ptr<Engine::AudioMixerGroup> effects = Group("SoundEffectsVolume", master);
    std::shared_ptr<Engine::AudioMixerGroup> music = Group("MusicVolume", master);

    Mixer() {
        mixer->exposedParameters = {{"MasterVolume", 0}, {"SoundEffectsVolume", 0}, {"MusicVolume", 0}};
    }
    std::shared_ptr<Engine::AudioMixerGroup> Group(const char* parameter,
                                                   std::shared_ptr<Engine::AudioMixerGroup> parent) {
        auto group = std::make_shared<Engine::AudioMixerGroup>();
        group->mixer = mixer;
        group->parent = std::move(parent);
        group->volumeParameter = parameter;
        return group;
    }
};

struct AudioSectionTest : ::testing::Test {
    Larkspur::Testing::GameWorld game;
    Mixer layout;

    PlayerSettings& StartSettings() {
        auto& settings = game.World().CreateObject("PlayerSettings").AddComponent<PlayerSettings>();
        // The groups and defaults must be in place before the step below, since the first frame
        // already uses them.
        AudioSection& audio = settings.AudioSettings();
        audio.masterGroup = layout.master;
        audio.soundEffectsGroup = layout.effects;
        audio.musicGroup = layout.music;
        audio.defaultMasterVolume = 1.0f;
        audio.defaultEffectsVolume = 0.8f;
        audio.defaultMusicVolume = 0.5f;
        game.Step(0.1f); // its first frame restores the settings
        return settings;
    }
    // The check fails when the mixer doesn't expose the parameter, so the zero returned then isn't
    // mistaken for a real 0 dB.
    float Decibels(const char* name) {
        float value = 0;
        EXPECT_TRUE(game.World().GetSystem<Engine::AudioSystem>().GetFloat(*layout.mixer, name, value));
        return value;
    }
    float Stored(const char* name) {
        // Stored volumes lie between 0.0001 and 1, so -1 clearly marks a missing key.
        return game.Preferences().GetFloat(std::string("LKP_UserPrefs_") + name, -1);
    }
};

TEST_F(AudioSectionTest, VolumesMapToDecibelsAndStoreWhatTheMixerReadsBack) {
    AudioSection& audio = StartSettings().AudioSettings();
    struct Case {
        float value;
        float decibels;
        float stored;
    };
    // Decibels are 20 times the base-10 logarithm of the volume, so 0.1 gives -20. Zero has no
    // logarithm and is raised to 0.0001, which gives -80, while 2 is cut to 1, which gives 0.
    for (const Case c : {Case{0.0f, -80.0f, 0.0001f}, Case{0.5f, -6.0206f, 0.5f}, Case{1.0f, 0.0f, 1.0f},
                         Case{2.0f, 0.0f, 1.0f}, Case{0.1f, -20.0f, 0.1f}}) {
        SCOPED_TRACE(c.value);
        audio.SetSoundEffectsVolume(c.value);
        EXPECT_NEAR(Decibels("SoundEffectsVolume"), c.decibels, 1e-3f);
        EXPECT_NEAR(Stored("SoundEffectsVolume"), c.stored, 1e-6f);
        EXPECT_NEAR(audio.SoundEffectsVolume(), c.stored, 1e-6f);
    }
    // 6 dB would be a factor of about 2, so the way back is capped at 1 too.
    EXPECT_FLOAT_EQ(AudioSection::VolumeToValue(6.0f), 1.0f);
    EXPECT_FLOAT_EQ(AudioSection::VolumeToValue(-80.0f), 0.0001f);
}

TEST_F(AudioSectionTest, FirstStartStoresTheDefaultsAndTheNextStartRestoresWhatWasSet) {
    StartSettings();
    EXPECT_FLOAT_EQ(Stored("MasterVolume"), 1.0f);
    EXPECT_FLOAT_EQ(Stored("SoundEffectsVolume"), 0.8f);
    EXPECT_FLOAT_EQ(Stored("MusicVolume"), 0.5f);
    EXPECT_NEAR(Decibels("MusicVolume"), 20.0f * std::log10(0.5f), 1e-4f);

    // Zero is a value the player can choose: after the restart it must come back as -80 dB and not
    // be taken for unset and replaced by the default 0.8.
    PlayerSettings::GetInstance()->AudioSettings().SetSoundEffectsVolume(0.0f);
    PlayerSettings::GetInstance()->AudioSettings().SetMusicVolume(0.25f);
    game.Restart();
    // Assigns the same defaults again, so the different values read below can only come from the
    // preferences that outlived the restart.
    StartSettings();
    EXPECT_FLOAT_EQ(Decibels("SoundEffectsVolume"), -80.0f);
    EXPECT_NEAR(Decibels("MusicVolume"), 20.0f * std::log10(0.25f), 1e-4f);
    EXPECT_NEAR(PlayerSettings::GetInstance()->AudioSettings().MusicVolume(), 0.25f, 1e-6f);
}

TEST_F(AudioSectionTest, EffectsAtZeroSilenceEffectsSourcesAndNotMusic) {
    AudioSection& audio = StartSettings().AudioSettings();
    auto clip = Engine::AudioClip::Silent("clip", 10.0f);
    auto& chime = game.World().CreateObject("Chime").AddComponent<Engine::AudioSource>();
    chime.clip = clip;
    chime.outputAudioMixerGroup = layout.effects;
    auto& music = game.World().CreateObject("Music").AddComponent<Engine::AudioSource>();
    music.clip = clip;
    music.outputAudioMixerGroup = layout.music;
    chime.Play();
    music.Play();
    audio.SetSoundEffectsVolume(0.0f);
    // The gains are read after a step, which carries the new volume to the voices.
    game.Step(0.1f);
    const auto& device = game.World().GetSystem<Engine::AudioSystem>().OwnHeadlessDevice();
    // Exactly zero, although -80 dB alone would leave a factor of 0.0001: the bottom of the range
    // counts as silence.
    EXPECT_EQ(device.FindVoice(chime.Voice())->settings.gain, 0.0f);
    EXPECT_NEAR(device.FindVoice(music.Voice())->settings.gain, 0.5f, 1e-5f);
    audio.SetMasterVolume(0.5f);
    game.Step(0.1f);
    // The master volume multiplies the group's own: 0.5 times 0.5.
    EXPECT_NEAR(device.FindVoice(music.Voice())->settings.gain, 0.25f, 1e-5f);
}

TEST_F(AudioSectionTest, AMixerWithoutTheParameterStoresTheDefault) {
    // Removed before the settings start, while the effects and music groups still name their
    // parameters.
    layout.mixer->exposedParameters = {{"MasterVolume", 0}};
    AudioSection& audio = StartSettings().AudioSettings();
    audio.SetMusicVolume(0.1f);
    // The mixer has nothing to read back, so the default 0.5 is stored and the requested 0.1 is
    // lost.
    EXPECT_FLOAT_EQ(Stored("MusicVolume"), 0.5f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.5f);
}

TEST_F(AudioSectionTest, TypedValuesUnderTheUserPrefsKeys) {
    SettingsSection section;
    section.SetValue(true, "Flag");
    EXPECT_TRUE(section.GetValue("Flag", false));
    EXPECT_EQ(game.Preferences().GetInt("LKP_UserPrefs_Flag"), 1);
    section.SetValue(2, "Flag");
    // A stored 2 reads as false, not as the fallback true, so being non-zero isn't enough to count
    // as true. Read as a number, the same key still gives 2.
    EXPECT_FALSE(section.GetValue("Flag", true));
    EXPECT_EQ(section.GetValue("Flag", 0), 2.0f);
    EXPECT_TRUE(section.GetValue("Missing", true));
    section.SetValue("fr", "Language");
    EXPECT_EQ(section.GetValue("Language", "en"), "fr");
    section.SetValue(0.25f, "Speed");
    EXPECT_EQ(section.GetValue("Speed", 1.0f), 0.25f);
}

} // namespace
