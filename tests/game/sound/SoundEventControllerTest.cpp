/*
 * Checks the sound event controller against simulated time: the World is stepped in frames of
 * 0.125 s and a headless audio device records what was started and when. Play requests give back
 * an id, and the helpers of the fixture turn an id into the controller's copy, its audio source
 * and its volume, or a clip name into start times from the device's history. A copy that has been
 * stopped loses its id first and its scene object only after the fade, so tests look up ids for
 * the first and count the controller's children for the second.
 */
#include "game/sound/SoundEventController.h"

#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace Orlo::Modules::SoundEvents;
using Engine::AudioSource;
using Engine::HeadlessAudioDevice;

// A power of two, so that counted-down delays land exactly on frame boundaries.
constexpr float Frame = 0.125f;

// Runs a call in the Update of the next frame, where game code makes its play requests.
class Caller : public Engine::Component {
public:
    std::function<void()> call;

protected:
    void Update() override {
        if (call) {
            // The request is moved out and the member set to null before it runs, so it happens
            // once, and a request that sets a new call in turn is kept for the next frame.
            auto once = std::move(call);
            call = nullptr;
            once();
        }
    }
};

struct SoundEventControllerTest : ::testing::Test {
    Engine::World world;
    HeadlessAudioDevice& device = world.GetSystem<Engine::AudioSystem>().OwnHeadlessDevice();
    Engine::SceneObject& camera = world.CreateObject("Main Camera");

    Caller& caller = world.CreateObject("Caller").AddComponent<Caller>();

    SoundEventControllerTest() {
        camera.SetTag("MainCamera");
        device.SetKeepHistory(true);
        world.GetLog().SetEcho(false);
        world.Step(Frame); // so the frame time of the first request is a known one
    }

    static std::shared_ptr<SoundEvent> MakeEvent(const std::string& clip, float seconds = 1.0f) {
        auto event = std::make_shared<SoundEvent>();
        event->audioClip = Engine::AudioClip::Silent(clip, seconds);
        return event;
    }
    // The request in the Update of one frame; returns the id once that frame is over.
    int PlayInFrame(const std::shared_ptr<SoundEvent>& event, Engine::SceneObject* tracked = nullptr,
                    bool loop = false) {
        // Written by the request during the step. A result of 0 would mean that it never ran,
        // since ids begin at 1 and a refusal is -1.
        int id = 0;
        caller.call = [&] { id = SoundEventController::PlaySound(event, tracked, loop); };
        world.Step(Frame);
        return id;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(Frame);
        }
    }
    SoundEventController& Controller() { return *SoundEventController::Instance(); }
    const SoundInstance* Copy(int id) { return Controller().FindInstance(id); }
    AudioSource* Source(int id) {
        const SoundInstance* copy = Copy(id);
        return copy ? copy->AudioSource.Get() : nullptr;
    }
    float Volume(int id) { return Source(id) ? Source(id)->volume : -1.0f; }
    // Device time of the n-th start of the clip (from 0), or -1.
    double StartTime(const std::string& clip, int n = 0) {
        for (const auto& event : device.History()) {
            // The count goes down only on a match, because the checks before it cut the condition
            // short: for n = 1 the first match sees 1 and lowers it to 0, the second sees 0 and is
            // returned.
            if (event.kind == HeadlessAudioDevice::EventKind::Play && event.clip == clip && n-- == 0) {
                return event.time;
            }
        }
        return -1;
    }
    int Plays(const std::string& clip) {
        int count = 0;
        for (const auto& event : device.History()) {
            count += event.kind == HeadlessAudioDevice::EventKind::Play && event.clip == clip ? 1 : 0;
        }
        return count;
    }
};

TEST_F(SoundEventControllerTest, NewEventDefaults) {
    const SoundEvent event;
    EXPECT_EQ(event.RandomizedVolume(), 1.0f);
    EXPECT_EQ(event.RandomizedPitch(), 1.0f);
    EXPECT_FALSE(event.SpatialSound());
    EXPECT_EQ(event.MaxInstances(), 5);
    EXPECT_FLOAT_EQ(event.KillFadeOutTime(), 0.2f);
    EXPECT_TRUE(event.PlayDuringPause());
    EXPECT_EQ(event.Duration(), 0.0f);
}

