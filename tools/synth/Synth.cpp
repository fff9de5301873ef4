/*
 * Turns a JSON recipe of voices into a mono 16-bit clip. Make reads each setting and voice, turns
 * the voice's notes or its single tone into segments timed in seconds, and adds each segment to
 * one floating-point mix; the mix is scaled to the wanted peak only after the last voice. Within a
 * segment each sample is an oscillator value, optionally smoothed, times the envelope. The voices
 * share one noise generator, so their order in the recipe affects what a noise voice sounds like.
 * Errors leave as RecipeError with the path of the faulty element in front.
 */
#include "Synth.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lotmerge::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The fallback for an absent key is returned as given, without the range test.
double Number(const nlohmann::json& j, const char* key, double fallback, const std::string& at,
              double min, double max) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (!v.is_number()) throw RecipeError(fmt::format("{}/{}: expected a number", at, key));
    const double x = v.get<double>();
    // Written as a negated "inside" test so that NaN, which fails every comparison, is rejected
    // too.
    if (!(x >= min && x <= max))
        throw RecipeError(fmt::format("{}/{}: {} is outside {}..{}", at, key, x, min, max));
    return x;
}

// One stretch of sound, in seconds and Hz. A note has f0 equal to f1; a sweep glides from f0 to
// f1.
struct Segment {
    double start = 0, length = 0, f0 = 440, f1 = 440;
};

// A small generator of our own: the tool must make the same noise everywhere.
struct Noise {
    // Must not be zero: shifts and xors of zero give zero for ever. Make accepts seeds from 1 up
    // for this reason.
    std::uint64_t state;
    double Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The top 53 bits fill a double's precision exactly, giving 0 up to but not including 1,
        // then stretched to -1..1.
        return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }
};

double Wave(const std::string& wave, double phase, Noise& noise) {
    // Only the fraction of the phase counts, one cycle being 1.0, so the caller may let the phase
    // grow without wrapping it.
    const double p = phase - std::floor(phase);
    if (wave == "sine") return std::sin(kTwoPi * p);
    if (wave == "triangle") return 1.0 - 4.0 * std::fabs(p - 0.5);
    if (wave == "square") return p < 0.5 ? 1.0 : -1.0;
    if (wave == "saw") return 2.0 * p - 1.0;
    return noise.Next();
}

// Attack, decay and release are divisors here; Make keeps each at 0.0001 s or more. The sound
// lasts length + r, as the release follows the note's end.
double Envelope(double t, double length, double a, double d, double s, double r) {
    if (t < 0 || t >= length + r) return 0.0;
    double level;
    if (t < a)
        level = t / a;
    else if (t < a + d)
        level = 1.0 - (1.0 - s) * (t - a) / d;
    else
        level = s;
    // A note may end before its attack or decay is over. With length 0.1 and attack 0.2 it stands
    // at 0.5 when it ends; with release 0.1, at t = 0.15 half of that is left, 0.25.
    if (t >= length) {
        // Release from wherever the envelope stood when the note ended.
        const double atEnd =
            length < a ? length / a : (length < a + d ? 1.0 - (1.0 - s) * (length - a) / d : s);
        level = atEnd * (1.0 - (t - length) / r);
    }
    return std::max(level, 0.0);
}

}  // namespace

double NoteFrequency(const std::string& note) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
        throw RecipeError(fmt::format("\"{}\" is not a note (A4, C#5, Eb3)", note));
    int semitone = kSemitone[note[0] - 'A'];
    std::size_t at = 1;
    if (note[at] == '#') {
        // The semitone may leave 0..11 without wrapping, as the sum below carries it over the
        // octave: Cb4 gives -1 - 9 = -10, the same as B3 with -12 + 11 - 9.
        ++semitone;
        ++at;
    } else if (note[at] == 'b') {
        --semitone;
        ++at;
    }
    // Exactly one octave digit must remain. The length is tested first, so "A#" fails before the
    // character past its end is looked at.
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '8')
        throw RecipeError(fmt::format("\"{}\" is not a note (A4, C#5, Eb3)", note));
    const int octave = note[at] - '0';
    // Semitones above A4, which is 9 above C4. For C#5: 12 + 1 - 9 = 4, so 440 * 2^(4/12), about
    // 554.4 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

