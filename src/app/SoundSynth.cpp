/*
 * Turns a JSON list of effect definitions into mono 16-bit WAV files. SynthSounds finds the
 * content folder, ReadSynthEffects parses and checks the definitions, and Synthesize renders each
 * one to samples that are written beside the definitions. An effect is a sum of partials, each a
 * wave or noise with its own envelope, mixed in floating point, scaled to the effect's peak and
 * faded at the end. Nothing random enters, so the same definitions give the same sounds.
 */
#include "app/SoundSynth.h"

#include "game/GameContent.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <ostream>
#include <stdexcept>

namespace Larkspur::App {
namespace {

using Json = nlohmann::json;

// Effects shorter or longer than this are a slip of the pen, not a sound of the game.
constexpr double MaxDuration = 10;
// The last milliseconds fade to silence, so no effect ends in a click.
constexpr double EndFade = 0.005;

// The fallback is used only when the key is absent. A key that is present with another type, null
// included, throws, with where at the front of the message to point to the effect or partial.
double Number(const Json& object, const char* key, double fallback, const std::string& where) {
    if (!object.contains(key)) {
        return fallback;
    }
    const Json& value = object.at(key);
    if (!value.is_number()) {
        throw std::runtime_error(where + ": '" + key + "' must be a number");
    }
    return value.get<double>();
}

SynthPartial ReadPartial(const Json& json, const std::string& where) {
    if (!json.is_object()) {
        throw std::runtime_error(where + ": a partial must be an object");
    }
    SynthPartial partial;
    if (json.contains("wave")) {
        if (!json.at("wave").is_string()) {
            throw std::runtime_error(where + ": 'wave' must be a string");
        }
        partial.wave = json.at("wave").get<std::string>();
        static const char* const waves[] = {"sine", "triangle", "square", "saw", "noise"};
        if (std::find(std::begin(waves), std::end(waves), partial.wave) == std::end(waves)) {
            throw std::runtime_error(where + ": unknown wave '" + partial.wave +
                                     "' (sine, triangle, square, saw or noise)");
        }
    }
    partial.frequency = Number(json, "frequency", partial.frequency, where);
    // In these optional fields 0 means "not set" to Synthesize: no glide for endFrequency, up to
    // the effect's end for length, no filter for lowPass, and a steady cutoff for lowPassEnd.
    partial.endFrequency = Number(json, "endFrequency", 0, where);
    partial.start = Number(json, "start", 0, where);
    partial.length = Number(json, "length", 0, where);
    partial.attack = Number(json, "attack", partial.attack, where);
    partial.decay = Number(json, "decay", partial.decay, where);
    partial.gain = Number(json, "gain", 1, where);
    partial.lowPass = Number(json, "lowPass", 0, where);
    partial.lowPassEnd = Number(json, "lowPassEnd", 0, where);
    if (json.contains("overtones")) {
        for (const Json& overtone : json.at("overtones")) {
            if (!overtone.is_array() || overtone.size() != 2 || !overtone[0].is_number() ||
                !overtone[1].is_number()) {
                throw std::runtime_error(where + ": an overtone is [ratio, gain]");
            }
            partial.overtones.emplace_back(overtone[0].get<double>(), overtone[1].get<double>());
        }
    }
    // The starting frequency must be above 0 because the glide divides by it; endFrequency may be
    // 0, which turns the glide off.
    if (partial.frequency <= 0 || partial.frequency > 20000 || partial.endFrequency < 0 ||
        partial.endFrequency > 20000) {
        throw std::runtime_error(where + ": frequencies must be between 0 and 20000 Hz");
    }
    if (partial.start < 0 || partial.length < 0 || partial.attack < 0 || partial.decay < 0) {
        throw std::runtime_error(where + ": times must not be negative");
    }
    return partial;
}

// Phase counts cycles, not radians, and only its fraction matters: 2.25 is a quarter of the way
// through a cycle. The triangle starts at 1, falls to -1 at half a cycle and climbs back. Noise is
// made in Synthesize and never comes here.
double Wave(const std::string& wave, double phase) {
    const double cycle = phase - std::floor(phase);
    if (wave == "sine") {
        return std::sin(2 * std::numbers::pi * cycle);
    }
    if (wave == "triangle") {
        return 4 * std::abs(cycle - 0.5) - 1;
    }
    if (wave == "square") {
        return cycle < 0.5 ? 1 : -1;
    }
    return 2 * cycle - 1; // saw
}

} // namespace

std::vector<SynthEffect> ReadSynthEffects(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    // The arguments ask for no callback, no exceptions and comments allowed, so bad syntax shows
    // up as a discarded value, tested next.
    const Json json = Json::parse(in, nullptr, false, true);
    if (json.is_discarded() || !json.is_object() || !json.contains("effects") ||
        !json["effects"].is_array()) {
        throw std::runtime_error(file.string() + ": expected {\"effects\": [...]} in JSON");
    }
    std::vector<SynthEffect> effects;
    for (const Json& item : json["effects"]) {
        SynthEffect effect;
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
            throw std::runtime_error(file.string() + ": every effect needs a \"name\"");
        }
        effect.name = item["name"].get<std::string>();
        // With slashes and dots excluded, the name stays a single path component when SynthSounds
        // appends ".wav" to it.
        const bool plainName =
            !effect.name.empty() && std::all_of(effect.name.begin(), effect.name.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
            });
        if (!plainName) {
            throw std::runtime_error(file.string() + ": effect name '" + effect.name +
                                     "' must be lower-case letters, digits and dashes (it names the file)");
        }
        const std::string where = file.filename().string() + ": " + effect.name;
        effect.duration = Number(item, "duration", effect.duration, where);
        effect.peak = Number(item, "peak", effect.peak, where);
        if (effect.duration <= 0 || effect.duration > MaxDuration) {
            throw std::runtime_error(where + ": 'duration' must be above 0 and at most 10 seconds");
        }
        if (effect.peak <= 0 || effect.peak > 0.95) {
            throw std::runtime_error(where + ": 'peak' must be above 0 and at most 0.95");
        }
        if (!item.contains("partials") || !item["partials"].is_array() || item["partials"].empty()) {
            throw std::runtime_error(where + ": 'partials' must be a non-empty list");
        }
        for (std::size_t i = 0; i < item["partials"].size(); ++i) {
            effect.partials.push_back(
                ReadPartial(item["partials"][i], where + ": partials[" + std::to_string(i) + "]"));
        }
        effects.push_back(std::move(effect));
    }
    return effects;
}