TEST_F(SoundEventControllerTest, IdsCountFromOneAcrossChainedCopiesAndMinusOneWithoutAClip) {
    auto main = MakeEvent("main");
    auto echo = MakeEvent("echo");
    echo->initialDelay = 0.5f;
    // The flag tells whether the last number replaces the event's own delay. The second entry
    // ignores its 0.0 and waits echo's 0.5 s; the third overrides that with 0.25 s, so the copy
    // with id 3 starts before the one with id 2.
    main->chainedSoundEvents = {{nullptr, true, 0.0f}, {echo, false, 0.0f}, {echo, true, 0.25f}};

    EXPECT_EQ(PlayInFrame(main), 1);
    EXPECT_EQ(Controller().PlayingSounds().size(), 3u); // the entry without an event is skipped
    EXPECT_EQ(Copy(2)->Event, echo);
    EXPECT_EQ(Copy(3)->Event, echo);
    EXPECT_EQ(Source(1)->GetSceneObject().Name(), "Audio Clip Instance - SoundEvent (SoundEvent)");
    EXPECT_EQ(Source(1)->GetSceneObject().Parent(), &Controller().GetSceneObject());
    EXPECT_TRUE(Controller().GetSceneObject().KeepAcrossSceneChanges());
    Frames(2);
    EXPECT_EQ(StartTime("echo", 0), StartTime("main") + 0.25); // the overriding delay first
    Frames(2);
    EXPECT_EQ(StartTime("echo", 1), StartTime("main") + 0.5);

    auto silent = std::make_shared<SoundEvent>();
    silent->chainedSoundEvents = {{echo, true, 0.0f}};
    const auto objectsBefore = Controller().GetSceneObject().Children().size();
    // An event without a clip yields no copy and uses up no id, yet its chain is still played: the
    // echo gets id 4, the next after 1 to 3.
    EXPECT_EQ(SoundEventController::PlaySound(silent, nullptr, false), -1);
    EXPECT_EQ(Controller().GetSceneObject().Children().size(), objectsBefore + 1); // only the chained one
    EXPECT_NE(Copy(4), nullptr);
    EXPECT_EQ(SoundEventController::PlaySound(nullptr, nullptr, false), -1);
    EXPECT_EQ(SoundEventController::PlaySound(silent, nullptr, false, 0.0f), -1);
}

TEST_F(SoundEventControllerTest, DelayedOneShotStartsOnRealTimeAndEndsAfterDelayPlusClipThenFades) {
    auto event = MakeEvent("chime", 1.0f);
    event->initialDelay = 0.5f;
    world.GetTime().SetTimeScale(0.5f); // delays and end waits count real time all the same
    const double requested = device.Time();
    const int id = PlayInFrame(event);
    // The request falls at the start of the first frame's 0.125 s. Four frames later, in the fifth
    // step, 0.5 s have passed and the clip starts; halving the time scale doesn't stretch this.
    Frames(3);
    EXPECT_EQ(Plays("chime"), 0);
    Frames(1);
    ASSERT_EQ(Plays("chime"), 1);
    const double started = StartTime("chime");
    EXPECT_DOUBLE_EQ(started - requested, 0.5);

    // The copy is stopped 1.5 s after it started (its delay again plus the clip).
    Frames(11);
    EXPECT_NE(Copy(id), nullptr);
    Frames(1);
    EXPECT_EQ(Copy(id), nullptr);
    // A fading copy no longer answers to its id, although its object is still there.
    EXPECT_FALSE(SoundEventController::KillSound(id));
    // Fading on scaled time: 0.2 s of game time is 0.4 s of frames at half speed.
    ASSERT_EQ(Controller().GetSceneObject().Children().size(), 1u);
    // Half speed brings 0.0625 s of game time per frame: three frames give 0.1875 s, just short of
    // the fade's 0.2 s, and the fourth passes it.
    Frames(3);
    EXPECT_EQ(Controller().GetSceneObject().Children().size(), 1u);
    Frames(1);
    EXPECT_EQ(Controller().GetSceneObject().Children().size(), 0u);
}

