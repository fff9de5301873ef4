#pragma once
// The game's sound synthesiser: a recipe (JSON) of voices, each an oscillator or noise with a
// pitch sweep or a list of notes and an ADSR envelope, mixed and peak-normalised into a 16-bit
// clip. The same recipe always makes the same clip.
//
//   { "sampleRate": 22050, "seconds": 0.4, "peak": 0.8, "seed": 7, "bpm": 120,
//     "voices": [
//       { "wave": "sine",            sine, triangle, square, saw or noise
//         "start": 0, "length": 0.3, seconds (without notes)
//         "frequency": [660, 990],   Hz at the start and the end (an exponential sweep)
//         "notes": [[0, 1, "C5"], [1, 0.5, "E5"]],   or notes: start beat, beats, pitch
//         "volume": 0.6, "attack": 0.005, "decay": 0.08, "sustain": 0.4, "release": 0.1,
//         "vibrato": [6, 0.01],      rate in Hz, depth as a share of the frequency
//         "lowpass": 0.3 }           0 (none) .. 1 (heavy): a one-pole smoothing
//     ] }

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/Clip.h"

namespace lotmerge::synth {

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws RecipeError naming the JSON pointer of what is wrong.
audio::Clip Make(const nlohmann::json& recipe, std::string name);

// Frequency in Hz of a note name such as "A4", "C#5" or "Eb3".
double NoteFrequency(const std::string& note);

}  // namespace lotmerge::synth