Engine::PcmSound Synthesize(const SynthEffect& effect) {
    // Adding 0.5 before the cast rounds to the nearest frame instead of cutting down: 0.25 s at
    // 44100 Hz is 11025 frames.
    const auto frames = static_cast<std::size_t>(effect.duration * effect.sampleRate + 0.5);
    const double rate = effect.sampleRate;
    std::vector<double> mix(frames, 0.0);
    // The fixed seed makes the noise repeatable. The state runs on from one noise partial to the
    // next, so adding or reordering noise partials changes the noise of those after them.
    std::uint32_t noiseState = 0x1234567u;
    for (const SynthPartial& partial : effect.partials) {
        const double length = partial.length > 0 ? partial.length : effect.duration - partial.start;
        const auto first = static_cast<std::size_t>(partial.start * rate + 0.5);
        // A partial that starts after the effect's end gets a negative length (duration 1, start
        // 1.5 gives -0.5). It is raised to 0 before the cast, as converting a negative value to an
        // unsigned type is undefined, and the partial adds nothing.
        const auto count = static_cast<std::size_t>(std::max(0.0, length) * rate + 0.5);
        double phase = 0;
        double filtered = 0;
        for (std::size_t n = 0; n < count && first + n < frames; ++n) {
            const double t = static_cast<double>(n) / rate;
            // Runs from 0 at the partial's first sample to 1 at its last; a single sample would
            // divide by zero, so it stays at 0.
            const double progress = count > 1 ? static_cast<double>(n) / static_cast<double>(count - 1) : 0;
            double envelope = partial.attack > 0 ? std::min(1.0, t / partial.attack) : 1.0;
            if (partial.decay > 0) {
                // The decay counts from the partial's start, not from the end of the attack, so
                // the two overlap: with attack 0.01 and decay 0.1, the level at 0.005 s is 0.5 *
                // exp(-0.05), about 0.48.
                envelope *= std::exp(-t / partial.decay);
            }
            double value = 0;
            if (partial.wave == "noise") {
                noiseState = noiseState * 1664525u + 1013904223u;
                // The upper 24 bits, 0 to 16777215, are mapped to the range from -1 up to just
                // below 1.
                const double white = static_cast<double>(noiseState >> 8) / 8388608.0 - 1.0;
                if (partial.lowPass > 0) {
                    const double cutoff =
                        partial.lowPassEnd > 0
                            ? partial.lowPass * std::pow(partial.lowPassEnd / partial.lowPass, progress)
                            : partial.lowPass;
                    // One-pole low-pass: each sample moves filtered by the fraction alpha towards
                    // the new noise value. A cutoff of 1000 Hz at 44100 Hz gives about 0.13, and a
                    // lower cutoff gives a smaller step and a duller sound.
                    const double alpha = 1 - std::exp(-2 * std::numbers::pi * cutoff / rate);
                    filtered += alpha * (white - filtered);
                    value = filtered;
                } else {
                    value = white;
                }
            } else {
                // Exponential glide, so a pitch sweep sounds even across octaves.
                const double frequency =
                    partial.endFrequency > 0
                        ? partial.frequency * std::pow(partial.endFrequency / partial.frequency, progress)
                        : partial.frequency;
                value = Wave(partial.wave, phase);
                for (const auto& [ratio, gain] : partial.overtones) {
                    value += gain * Wave(partial.wave, phase * ratio);
                }
                // Phase is summed step by step, so a changing frequency bends the wave without a
                // jump. It is not wrapped here, because an overtone with a fractional ratio would
                // jump at each wrap; Wave takes the fraction itself.
                phase += frequency / rate;
            }
            mix[first + n] += partial.gain * envelope * value;
        }
    }
    double peak = 0;
    for (const double value : mix) {
        peak = std::max(peak, std::abs(value));
    }
    // Scaling makes the loudest sample equal effect.peak, so partial gains matter only relative to
    // one another: a mix reaching 2.5 with a peak of 0.5 is multiplied by 0.2. A silent mix keeps
    // scale 0 instead of dividing by zero.
    const double scale = peak > 0 ? effect.peak / peak : 0;
    const auto fadeFrames = static_cast<std::size_t>(EndFade * rate);
    Engine::PcmSound sound;
    sound.channels = 1;
    sound.sampleRate = effect.sampleRate;
    sound.samples.resize(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        double value = mix[n] * scale;
        // left counts from frames down to 1, so the last sample is multiplied by 0. If fadeFrames
        // is 0 the condition is never true, which also avoids the division by zero.
        if (const std::size_t left = frames - n; left <= fadeFrames) {
            value *= static_cast<double>(left - 1) / static_cast<double>(fadeFrames);
        }
        sound.samples[n] = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
    }
    return sound;
}