TEST_F(SoundEventControllerTest, AtTimeScaleZeroDelaysGoOnButFadesStandStill) {
    auto event = MakeEvent("chime", 0.25f);
    event->initialDelay = 0.25f;
    world.GetTime().SetTimeScale(0);
    const int id = PlayInFrame(event);
    Frames(1);
    EXPECT_EQ(Plays("chime"), 0);
    Frames(1);
    EXPECT_EQ(Plays("chime"), 1);
    // From the start of the clip, the end wait is the 0.25 s delay again plus the 0.25 s clip,
    // which is four frames: alive after three, ended by the fourth.
    Frames(3);
    ASSERT_NE(Copy(id), nullptr);
    Frames(1);
    EXPECT_EQ(Copy(id), nullptr); // ended by its end wait
    AudioSource* fading = nullptr;
    for (auto* source : world.FindObjectsOfType<AudioSource>()) {
        fading = source;
    }
    ASSERT_NE(fading, nullptr);
    const float volume = fading->volume;
    Frames(20);
    ASSERT_EQ(Controller().GetSceneObject().Children().size(), 1u);
    EXPECT_EQ(fading->volume, volume);
    world.GetTime().SetTimeScale(1);
    Frames(3);
    EXPECT_EQ(Controller().GetSceneObject().Children().size(), 0u);
}

TEST_F(SoundEventControllerTest, LoopReplaysAfterClipAndGapUntilKilled) {
    auto event = MakeEvent("music", 1.0f);
    event->delayBetweenLoops = 0.5f;
    event->killFadeOutTime = 0;
    const int id = PlayInFrame(event, nullptr, true);
    EXPECT_FALSE(Copy(id)->Loop); // looping is the controller's, not the source's
    EXPECT_FALSE(Source(id)->loop);
    Frames(29); // 3.75 s: starts at 0, 1.5, 3
    ASSERT_EQ(Plays("music"), 3);
    EXPECT_DOUBLE_EQ(StartTime("music", 1) - StartTime("music", 0), 1.5);
    EXPECT_DOUBLE_EQ(StartTime("music", 2) - StartTime("music", 1), 1.5);

    // Killed without a fade: silent at once, gone at the end of the frame.
    EXPECT_TRUE(SoundEventController::KillSound(id));
    EXPECT_EQ(device.CountPlaying("music"), 0);
    Frames(1);
    EXPECT_EQ(Controller().GetSceneObject().Children().size(), 0u);
    // These 2.5 s exceed the loop period of 1.5 s, so a replay that outlived the kill would show
    // up as a fourth start.
    Frames(20);
    EXPECT_EQ(Plays("music"), 3);
    EXPECT_FALSE(SoundEventController::KillSound(id));
}

TEST_F(SoundEventControllerTest, NonSpatialLimitKeepsTheOldestCopiesHeard) {
    auto event = MakeEvent("tap", 10.0f);
    event->killFadeOutTime = 0;
    std::vector<int> ids;
    for (int i = 0; i < 7; ++i) {
        ids.push_back(SoundEventController::PlaySound(event, nullptr, false));
    }
    Frames(1);
    for (int i = 0; i < 7; ++i) {
        // The event keeps the default limit of 5. Copies beyond it are muted and not stopped: they
        // keep their ids and can be heard again later.
        EXPECT_EQ(Volume(ids[static_cast<std::size_t>(i)]), i < 5 ? 1.0f : 0.0f) << i;
    }
    // When an old copy ends, the next newest is heard.
    SoundEventController::KillSound(ids[0]);
    Frames(1);
    // The remaining copies are ranked anew: ids[5] is now the fifth oldest and gets its volume
    // back, ids[6] is the sixth and stays muted.
    EXPECT_EQ(Volume(ids[5]), 1.0f);
    EXPECT_EQ(Volume(ids[6]), 0.0f);
    // What the device mixes follows the volume.
    EXPECT_EQ(device.FindVoice(Source(ids[6])->Voice())->settings.gain, 0.0f);
    EXPECT_EQ(device.FindVoice(Source(ids[5])->Voice())->settings.gain, 1.0f);
}

