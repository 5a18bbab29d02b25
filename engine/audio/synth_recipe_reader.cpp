#include "engine/audio/synth_recipe_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include <span>
#include <sstream>
#include "engine/json/reader_errors.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::string item_path(const std::string& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

std::string number_text(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

using Members = std::span<const std::string_view>;

bool is_listed(const std::string& member, Members names) {
    return std::find(names.begin(), names.end(), member) != names.end();
}

// `json` is an object whose members are all in `known` or `more_known`.
void expect_object(const Json& json, const std::string& where, Members known, Members more_known = {}) {
    if (!json.is_object()) fail_reading(where, "expected an object");
    for (const auto& [member, value] : json.items()) {
        if (!is_listed(member, known) && !is_listed(member, more_known)) {
            fail_reading(member_path(where, member), "unknown member");
        }
    }
}

double read_number(const Json& json, const std::string& where, double min, double max) {
    if (!json.is_number()) fail_reading(where, "expected a number");
    const double value = json.get<double>();
    if (!(value >= min && value <= max)) {
        fail_reading(where,
                     number_text(value) + " is outside " + number_text(min) + " to " + number_text(max));
    }
    return value;
}

// A number above zero, up to `max`.
double read_positive(const Json& json, const std::string& where, double max) {
    const double value = read_number(json, where, 0.0, max);
    if (value <= 0.0) fail_reading(where, "must be above 0");
    return value;
}

template <class T>
void read_optional(const Json& object, std::string_view member, const std::string& where, T& target,
                   double min, double max) {
    if (const Json* found = optional_member(object, member)) {
        target = static_cast<T>(read_number(*found, member_path(where, member), min, max));
    }
}

// 64 bits wide everywhere: a seed runs to 2^32 - 1, past a 32-bit long.
std::int64_t read_integer(const Json& json, const std::string& where, std::int64_t min, std::int64_t max) {
    if (!json.is_number_integer()) fail_reading(where, "expected a whole number");
    const std::int64_t value = json.get<std::int64_t>();
    if (value < min || value > max) {
        fail_reading(where, std::to_string(value) + " is outside " + std::to_string(min) + " to " +
                                std::to_string(max));
    }
    return value;
}

// "about": a free note on what the sound is for.
void check_about(const Json& object, const std::string& where) {
    const Json* about = optional_member(object, "about");
    if (about != nullptr && !about->is_string()) fail_reading(member_path(where, "about"), "expected a text");
}

bool read_flag(const Json& json, const std::string& where) {
    if (!json.is_boolean()) fail_reading(where, "expected true or false");
    return json.get<bool>();
}

constexpr double kHighestFrequency = 20000.0;

// A frequency in Hz or a note name.
float read_pitch(const Json& json, const std::string& where) {
    if (json.is_string()) {
        const std::string& name = json.get_ref<const std::string&>();
        if (std::optional<float> frequency = note_frequency(name)) return *frequency;
        fail_reading(where, "unknown note " + name);
    }
    if (!json.is_number()) fail_reading(where, "expected a frequency in Hz or a note name");
    return static_cast<float>(read_positive(json, where, kHighestFrequency));
}

// A fixed value, or [from, to] to glide between.
SynthRamp read_ramp(const Json& json, const std::string& where) {
    if (json.is_array()) {
        if (json.size() != 2) fail_reading(where, "expected a value or [from, to]");
        return {read_pitch(json[0], item_path(where, 0)), read_pitch(json[1], item_path(where, 1))};
    }
    const float value = read_pitch(json, where);
    return {value, value};
}

SynthWave read_wave(const Json& json, const std::string& where) {
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if (text == "sine") return SynthWave::sine;
        if (text == "square") return SynthWave::square;
        if (text == "triangle") return SynthWave::triangle;
        if (text == "saw") return SynthWave::saw;
        if (text == "noise") return SynthWave::noise;
    }
    fail_reading(where, "expected \"sine\", \"square\", \"triangle\", \"saw\" or \"noise\"");
}

constexpr double kLongestStage = 30.0;  // seconds, for any one envelope stage

