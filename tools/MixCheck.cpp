// larkspur_mixcheck: measures a mix that `larkspur play --log-sales` wrote through OpenAL Soft's
// wave-file backend, against the run's list of sales.
//
//   larkspur_mixcheck MIX.wav SALES.txt CHIME.wav MUSIC.ogg MUSIC_VOLUME [--chimes-silent]
//
// Each chime is found by matching: its first 0.1 s (the attack of its opening partial and a burst
// of noise), resampled to the mix's rate at every pitch the event may draw (0.97 to 1.03, in
// steps of 0.0025), is slid along the mix (left and right averaged) from 20 ms before each sale to
// 40 ms after; the best normalised correlation says whether the chime is there (0.3 or more; the
// market's marimba stays far below, being harmonic where the chime's bar is not) and where it
// starts. A chime's level is that of the matched copy (its gain times the clip's level over those
// 0.1 s). Only sales whose desks are near enough to the listener to be heard are checked. Onsets
// are compared with the mixer's clock logged at each sale and must lie within one frame (1/60 s);
// on a quiet machine that clock is the sale's play time, on a loaded one the run falls behind it.
//
// The music's level is the mix's level away from every sale (from 0.2 s before to 1.2 s after),
// compared with the music file's own level over the mix's length scaled by MUSIC_VOLUME, within
// 1.5 dB. With --chimes-silent no chime may be found at any sale, while the music is checked as
// before.
//
// Prints every measurement; exits 0 when all checks pass, 1 when one fails, 2 for bad input.
#include "engine/audio/OggVorbisStream.h"
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr double TemplateSeconds = 0.1;
constexpr double MatchThreshold = 0.3;
// The chime's event fades to silence at 40 world units; beyond 34 it is too quiet to find.
constexpr double AudibleDistance = 34.0;

struct Sale {
    int frame = 0;
    double time = 0;
    double mixer = 0;
    double distance = 0;
};

std::vector<double> Mono(const Engine::PcmSound& sound) {
    const auto channels = static_cast<std::size_t>(sound.channels);
    std::vector<double> mono(sound.samples.size() / channels);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        double sum = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            sum += sound.samples[i * channels + c];
        }
        mono[i] = sum / (32768.0 * static_cast<double>(channels));
    }
    return mono;
}

// The clip's first `seconds`, as the mixer plays it at `pitch` and `rate` (linear interpolation).
std::vector<double> Resampled(const std::vector<double>& clip, double clipRate, double pitch, double rate,
                              double seconds) {
    std::vector<double> out(static_cast<std::size_t>(seconds * rate));
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double position = static_cast<double>(n) * pitch * clipRate / rate;
        const auto index = static_cast<std::size_t>(position);
        const double fraction = position - static_cast<double>(index);
        const double a = index < clip.size() ? clip[index] : 0;
        const double b = index + 1 < clip.size() ? clip[index + 1] : 0;
        out[n] = a + (b - a) * fraction;
    }
    return out;
}

struct Match {
    double score = 0; // normalised correlation
    std::size_t at = 0;
    double gain = 0;
    double pitch = 1;
};

// The best match of any template in the mix at a start from `from` to `to`.
Match BestMatch(const std::vector<double>& mix, const std::vector<std::vector<double>>& templates,
                const std::vector<double>& pitches, std::size_t from, std::size_t to) {
    Match best;
    for (std::size_t t = 0; t < templates.size(); ++t) {
        const std::vector<double>& shape = templates[t];
        double shapeEnergy = 0;
        for (double v : shape) {
            shapeEnergy += v * v;
        }
        for (std::size_t at = from; at < to && at + shape.size() <= mix.size(); ++at) {
            double dot = 0;
            double energy = 0;
            for (std::size_t i = 0; i < shape.size(); ++i) {
                dot += mix[at + i] * shape[i];
                energy += mix[at + i] * mix[at + i];
            }
            const double score = dot / std::sqrt(std::max(shapeEnergy * energy, 1e-30));
            if (score > best.score) {
                best = {score, at, dot / shapeEnergy, pitches[t]};
            }
        }
    }
    return best;
}

double Decibels(double rms) {
    return 20 * std::log10(std::max(rms, 1e-9));
}

