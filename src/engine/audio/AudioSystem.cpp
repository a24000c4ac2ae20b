/*
 * Connects audio sources and mixer parameters to one device. Sources add and remove themselves
 * through Register and Unregister, and each stores its index in sources_ so that removal needs no
 * search. Parameter values set at run time are kept here rather than in the mixer assets, and
 * GroupGain reads them whenever a source builds its settings, so a SetFloat is heard from the next
 * Step on. device_ is never null: it starts at the system's own headless device and returns there
 * when SetDevice gets null.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace Engine {

AudioSystem::AudioSystem(World& world) : world_(world), device_(&headless_) {}

AudioSystem::~AudioSystem() {
    for (AudioSource* source : sources_) {
        // Sources may outlive the system; with the pointer cleared, their later calls skip the
        // device and Unregister.
        source->system_ = nullptr;
        source->systemSlot_ = -1;
    }
}

void AudioSystem::Register(AudioSource& source) {
    source.system_ = this;
    if (source.systemSlot_ >= 0) {
        return;
    }
    source.systemSlot_ = static_cast<int>(sources_.size());
    sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    if (source.systemSlot_ < 0) {
        return;
    }
    // Swap with the last: the order of sources does not matter to the mix.
    const auto slot = static_cast<std::size_t>(source.systemSlot_);
    AudioSource* last = sources_.back();
    sources_[slot] = last;
    // When the source is itself the last one, this writes its own slot back, so its slot must be
    // set to -1 after this line, not before.
    last->systemSlot_ = source.systemSlot_;
    sources_.pop_back();
    source.systemSlot_ = -1;
}

void AudioSystem::SetDevice(IAudioDevice* device) {
    IAudioDevice* next = device ? device : &headless_;
    if (next == device_) {
        return;
    }
    // A voice id has meaning only on the device that created it. Resetting it to 0 makes the next
    // Play create a voice on the new device; the sound does not carry over.
    for (AudioSource* source : sources_) {
        if (source->voice_ != 0) {
            device_->DestroyVoice(source->voice_);
            source->voice_ = 0;
            source->paused_ = false;
        }
    }
    device_ = next;
}

const AudioSystem::Parameter* AudioSystem::FindParameter(const AudioMixer& mixer,
                                                         std::string_view name) const {
    for (const Parameter& parameter : parameters_) {
        if (parameter.mixer == &mixer && parameter.name == name) {
            return &parameter;
        }
    }
    return nullptr;
}

bool AudioSystem::SetFloat(const AudioMixer& mixer, std::string_view name, float decibels) {
    if (!mixer.FindParameter(name)) {
        return false;
    }
    for (Parameter& parameter : parameters_) {
        if (parameter.mixer == &mixer && parameter.name == name) {
            parameter.decibels = decibels;
            return true;
        }
    }
    // An entry is created only on the first set; until then GetFloat answers with the asset's
    // default. Entries are keyed by the mixer's address as well as the name, so two mixers can
    // expose the same name independently.
    parameters_.push_back({&mixer, std::string(name), decibels});
    return true;
}

bool AudioSystem::GetFloat(const AudioMixer& mixer, std::string_view name, float& decibels) const {
    const ExposedMixerParameter* exposed = mixer.FindParameter(name);
    if (!exposed) {
        return false;
    }
    const Parameter* current = FindParameter(mixer, name);
    decibels = current ? current->decibels : exposed->defaultValue;
    return true;
}

float AudioSystem::GroupGain(const AudioMixerGroup* group) const {
    float gain = 1;
    // A parent chain longer than this is a cycle in the content; stop rather than loop.
    int depth = 0;
    for (; group && depth < 16; group = group->parent.get(), ++depth) {
        float decibels = 0;
        // A group without a mixer, a parameter name or a matching exposed parameter counts as gain
        // 1. Two groups at -20 dB each give 0.1 * 0.1 = 0.01.
        if (group->mixer && !group->volumeParameter.empty() &&
            GetFloat(*group->mixer, group->volumeParameter, decibels)) {
            gain *= DecibelsToGain(decibels);
        }
    }
    return gain;
}

SceneObject* AudioSystem::MainCamera() {
    return world_.FindWithTag(MainCameraTag);
}

void AudioSystem::Step(World& world) {
    // Without a camera the device keeps the last listener it was given. Listener and settings go
    // in before Update, which uses them for this frame.
    if (SceneObject* camera = MainCamera()) {
        const Transform& transform = camera->GetTransform();
        device_->SetListener(transform.Position(), transform.Rotation());
    }
    for (AudioSource* source : sources_) {
        if (source->voice_ != 0) {
            device_->Apply(source->voice_, source->CurrentSettings());
        }
    }
    device_->Update(world.GetTime().UnscaledDeltaTime());
}

} // namespace Engine