SynthEnvelope read_envelope(const Json& json, const std::string& where) {
    constexpr std::array<std::string_view, 4> kMembers = {"attack", "decay", "sustain", "release"};
    expect_object(json, where, kMembers);
    SynthEnvelope envelope;
    read_optional(json, "attack", where, envelope.attack, 0.0, kLongestStage);
    read_optional(json, "decay", where, envelope.decay, 0.0, kLongestStage);
    read_optional(json, "sustain", where, envelope.sustain, 0.0, 1.0);
    read_optional(json, "release", where, envelope.release, 0.0, kLongestStage);
    return envelope;
}

constexpr std::array<std::string_view, 10> kVoiceMembers = {
    "wave", "frequency", "duty", "envelope", "gain", "pan", "low_pass", "high_pass", "vibrato", "seed"};

// The members of a voice in `json`; the caller has checked which members may appear.
SynthVoice read_voice(const Json& json, const std::string& where) {
    SynthVoice voice;
    if (const Json* wave = optional_member(json, "wave"))
        voice.wave = read_wave(*wave, member_path(where, "wave"));
    if (const Json* frequency = optional_member(json, "frequency")) {
        voice.frequency = read_ramp(*frequency, member_path(where, "frequency"));
    }
    if (const Json* duty = optional_member(json, "duty")) {
        voice.duty = static_cast<float>(read_number(*duty, member_path(where, "duty"), 0.01, 0.99));
    }
    if (const Json* envelope = optional_member(json, "envelope")) {
        voice.envelope = read_envelope(*envelope, member_path(where, "envelope"));
    }
    read_optional(json, "gain", where, voice.gain, 0.0, 16.0);
    read_optional(json, "pan", where, voice.pan, -1.0, 1.0);
    if (const Json* low_pass = optional_member(json, "low_pass")) {
        voice.low_pass = read_ramp(*low_pass, member_path(where, "low_pass"));
    }
    if (const Json* high_pass = optional_member(json, "high_pass")) {
        voice.high_pass = read_ramp(*high_pass, member_path(where, "high_pass"));
    }
    if (const Json* vibrato = optional_member(json, "vibrato")) {
        const std::string vibrato_where = member_path(where, "vibrato");
        constexpr std::array<std::string_view, 2> kMembers = {"rate", "depth"};
        expect_object(*vibrato, vibrato_where, kMembers);
        read_optional(*vibrato, "rate", vibrato_where, voice.vibrato_rate, 0.0, 100.0);
        read_optional(*vibrato, "depth", vibrato_where, voice.vibrato_depth, 0.0, 24.0);
    }
    if (const Json* seed = optional_member(json, "seed")) {
        voice.seed =
            static_cast<std::uint32_t>(read_integer(*seed, member_path(where, "seed"), 0, 4294967295L));
    }
    return voice;
}

// A loose sound: a voice placed in seconds.
SynthNote read_sound(const Json& json, const std::string& where) {
    constexpr std::array<std::string_view, 2> kPlacement = {"at", "duration"};
    expect_object(json, where, kVoiceMembers, kPlacement);
    SynthNote note;
    note.voice = read_voice(json, where);
    read_optional(json, "at", where, note.at, 0.0, kSynthMaxSeconds);
    const Json* duration = optional_member(json, "duration");
    if (duration == nullptr) fail_reading(member_path(where, "duration"), "missing");
    note.held = read_number(*duration, member_path(where, "duration"), 0.0, kSynthMaxSeconds);
    return note;
}

// "1", "0.5" or "3/4" beats.
std::optional<double> parse_beats(const std::string& text) {
    const std::size_t slash = text.find('/');
    const std::string whole = text.substr(0, slash);
    char* end = nullptr;
    const double value = std::strtod(whole.c_str(), &end);
    if (whole.empty() || end != whole.c_str() + whole.size()) return std::nullopt;
    if (slash == std::string::npos) return value;
    const std::string under = text.substr(slash + 1);
    const double divisor = std::strtod(under.c_str(), &end);
    if (under.empty() || end != under.c_str() + under.size() || divisor <= 0.0) return std::nullopt;
    return value / divisor;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos) return parts;
        begin = end + 1;
    }
}

// Far more than any sound needs; a runaway repeat stops here, not in memory.
constexpr std::size_t kMostNotes = 20000;

struct Track {
    SynthVoice instrument;
    double at_beats = 0.0;
    int repeat = 1;
    double gate = 0.9;
    int transpose = 0;
};