audio::Clip Make(const nlohmann::json& recipe, std::string name) {
    if (!recipe.is_object()) throw RecipeError(": a recipe is an object");
    const int rate = static_cast<int>(Number(recipe, "sampleRate", 22050, "", 8000, 96000));
    const double seconds = Number(recipe, "seconds", 1, "", 0.01, 30);
    const double peak = Number(recipe, "peak", 0.8, "", 0.01, 1);
    const double bpm = Number(recipe, "bpm", 120, "", 20, 400);
    Noise noise{static_cast<std::uint64_t>(Number(recipe, "seed", 1, "", 1, 4294967295.0))};
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<double> mix(frames, 0.0);

    // The key is tested first because a const JSON object must not be indexed by a key it lacks.
    if (!recipe.contains("voices") || !recipe["voices"].is_array() || recipe["voices"].empty())
        throw RecipeError("/voices: expected a list of voices");
    for (std::size_t v = 0; v < recipe["voices"].size(); ++v) {
        const auto& voice = recipe["voices"][v];
        const std::string at = fmt::format("/voices/{}", v);
        if (!voice.is_object()) throw RecipeError(at + ": a voice is an object");
        const std::string wave = voice.value("wave", "sine");
        if (wave != "sine" && wave != "triangle" && wave != "square" && wave != "saw" &&
            wave != "noise")
            throw RecipeError(at + "/wave: one of sine, triangle, square, saw, noise");
        const double volume = Number(voice, "volume", 0.5, at, 0, 4);
        const double attack = Number(voice, "attack", 0.005, at, 0.0001, 10);
        const double decay = Number(voice, "decay", 0.05, at, 0.0001, 10);
        const double sustain = Number(voice, "sustain", 0.7, at, 0, 1);
        const double release = Number(voice, "release", 0.05, at, 0.0001, 10);
        const double lowpass = Number(voice, "lowpass", 0, at, 0, 0.99);
        double vibratoRate = 0, vibratoDepth = 0;
        if (voice.contains("vibrato")) {
            const auto& vib = voice["vibrato"];
            if (!vib.is_array() || vib.size() != 2 || !vib[0].is_number() || !vib[1].is_number())
                throw RecipeError(at + "/vibrato: expected [rate Hz, depth]");
            vibratoRate = vib[0].get<double>();
            vibratoDepth = vib[1].get<double>();
        }
        std::vector<Segment> segments;
        if (voice.contains("notes")) {
            const auto& notes = voice["notes"];
            if (!notes.is_array()) throw RecipeError(at + "/notes: expected a list");
            for (std::size_t n = 0; n < notes.size(); ++n) {
                const auto& note = notes[n];
                if (!note.is_array() || note.size() != 3 || !note[0].is_number() ||
                    !note[1].is_number() || !note[2].is_string())
                    throw RecipeError(
                        fmt::format("{}/notes/{}: expected [start beat, beats, note]", at, n));
                Segment s;
                // Beats become seconds: at 120 bpm beat 1 starts at 0.5 s.
                s.start = note[0].get<double>() * 60.0 / bpm;
                s.length = note[1].get<double>() * 60.0 / bpm;
                try {
                    s.f0 = s.f1 = NoteFrequency(note[2].get<std::string>());
                } catch (const RecipeError& e) {
                    // NoteFrequency knows only the text of the note, so its error is thrown again
                    // with the place in the recipe.
                    throw RecipeError(fmt::format("{}/notes/{}: {}", at, n, e.what()));
                }
                segments.push_back(s);
            }
        } else {
            Segment s;
            s.start = Number(voice, "start", 0, at, 0, seconds);
            s.length = Number(voice, "length", seconds - s.start, at, 0.001, 30);
            if (voice.contains("frequency")) {
                const auto& f = voice["frequency"];
                if (f.is_number()) {
                    s.f0 = s.f1 = f.get<double>();
                } else if (f.is_array() && f.size() == 2 && f[0].is_number() && f[1].is_number()) {
                    s.f0 = f[0].get<double>();
                    s.f1 = f[1].get<double>();
                } else {
                    throw RecipeError(at + "/frequency: expected Hz or [start Hz, end Hz]");
                }
                // The sweep below divides by f0 and raises the ratio to a power, which needs both
                // ends positive.
                if (s.f0 <= 0 || s.f1 <= 0) throw RecipeError(at + "/frequency: above 0 Hz");
            }
            segments.push_back(s);
        }
        for (const Segment& s : segments) {
            // Phase and filter start afresh for each segment, while the noise generator runs on
            // from the one before.
            double phase = 0.0, smooth = 0.0;
            const auto first = static_cast<std::size_t>(s.start * rate);
            // Includes the release tail; whatever passes the end of the clip is cut off by the
            // loop's second test.
            const auto count = static_cast<std::size_t>((s.length + release) * rate);
            for (std::size_t i = 0; i < count && first + i < frames; ++i) {
                const double t = static_cast<double>(i) / rate;
                // Held at 1 after the note's end, so the release keeps the final pitch.
                const double along = std::min(t / s.length, 1.0);
                // Equal times give equal ratios: 660 to 990 Hz passes about 808 Hz halfway, not
                // 825.
                double f = s.f0 * std::pow(s.f1 / s.f0, along);
                if (vibratoRate > 0) f *= 1.0 + vibratoDepth * std::sin(kTwoPi * vibratoRate * t);
                // Summed step by step rather than taken as f * t, so the wave stays continuous
                // while the pitch moves.
                phase += f / rate;
                const double raw = Wave(wave, phase, noise);
                // With lowpass 0.3 each sample goes 70% of the way from the last output to the raw
                // value.
                smooth = lowpass > 0 ? smooth + (raw - smooth) * (1.0 - lowpass) : raw;
                mix[first + i] +=
                    smooth * volume * Envelope(t, s.length, attack, decay, sustain, release);
            }
        }
    }

    double loudest = 0.0;
    for (double x : mix)
        loudest = std::max(loudest, std::fabs(x));
    // Volumes therefore only count relative to each other: a mix reaching 1.6 with peak 0.8 is
    // halved. A silent mix gets scale 0 instead of a division by zero.
    const double scale = loudest > 0 ? peak / loudest : 0.0;
    audio::Clip clip;
    clip.Name = std::move(name);
    clip.SampleRate = rate;
    clip.Channels = 1;
    clip.Samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i)
        clip.Samples[i] = static_cast<std::int16_t>(std::lround(mix[i] * scale * 32767.0));
    return clip;
}

}  // namespace lotmerge::synth