TEST_F(SoundEventControllerTest, SpatialLimitKeepsTheCopiesNearestTheCameraAsItMoves) {
    auto event = MakeEvent("chime", 10.0f);
    event->spatialSound = true;
    event->volume = {0.8f, 0.8f};
    std::vector<int> ids;
    for (int i = 0; i < 7; ++i) {
        auto& spot = world.CreateObject("Spot " + std::to_string(i));
        // Spots lie 2 apart from x = 0 to 12. From a camera at 12, spot 2 is 8 away and spot 1 is
        // 10 away, which puts it sixth.
        spot.GetTransform().SetPosition({static_cast<float>(i) * 2.0f, 0, 0});
        ids.push_back(SoundEventController::PlaySound(event, &spot, false));
    }
    // Placement and fall-off from the event.
    AudioSource& first = *Source(ids[0]);
    EXPECT_EQ(first.spatialBlend, 1.0f);
    EXPECT_EQ(first.rolloffMode, Engine::AudioRolloffMode::Linear);
    EXPECT_EQ(first.minDistance, 5.0f);
    EXPECT_EQ(first.maxDistance, 15.0f);
    EXPECT_EQ(Source(ids[3])->GetTransform().Position(), glm::vec3(6, 0, 0));

    Frames(1); // camera at the origin: spots 0..4 are nearest
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Volume(ids[static_cast<std::size_t>(i)]), i < 5 ? 0.8f : 0.0f) << i;
    }
    camera.GetTransform().SetPosition({12, 0, 0}); // now spots 2..6
    Frames(1);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Volume(ids[static_cast<std::size_t>(i)]), i >= 2 ? 0.8f : 0.0f) << i;
    }
    // Heard by linear distance from the camera: spot 6 at 0 m is full, spot 2 at 8 m is 0.7 of it.
    EXPECT_FLOAT_EQ(device.FindVoice(Source(ids[6])->Voice())->heardGain, 0.8f);
    // Linear fall-off between 5 and 15: at 8 the gain is 1 - (8 - 5) / (15 - 5) = 0.7. Distance
    // shows in the device's gain and not in the source's volume, which stays 0.8.
    EXPECT_NEAR(device.FindVoice(Source(ids[2])->Voice())->heardGain, 0.8f * 0.7f, 1e-5f);
}

TEST_F(SoundEventControllerTest, WithoutAMainCameraNoLimitIsApplied) {
    camera.SetTag("Untagged");
    auto event = MakeEvent("tap", 10.0f);
    event->maxInstances = 1;
    const int a = SoundEventController::PlaySound(event, nullptr, false);
    const int b = SoundEventController::PlaySound(event, nullptr, false);
    Frames(2);
    EXPECT_EQ(Volume(a), 1.0f);
    EXPECT_EQ(Volume(b), 1.0f);
    camera.SetTag("MainCamera");
    Frames(1);
    // With the tag back, one frame is enough to apply the limit of 1 to sounds already playing; b
    // is the newer one and is muted.
    EXPECT_EQ(Volume(b), 0.0f);
}

TEST_F(SoundEventControllerTest, FollowedObjectsAndTheirDestruction) {
    auto stays = MakeEvent("stays", 10.0f);
    auto killed = MakeEvent("killed", 10.0f);
    killed->killWhenTrackedObjectIsDestroyed = true;
    killed->killFadeOutTime = 0.25f;
    auto& walker = world.CreateObject("Walker");
    walker.GetTransform().SetPosition({1, 0, 0});
    const int a = SoundEventController::PlaySound(stays, &walker, false);
    const int b = SoundEventController::PlaySound(killed, &walker, false);
    const int c = SoundEventController::PlaySound(killed, nullptr, false); // never had one to follow

    walker.GetTransform().SetPosition({4, 0, 2});
    Frames(1);
    EXPECT_EQ(Source(a)->GetTransform().Position(), glm::vec3(4, 0, 2));
    EXPECT_EQ(Source(b)->GetTransform().Position(), glm::vec3(4, 0, 2));
    // For an event that is killed with its object, having no object counts as having lost it, so c
    // is stopped in its first frame.
    EXPECT_EQ(Copy(c), nullptr);

    world.Destroy(walker);
    Frames(1); // destroyed at the end of this frame
    ASSERT_NE(Copy(b), nullptr);
    Frames(1);
    EXPECT_EQ(Copy(b), nullptr); // stopped, and fading
    ASSERT_NE(Copy(a), nullptr);
    // A copy that outlives its object stays at the last position it followed.
    EXPECT_EQ(Source(a)->GetTransform().Position(), glm::vec3(4, 0, 2));
    // These are a and the fading b. The 0.25 s fade of c took the two frames since it was stopped,
    // and b needs the next two.
    EXPECT_EQ(Controller().GetSceneObject().Children().size(), 2u);
    Frames(2);
    EXPECT_EQ(Controller().GetSceneObject().Children().size(), 1u);
}