// Sequences a track's notes text (docs/sound.md): "PITCH[:BEATS[:GAIN]]"
// tokens one after another, PITCH a note, a chord "C4+E4+G4", "x" for the
// instrument's own sound or "-" for a rest.
void sequence_track(const Track& track, const std::string& notes, double beat_seconds,
                    const std::string& where, std::vector<SynthNote>& score) {
    std::istringstream tokens(notes);
    std::vector<std::string> sequence;
    for (std::string token; tokens >> token;) sequence.push_back(token);
    if (sequence.empty()) fail_reading(where, "no notes");

    const double transpose = std::exp2(track.transpose / 12.0);
    double beat = track.at_beats;
    std::uint32_t struck = 0;
    for (int round = 0; round < track.repeat; ++round) {
        for (const std::string& token : sequence) {
            const std::string token_where = where + ": \"" + token + "\"";
            const std::vector<std::string> fields = split(token, ':');
            if (fields.size() > 3)
                fail_reading(token_where, "expected PITCH, PITCH:BEATS or PITCH:BEATS:GAIN");
            double beats = 1.0;
            if (fields.size() >= 2) {
                const std::optional<double> parsed = parse_beats(fields[1]);
                if (!parsed || *parsed <= 0.0 || *parsed > 1000.0)
                    fail_reading(token_where, "bad length " + fields[1]);
                beats = *parsed;
            }
            float gain = 1.0f;
            if (fields.size() == 3) {
                const std::optional<double> parsed = parse_beats(fields[2]);
                if (!parsed || *parsed < 0.0 || *parsed > 16.0)
                    fail_reading(token_where, "bad gain " + fields[2]);
                gain = static_cast<float>(*parsed);
            }
            if (fields[0] != "-") {
                for (const std::string& pitch : split(fields[0], '+')) {
                    SynthNote note;
                    note.voice = track.instrument;
                    note.voice.gain *= gain;
                    note.voice.seed = track.instrument.seed + 7919u * struck++;
                    if (pitch != "x") {
                        const std::optional<float> frequency = note_frequency(pitch);
                        if (!frequency) fail_reading(token_where, "unknown note " + pitch);
                        const float tuned = static_cast<float>(*frequency * transpose);
                        note.voice.frequency = {tuned, tuned};
                    }
                    note.at = beat * beat_seconds;
                    note.held = beats * track.gate * beat_seconds;
                    if (score.size() >= kMostNotes)
                        fail_reading(where, "more than " + std::to_string(kMostNotes) + " notes");
                    score.push_back(note);
                }
            }
            beat += beats;
        }
    }
}

void read_track(const Json& json, const std::string& where, std::optional<double> beat_seconds,
                std::vector<SynthNote>& score) {
    constexpr std::array<std::string_view, 7> kMembers = {"about", "instrument", "at",   "repeat",
                                                          "gate",  "transpose",  "notes"};
    expect_object(json, where, kMembers);
    check_about(json, where);
    if (!beat_seconds) fail_reading(where, "a track needs the recipe's tempo");
    Track track;
    const Json* instrument = optional_member(json, "instrument");
    if (instrument != nullptr) {
        const std::string instrument_where = member_path(where, "instrument");
        expect_object(*instrument, instrument_where, kVoiceMembers);
        track.instrument = read_voice(*instrument, instrument_where);
    }
    read_optional(json, "at", where, track.at_beats, 0.0, 10000.0);
    if (const Json* repeat = optional_member(json, "repeat")) {
        track.repeat = static_cast<int>(read_integer(*repeat, member_path(where, "repeat"), 1, 1000));
    }
    read_optional(json, "gate", where, track.gate, 0.01, 1.0);
    if (const Json* transpose = optional_member(json, "transpose")) {
        track.transpose =
            static_cast<int>(read_integer(*transpose, member_path(where, "transpose"), -48, 48));
    }
    const Json* notes = optional_member(json, "notes");
    const std::string notes_where = member_path(where, "notes");
    if (notes == nullptr) fail_reading(notes_where, "missing");
    if (!notes->is_string()) fail_reading(notes_where, "expected a text of notes");
    sequence_track(track, notes->get<std::string>(), *beat_seconds, notes_where, score);
}

