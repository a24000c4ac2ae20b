// AudioSystem: the World's sound. It keeps the enabled audio sources, the current values of the
// mixers' exposed parameters, and the listener, which is the active scene object tagged
// "MainCamera" (found by tag; whatever renders the view is not needed). Once per frame, in the
// Render phase after every Update and LateUpdate, it hands each playing source's settings and the
// listener to the device and lets the device advance by the unscaled frame time.
//
// The device is the system's own HeadlessAudioDevice until SetDevice gives another; the host
// (the desktop application) sets one before anything plays.
#pragma once

#include "engine/World.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioMixer;
class AudioMixerGroup;
class AudioSource;

class AudioSystem : public IWorldSystem {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    SystemPhase Phase() const override { return SystemPhase::Render; }
    void Step(World& world) override;

    IAudioDevice& Device() { return *device_; }
    // Null returns to the system's own headless device. Sources playing on the old device stop.
    void SetDevice(IAudioDevice* device);
    HeadlessAudioDevice& OwnHeadlessDevice() { return headless_; }

    // Exposed mixer parameters, in decibels. False when the mixer does not expose the name.
    bool SetFloat(const AudioMixer& mixer, std::string_view name, float decibels);
    bool GetFloat(const AudioMixer& mixer, std::string_view name, float& decibels) const;
    // The linear gain through the group and its parents (1 for none).
    float GroupGain(const AudioMixerGroup* group) const;

    // The active object tagged "MainCamera" (the world's tag index: no walk of the scene).
    SceneObject* MainCamera();

private:
    friend class AudioSource;
    struct Parameter {
        const AudioMixer* mixer;
        std::string name;
        float decibels;
    };
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    const Parameter* FindParameter(const AudioMixer& mixer, std::string_view name) const;

    World& world_;
    HeadlessAudioDevice headless_;
    IAudioDevice* device_;
    std::vector<AudioSource*> sources_;
    std::vector<Parameter> parameters_;
};

} // namespace Engine