TEST_F(SoundEventControllerTest, EachCopyDrawsItsOwnPitchAndVolumeWithinTheRanges) {
    auto event = MakeEvent("chime", 10.0f);
    event->pitch = {0.9f, 1.1f};
    event->volume = {0.5f, 0.7f};
    event->maxInstances = 100;
    std::vector<float> pitches;
    for (int i = 0; i < 40; ++i) {
        const int id = SoundEventController::PlaySound(event, nullptr, false);
        const AudioSource& source = *Source(id);
        EXPECT_GE(source.pitch, 0.9f);
        EXPECT_LE(source.pitch, 1.1f);
        EXPECT_GE(source.volume, 0.5f);
        EXPECT_LE(source.volume, 0.7f);
        EXPECT_EQ(Copy(id)->DesiredVolume, source.volume);
        pitches.push_back(source.pitch);
    }
    std::sort(pitches.begin(), pitches.end());
    // A single draw shared by all copies would give a spread of 0, while 40 separate draws
    // practically never all fall within half of the 0.2 wide range.
    EXPECT_GT(pitches.back() - pitches.front(), 0.1f);
}

TEST_F(SoundEventControllerTest, PauseMenuHoldsOnlyEventsThatDoNotPlayDuringPause) {
    auto music = MakeEvent("music", 10.0f);
    auto click = MakeEvent("click", 10.0f);
    click->playDuringPause = false;
    click->initialDelay = 0.25f;
    auto held = MakeEvent("held", 10.0f);
    held->playDuringPause = false;
    const int m = SoundEventController::PlaySound(music, nullptr, false);
    SoundEventController::PlaySound(click, nullptr, false);
    const int h = SoundEventController::PlaySound(held, nullptr, false);
    SoundEventController::SetPause(true);
    EXPECT_TRUE(Controller().InPauseMenu());
    // One second, four times the delay of click, so a delay that ran on during the pause would
    // have started it.
    Frames(8);
    EXPECT_TRUE(Source(m)->IsPlaying());
    EXPECT_FALSE(Source(h)->IsPlaying());
    EXPECT_EQ(Plays("click"), 0); // its delay stands still
    SoundEventController::SetPause(false);
    Frames(1);
    EXPECT_TRUE(Source(h)->IsPlaying());
    // The full 0.25 s is still to come when the menu closes: the first frame leaves 0.125 s, the
    // second starts the clip.
    EXPECT_EQ(Plays("click"), 0);
    Frames(1);
    EXPECT_EQ(Plays("click"), 1);
}

TEST_F(SoundEventControllerTest, NothingPlaysOnceTheControllerIsDestroyed) {
    auto event = MakeEvent("chime");
    ASSERT_EQ(SoundEventController::PlaySound(event, nullptr, false), 1);
    world.Destroy(Controller().GetSceneObject());
    Frames(1);
    EXPECT_EQ(SoundEventController::Instance(), nullptr);
    EXPECT_EQ(SoundEventController::PlaySound(event, nullptr, false), -1);
    event->Play(); // logs nothing, plays nothing
    // The copies are children of the controller's object and go with it.
    EXPECT_EQ(world.FindObjectsOfType<AudioSource>().size(), 0u);
}

} // namespace