bool ReadSales(const std::string& path, std::vector<Sale>& sales, double& mixerAtFirstFrame) {
    std::ifstream file(path);
    if (!file) {
        return false;
    }
    std::string line;
    mixerAtFirstFrame = -1;
    while (std::getline(file, line)) {
        Sale sale;
        double mixer = 0;
        if (std::sscanf(line.c_str(), "sale: frame %d, time %lf s, mixer %lf s, distance %lf", &sale.frame,
                        &sale.time, &sale.mixer, &sale.distance) == 4) {
            sales.push_back(sale);
        } else if (line.rfind("sound: ", 0) == 0 && line.find(", mixer ") != std::string::npos &&
                   std::sscanf(line.c_str() + line.find(", mixer "), ", mixer %lf", &mixer) == 1) {
            mixerAtFirstFrame = mixer;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::cerr << "usage: larkspur_mixcheck MIX.wav SALES.txt CHIME.wav MUSIC.ogg MUSIC_VOLUME "
                     "[--chimes-silent]\n";
        return 2;
    }
    const bool chimesSilent = argc > 6 && std::string(argv[6]) == "--chimes-silent";
    const double musicVolume = std::atof(argv[5]);
    std::string error;
    Engine::PcmSound mixSound;
    if (!Engine::ReadWavFile(argv[1], mixSound, error)) {
        std::cerr << "mixcheck: " << argv[1] << ": " << error << "\n";
        return 2;
    }
    std::vector<Sale> sales;
    double mixerStart = -1;
    if (!ReadSales(argv[2], sales, mixerStart) || mixerStart < 0) {
        std::cerr << "mixcheck: " << argv[2] << " holds no mixer clock (run with --log-sales and sound)\n";
        return 2;
    }
    Engine::PcmSound chimeSound;
    if (!Engine::ReadWavFile(argv[3], chimeSound, error)) {
        std::cerr << "mixcheck: " << argv[3] << ": " << error << "\n";
        return 2;
    }
    Engine::OggVorbisStream music;
    if (!music.Open(argv[4], error)) {
        std::cerr << "mixcheck: " << argv[4] << ": " << error << "\n";
        return 2;
    }

    const double rate = mixSound.sampleRate;
    const std::vector<double> mix = Mono(mixSound);
    const double mixSeconds = static_cast<double>(mix.size()) / rate;
    const std::vector<double> chime = Mono(chimeSound);
    std::vector<double> pitches;
    std::vector<std::vector<double>> templates;
    for (int k = 0; k <= 24; ++k) {
        pitches.push_back(0.97 + 0.0025 * k);
        templates.push_back(Resampled(chime, chimeSound.sampleRate, pitches.back(), rate, TemplateSeconds));
    }
    double chimeLevel = 0;
    for (double v : templates[12]) {
        chimeLevel += v * v / static_cast<double>(templates[12].size());
    }
    chimeLevel = Decibels(std::sqrt(chimeLevel));
    const auto sample = [&](double seconds) {
        return static_cast<std::size_t>(std::clamp(seconds, 0.0, mixSeconds) * rate);
    };
    std::printf("mix: %.2f s at %d Hz, %zu sales, mixer at %.4f s at the first frame\n", mixSeconds,
                mixSound.sampleRate, sales.size(), mixerStart);

    int failures = 0;
    int heard = 0;
    int expected = 0;
    double worst = 0;
    double bestSilent = 0;
    std::vector<double> levels;
    std::vector<bool> quiet(mix.size(), true);
    for (const Sale& sale : sales) {
        // Where the sale fell on the mixer's clock: a run that falls behind real time (a loaded
        // machine) plays each sale later than its play time, and the chime with it.
        const double due = sale.mixer;
        const double played = mixerStart + sale.time;
        std::fill(quiet.begin() + static_cast<std::ptrdiff_t>(sample(due - 0.2)),
                  quiet.begin() + static_cast<std::ptrdiff_t>(sample(due + 1.2)), false);
        if (due + 0.2 > mixSeconds) {
            std::printf("sale at %.3f s: too near the end of the mix\n", sale.time);
            continue;
        }
        const Match match = BestMatch(mix, templates, pitches, sample(due - 0.02), sample(due + 0.04));
        const double onset = static_cast<double>(match.at) / rate;
        if (chimesSilent) {
            std::printf("sale at %.3f s (frame %d, %.1f from the listener): best match %.2f\n", sale.time,
                        sale.frame, sale.distance, match.score);
            bestSilent = std::max(bestSilent, match.score);
            if (match.score >= MatchThreshold) {
                std::printf("  FAIL: a chime is heard with the effects volume at 0\n");
                ++failures;
            }
            continue;
        }
        if (sale.distance >= AudibleDistance) {
            std::printf("sale at %.3f s (frame %d): %.1f from the listener, too far to be heard\n", sale.time,
                        sale.frame, sale.distance);
            continue;
        }
        ++expected;
        const double offset = onset - due;
        const double level = chimeLevel + Decibels(std::abs(match.gain));
        std::printf(
            "sale at %.3f s (frame %d, %.1f from the listener): match %.2f at pitch %.4f, onset %+.1f ms "
            "from the mixer's clock at the sale (%+.1f ms from its play time), chime %.1f dBFS\n",
            sale.time, sale.frame, sale.distance, match.score, match.pitch, 1000 * offset,
            1000 * (onset - played), level);
        if (match.score < MatchThreshold) {
            std::printf("  FAIL: no chime heard\n");
            ++failures;
            continue;
        }
        ++heard;
        levels.push_back(level);
        worst = std::max(worst, std::abs(offset));
        if (std::abs(offset) > FrameSeconds) {
            std::printf("  FAIL: more than one frame (%.1f ms) apart\n", 1000 * FrameSeconds);
            ++failures;
        }
    }
    if (chimesSilent) {
        std::printf("chimes: none heard at %zu sales (best match %.2f, heard from %.2f)\n", sales.size(),
                    bestSilent, MatchThreshold);
        if (sales.empty()) {
            std::printf("FAIL: no sale in the run\n");
            ++failures;
        }
    } else {
        std::printf("chimes: %d of %d heard, onsets at most %.1f ms from their sales", heard, expected,
                    1000 * worst);
        if (!levels.empty()) {
            std::sort(levels.begin(), levels.end());
            std::printf(", levels %.1f to %.1f dBFS", levels.front(), levels.back());
        }
        std::printf("\n");
        if (expected == 0) {
            std::printf("FAIL: no sale near enough to the listener to be heard\n");
            ++failures;
        }
    }

    // The music: the mix away from the sales, against the file's own level scaled by the volume.
    double quietSum = 0;
    std::size_t quietCount = 0;
    for (std::size_t i = sample(mixerStart + 0.5); i < mix.size();
         ++i) { // the music starts on the first frame
        if (quiet[i]) {
            quietSum += mix[i] * mix[i];
            ++quietCount;
        }
    }
    const auto framesWanted = static_cast<std::int64_t>((mixSeconds - mixerStart) * music.SampleRate());
    std::vector<std::int16_t> decoded(static_cast<std::size_t>(4096 * music.Channels()));
    double musicSum = 0;
    std::int64_t musicFrames = 0;
    while (musicFrames < framesWanted) {
        const int got = music.Read(decoded.data(), 4096);
        if (got <= 0) {
            break;
        }
        for (int i = 0; i < got; ++i) {
            double sum = 0;
            for (int c = 0; c < music.Channels(); ++c) {
                sum += decoded[static_cast<std::size_t>(i * music.Channels() + c)];
            }
            const double v = sum / (32768.0 * music.Channels());
            musicSum += v * v;
        }
        musicFrames += got;
    }
    const double musicLevel =
        Decibels(std::sqrt(quietSum / static_cast<double>(std::max<std::size_t>(quietCount, 1))));
    const double fileLevel =
        Decibels(std::sqrt(musicSum / static_cast<double>(std::max<std::int64_t>(musicFrames, 1))));
    const double wanted = fileLevel + Decibels(musicVolume);
    std::printf(
        "music: %.1f dBFS in the mix over %.1f s away from sales; the file is %.1f dBFS, so %.1f dBFS "
        "at volume %.2f (%+.1f dB)\n",
        musicLevel, static_cast<double>(quietCount) / rate, fileLevel, wanted, musicVolume,
        Decibels(musicVolume));
    if (quietCount < static_cast<std::size_t>(rate) || std::abs(musicLevel - wanted) > 1.5) {
        std::printf("FAIL: the music is not at its volume\n");
        ++failures;
    }
    std::printf(failures == 0 ? "mix check passed\n" : "mix check FAILED (%d)\n", failures);
    return failures == 0 ? 0 : 1;
}
