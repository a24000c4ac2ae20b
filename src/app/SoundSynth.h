// `larkspur content synth-sounds [DIR]`: the game's sound effects, made from the parameters
// authored in DIR/sounds/effects.json into one WAV file each under DIR/sounds/ (44.1 kHz, 16-bit
// mono). The synthesis is deterministic: the same parameters give the same bytes.
//
// An effect is a list of partials, each a waveform at a frequency (optionally gliding to another),
// starting at an offset, shaped by an attack and an exponential decay, with optional overtones at
// frequency ratios; noise partials may be low-pass filtered with a sweeping cut-off. The sum is
// normalised to the effect's peak and faded out over its last few milliseconds.
//
//     {"effects": [{"name": "sale-chime", "duration": 0.9, "peak": 0.7,
//                   "partials": [{"wave": "sine", "frequency": 1046.5, "start": 0, "attack": 0.002,
//                                 "decay": 0.25, "gain": 1, "overtones": [[2.76, 0.3]]}]}]}
#pragma once

#include "engine/audio/WavFile.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Larkspur::App {

struct SynthPartial {
    std::string wave = "sine"; // sine, triangle, square, saw, noise
    double frequency = 440;
    double endFrequency = 0; // glide target over the partial's length; 0 for none
    double start = 0;
    double length = 0; // 0: until the effect ends
    double attack = 0.002;
    double decay = 0.3; // time constant of the exponential decay; 0 for none
    double gain = 1;
    std::vector<std::pair<double, double>> overtones; // (frequency ratio, gain)
    double lowPass = 0;    // noise only: one-pole low-pass cut-off in Hz, 0 for none
    double lowPassEnd = 0; // its value at the end of the partial (a sweep), 0 for constant
};

struct SynthEffect {
    std::string name;
    double duration = 0.5;
    double peak = 0.7;
    int sampleRate = 44100;
    std::vector<SynthPartial> partials;
};

// Reads the effects; throws std::runtime_error with a message naming the effect and field.
std::vector<SynthEffect> ReadSynthEffects(const std::filesystem::path& file);
Engine::PcmSound Synthesize(const SynthEffect& effect);

int SynthSounds(const std::optional<std::filesystem::path>& folder, std::ostream& out, std::ostream& err);

} // namespace Larkspur::App