int SynthSounds(const std::optional<std::filesystem::path>& folder, std::ostream& out, std::ostream& err) {
    const std::filesystem::path content = GameContent::ResolveFolder(folder);
    const std::filesystem::path sounds = content / "sounds";
    std::vector<SynthEffect> effects;
    // All definitions are read before the first file is written, so a mistake in one of them
    // leaves the existing sounds as they were. A failed write later on stops the run but keeps the
    // files already written.
    try {
        effects = ReadSynthEffects(sounds / "effects.json");
    } catch (const std::exception& e) {
        err << "larkspur: " << e.what() << "\n";
        return 1;
    }
    for (const SynthEffect& effect : effects) {
        const Engine::PcmSound sound = Synthesize(effect);
        std::string error;
        const std::filesystem::path file = sounds / (effect.name + ".wav");
        if (!Engine::WriteWavFile(file, sound, error)) {
            err << "larkspur: " << error << "\n";
            return 1;
        }
        // The length comes from the samples made, not from the definition; with one channel,
        // samples divided by rate is seconds.
        out << fmt::format("{}: {:.3f} s\n", (std::filesystem::path("sounds") / file.filename()).string(),
                           static_cast<double>(sound.samples.size()) / sound.sampleRate);
    }
    out << effects.size() << " effects written to " << sounds.string() << "\n";
    return 0;
}

} // namespace Larkspur::App