// Tails may run past a loop's end (they come back in at its start), but a
// note that starts there is a mistake.
void check_inside_loop(const SynthRecipe& recipe, std::size_t first_note, const std::string& where) {
    if (!recipe.loop) return;
    for (std::size_t n = first_note; n < recipe.notes.size(); ++n) {
        if (recipe.notes[n].at >= *recipe.length) fail_reading(where, "a note starts after the loop ends");
    }
}

SynthRecipe read_recipe(const Json& json) {
    constexpr std::array<std::string_view, 10> kMembers = {
        "about", "channels", "gain", "limit", "loop", "tempo", "length", "length_beats", "sounds", "tracks"};
    expect_object(json, "", kMembers);
    check_about(json, "");
    SynthRecipe recipe;
    if (const Json* channels = optional_member(json, "channels")) {
        recipe.channels = static_cast<int>(read_integer(*channels, "channels", 1, 2));
    }
    read_optional(json, "gain", "", recipe.gain, 0.0, 16.0);
    if (const Json* limit = optional_member(json, "limit")) {
        recipe.limit = static_cast<float>(read_positive(*limit, "limit", 1.0));
    }
    if (const Json* loop = optional_member(json, "loop")) recipe.loop = read_flag(*loop, "loop");

    std::optional<double> beat_seconds;
    if (const Json* tempo = optional_member(json, "tempo"))
        beat_seconds = 60.0 / read_positive(*tempo, "tempo", 1000.0);
    const Json* length = optional_member(json, "length");
    const Json* length_beats = optional_member(json, "length_beats");
    if (length != nullptr && length_beats != nullptr)
        fail_reading("length_beats", "give length or length_beats, not both");
    if (length != nullptr) recipe.length = read_positive(*length, "length", kSynthMaxSeconds);
    if (length_beats != nullptr) {
        if (!beat_seconds) fail_reading("length_beats", "needs the recipe's tempo");
        recipe.length = read_positive(*length_beats, "length_beats", 100000.0) * *beat_seconds;
    }
    if (recipe.loop && !recipe.length) fail_reading("loop", "a loop needs its length or length_beats");

    if (const Json* sounds = optional_member(json, "sounds")) {
        if (!sounds->is_array()) fail_reading("sounds", "expected a list");
        for (std::size_t i = 0; i < sounds->size(); ++i) {
            recipe.notes.push_back(read_sound((*sounds)[i], item_path("sounds", i)));
            check_inside_loop(recipe, recipe.notes.size() - 1, item_path("sounds", i));
        }
    }
    if (const Json* tracks = optional_member(json, "tracks")) {
        if (!tracks->is_array()) fail_reading("tracks", "expected a list");
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            const std::size_t before = recipe.notes.size();
            const std::string where = item_path("tracks", i);
            read_track((*tracks)[i], where, beat_seconds, recipe.notes);
            check_inside_loop(recipe, before, where);
        }
    }
    if (recipe.notes.empty()) fail_reading("", "no sounds or tracks to play");
    const double seconds = recipe.length_seconds();
    if (seconds > kSynthMaxSeconds) {
        fail_reading(recipe.length ? "length" : "", "the sound would last " + number_text(seconds) +
                                                        " s, more than " + number_text(kSynthMaxSeconds));
    }
    return recipe;
}

}  // namespace

std::optional<float> note_frequency(std::string_view name) {
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitoneOfLetter[name[0] - 'A'];
    std::size_t next = 1;
    if (name.size() == 3) {
        if (name[1] == '#') {
            ++semitone;
        } else if (name[1] == 'b') {
            --semitone;
        } else {
            return std::nullopt;
        }
        next = 2;
    }
    if (name[next] < '0' || name[next] > '9') return std::nullopt;
    const int octave = name[next] - '0';
    const int from_a4 = (octave - 4) * 12 + semitone - 9;
    return static_cast<float>(440.0 * std::exp2(from_a4 / 12.0));
}

SynthRecipeResult read_synth_recipe(std::string_view text, std::string_view file) {
    const std::string prefix = std::string(file) + ": ";
    try {
        return {read_recipe(Json::parse(text)), {}};
    } catch (const Json::parse_error& error) {
        return {std::nullopt, prefix + "not valid JSON (" + error.what() + ")"};
    } catch (const ReaderError& error) {
        return {std::nullopt, prefix + error.message};
    }
}

}  // namespace engine
