/*
 * Turns the JSON text of a sound recipe into a SynthRecipe, whose notes sit in one list timed in
 * seconds. read_synth_recipe calls read_recipe, which settles tempo, loop and length first,
 * because tracks need the tempo and the loop check needs the length. Loose sounds and then tracks
 * are appended to the shared list, a track's beats becoming seconds on the way. The helpers rely
 * on Place::fail not returning: reading stops at the first problem, whose text becomes the
 * result's error.
 */
#include "engine/audio/synth_recipe_reader.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "engine/json/parse_text.h"
#include "engine/json/place.h"

namespace engine {
namespace {

using json::number_text;
using json::Place;

// A number above zero, up to `max`.
double read_positive(const Place& place, double max) {
    const double value = place.number_within(0.0, max);
    // Zero lies within the range above, so it needs its own refusal: the tempo divides 60 by this
    // value and add_note divides by a glide's starting pitch.
    if (value <= 0.0) place.fail("must be above 0");
    return value;
}

// A missing member leaves the target as it was, so defaults live in the structs, not here. The
// range is checked before the cast to T.
template <class T>
void read_optional(const Place& object, std::string_view member, T& target, double min, double max) {
    if (std::optional<Place> found = object.find(member))
        target = static_cast<T>(found->number_within(min, max));
}

// "about": a free note on what the sound is for.
void check_about(const Place& object) {
    if (std::optional<Place> about = object.find("about")) about->get<std::string>();
}

constexpr double kHighestFrequency = 20000.0;

// A frequency in Hz or a note name.
float read_pitch(const Place& place) {
    if (place.json().is_string()) {
        const std::string name = place.get<std::string>();
        if (std::optional<float> frequency = note_frequency(name)) return *frequency;
        place.fail("unknown note " + name);
    }
    if (!place.json().is_number()) place.fail("expected a frequency in Hz or a note name");
    return static_cast<float>(read_positive(place, kHighestFrequency));
}

// A fixed value, or [from, to] to glide between.
SynthRamp read_ramp(const Place& place) {
    if (place.json().is_array()) {
        if (place.size() != 2) place.fail("expected a value or [from, to]");
        return {read_pitch(place[0]), read_pitch(place[1])};
    }
    // Equal ends make a steady pitch: the glide factor add_note derives from to / from is then 1.
    const float value = read_pitch(place);
    return {value, value};
}

SynthWave read_wave(const Place& place) {
    if (place.json().is_string()) {
        const std::string text = place.get<std::string>();
        if (text == "sine") return SynthWave::sine;
        if (text == "square") return SynthWave::square;
        if (text == "triangle") return SynthWave::triangle;
        if (text == "saw") return SynthWave::saw;
        if (text == "noise") return SynthWave::noise;
    }
    // Both a value that is not a string and an unknown name end here; no return follows because
    // fail does not come back.
    place.fail("expected \"sine\", \"square\", \"triangle\", \"saw\" or \"noise\"");
}

constexpr double kLongestStage = 30.0;  // seconds, for any one envelope stage

SynthEnvelope read_envelope(const Place& place) {
    place.refuse_unknown_members({"attack", "decay", "sustain", "release"});
    SynthEnvelope envelope;
    read_optional(place, "attack", envelope.attack, 0.0, kLongestStage);
    read_optional(place, "decay", envelope.decay, 0.0, kLongestStage);
    read_optional(place, "sustain", envelope.sustain, 0.0, 1.0);
    read_optional(place, "release", envelope.release, 0.0, kLongestStage);
    return envelope;
}

// Must match what read_voice looks up: a name missing here is refused before read_voice runs, and
// one missing there would be accepted and ignored.
constexpr std::array<std::string_view, 10> kVoiceMembers = {
    "wave", "frequency", "duty", "envelope", "gain", "pan", "low_pass", "high_pass", "vibrato", "seed"};

// The members of a voice in `place`; the caller has checked which members may appear.
SynthVoice read_voice(const Place& place) {
    SynthVoice voice;
    if (std::optional<Place> wave = place.find("wave")) voice.wave = read_wave(*wave);
    if (std::optional<Place> frequency = place.find("frequency")) voice.frequency = read_ramp(*frequency);
    read_optional(place, "duty", voice.duty, 0.01, 0.99);
    if (std::optional<Place> envelope = place.find("envelope")) voice.envelope = read_envelope(*envelope);
    read_optional(place, "gain", voice.gain, 0.0, 16.0);
    read_optional(place, "pan", voice.pan, -1.0, 1.0);
    // add_note filters only when low_pass or high_pass is set. Like the pitch, a cut-off may be a
    // note name or a glide.
    if (std::optional<Place> low_pass = place.find("low_pass")) voice.low_pass = read_ramp(*low_pass);
    if (std::optional<Place> high_pass = place.find("high_pass")) voice.high_pass = read_ramp(*high_pass);
    // The caller's check covers only the voice's own members, so the nested object needs another.
    // Depth is in semitones: 24 swings the pitch two octaves either way.
    if (std::optional<Place> vibrato = place.find("vibrato")) {
        vibrato->refuse_unknown_members({"rate", "depth"});
        read_optional(*vibrato, "rate", voice.vibrato_rate, 0.0, 100.0);
        read_optional(*vibrato, "depth", voice.vibrato_depth, 0.0, 24.0);
    }
    // 64 bits wide everywhere: a seed runs to 2^32 - 1, past a 32-bit long.
    if (std::optional<Place> seed = place.find("seed"))
        voice.seed = static_cast<std::uint32_t>(seed->integer_within(0, 4294967295LL));
    return voice;
}

// The voice's members and `more`.
std::vector<std::string_view> voice_members_and(std::initializer_list<std::string_view> more) {
    std::vector<std::string_view> members(kVoiceMembers.begin(), kVoiceMembers.end());
    members.insert(members.end(), more);
    return members;
}

// A loose sound: a voice placed in seconds.
SynthNote read_sound(const Place& place) {
    place.refuse_unknown_members(voice_members_and({"at", "duration"}));
    SynthNote note;
    note.voice = read_voice(place);
    read_optional(place, "at", note.at, 0.0, kSynthMaxSeconds);
    // This is how long the note is held; the envelope's release comes after it.
    note.held = place.member("duration").number_within(0.0, kSynthMaxSeconds);
    return note;
}

// "1", "0.5" or "3/4" beats.
std::optional<double> parse_beats(const std::string& text) {
    // Without a slash, substr takes the whole text. "3/4" gives whole "3" and under "4", so 0.75.
    // A negative value can come out, so callers apply their own range.
    const std::size_t slash = text.find('/');
    const std::string whole = text.substr(0, slash);
    char* end = nullptr;
    const double value = std::strtod(whole.c_str(), &end);
    // strtod stops at the first character it cannot use, so "2x" is refused by comparing end.
    // Empty text needs its own test, since there the start is also the end.
    if (whole.empty() || end != whole.c_str() + whole.size()) return std::nullopt;
    if (slash == std::string::npos) return value;
    const std::string under = text.substr(slash + 1);
    const double divisor = std::strtod(under.c_str(), &end);
    if (under.empty() || end != under.c_str() + under.size() || divisor <= 0.0) return std::nullopt;
    return value / divisor;
}

// Empty parts are kept: "C4:" gives "C4" and "", so the empty length is refused later, not taken
// as the default. Even empty text gives one part, which lets sequence_track read fields[0]
// unchecked.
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
    // The share of a note's beats for which it is held, leaving a gap before the next one starts.
    double gate = 0.9;
    int transpose = 0;
};

// Sequences a track's notes text (docs/sound.md): "PITCH[:BEATS[:GAIN]]"
// tokens one after another, PITCH a note, a chord "C4+E4+G4", "x" for the
// instrument's own sound or "-" for a rest.
void sequence_track(const Track& track, const Place& notes, double beat_seconds,
                    std::vector<SynthNote>& score) {
    if (!notes.json().is_string()) notes.fail("expected a text of notes");
    const std::string text = notes.get<std::string>();
    std::vector<std::string> sequence;
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    // Done without split so that runs of white space give no empty tokens.
    for (std::size_t at = text.find_first_not_of(kSpace); at != std::string::npos;) {
        const std::size_t end = text.find_first_of(kSpace, at);
        sequence.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? end : text.find_first_not_of(kSpace, end);
    }
    if (sequence.empty()) notes.fail("no notes");

    const double transpose = std::exp2(track.transpose / 12.0);
    // Set once, outside the rounds, so a repeat carries on where the last round ended.
    double beat = track.at_beats;
    std::uint32_t struck = 0;
    for (int round = 0; round < track.repeat; ++round) {
        for (const std::string& token : sequence) {
            // Problems of a token name it after the member: "tracks[0].notes: \"H4:1\": unknown note H4".
            const auto fail_token = [&](const std::string& what) {
                notes.fail("\"" + token + "\": " + what);
            };
            const std::vector<std::string> fields = split(token, ':');
            if (fields.size() > 3) fail_token("expected PITCH, PITCH:BEATS or PITCH:BEATS:GAIN");
            double beats = 1.0;
            if (fields.size() >= 2) {
                const std::optional<double> parsed = parse_beats(fields[1]);
                // A length of zero is refused, while a gain of zero is accepted below. Reading
                // *parsed afterwards relies on fail_token not returning.
                if (!parsed || *parsed <= 0.0 || *parsed > 1000.0) fail_token("bad length " + fields[1]);
                beats = *parsed;
            }
            float gain = 1.0f;
            if (fields.size() == 3) {
                const std::optional<double> parsed = parse_beats(fields[2]);
                if (!parsed || *parsed < 0.0 || *parsed > 16.0) fail_token("bad gain " + fields[2]);
                gain = static_cast<float>(*parsed);
            }
            // A rest adds no note but still moves the beat on. Only a whole field of "-" is a
            // rest; inside a chord it fails as an unknown note.
            if (fields[0] != "-") {
                for (const std::string& pitch : split(fields[0], '+')) {
                    SynthNote note;
                    note.voice = track.instrument;
                    note.voice.gain *= gain;
                    // struck counts over all rounds and chord notes, so repeated noise hits start
                    // from different seeds. The first note keeps the instrument's seed, the second
                    // gets it plus 7919, and unsigned overflow just wraps.
                    note.voice.seed = track.instrument.seed + 7919u * struck++;
                    // With "x" the instrument's own frequency stays, glide included, and transpose
                    // does not touch it. A named pitch replaces both ends, so that note is steady.
                    if (pitch != "x") {
                        const std::optional<float> frequency = note_frequency(pitch);
                        if (!frequency) fail_token("unknown note " + pitch);
                        const float tuned = static_cast<float>(*frequency * transpose);
                        note.voice.frequency = {tuned, tuned};
                    }
                    // At tempo 120 a beat is 0.5 s: "C4:2" on beat 4 with gate 0.9 starts at 2 s
                    // and is held for 0.9 s.
                    note.at = beat * beat_seconds;
                    note.held = beats * track.gate * beat_seconds;
                    // The score is the recipe's whole list, so loose sounds and earlier tracks
                    // count towards the cap.
                    if (score.size() >= kMostNotes)
                        notes.fail("more than " + std::to_string(kMostNotes) + " notes");
                    score.push_back(note);
                }
            }
            // Moves on by the full length, not the gated one, and once per token however many
            // notes a chord has.
            beat += beats;
        }
    }
}

void read_track(const Place& place, std::optional<double> beat_seconds, std::vector<SynthNote>& score) {
    place.refuse_unknown_members({"about", "instrument", "at", "repeat", "gate", "transpose", "notes"});
    check_about(place);
    // Loose sounds are timed in seconds and need no tempo, so its absence is refused here, before
    // beat_seconds is dereferenced.
    if (!beat_seconds) place.fail("a track needs the recipe's tempo");
    Track track;
    if (std::optional<Place> instrument = place.find("instrument")) {
        instrument->refuse_unknown_members(kVoiceMembers);
        track.instrument = read_voice(*instrument);
    }
    read_optional(place, "at", track.at_beats, 0.0, 10000.0);
    if (std::optional<Place> repeat = place.find("repeat"))
        track.repeat = static_cast<int>(repeat->integer_within(1, 1000));
    read_optional(place, "gate", track.gate, 0.01, 1.0);
    if (std::optional<Place> transpose = place.find("transpose"))
        track.transpose = static_cast<int>(transpose->integer_within(-48, 48));
    sequence_track(track, place.member("notes"), *beat_seconds, score);
}

// Tails may run past a loop's end (they come back in at its start), but a
// note that starts there is a mistake.
void check_inside_loop(const SynthRecipe& recipe, std::size_t first_note, const Place& place) {
    // Past this line the length can be dereferenced, because read_recipe has already refused a
    // loop without one.
    if (!recipe.loop) return;
    for (std::size_t n = first_note; n < recipe.notes.size(); ++n) {
        // A start equal to the length is refused too: in a 4 s loop 3.9 passes and 4.0 does not.
        if (recipe.notes[n].at >= *recipe.length) place.fail("a note starts after the loop ends");
    }
}

SynthRecipe read_recipe(const Place& root) {
    root.refuse_unknown_members({"about", "channels", "gain", "limit", "loop", "tempo", "length",
                                 "length_beats", "sounds", "tracks"});
    check_about(root);
    SynthRecipe recipe;
    if (std::optional<Place> channels = root.find("channels"))
        recipe.channels = static_cast<int>(channels->integer_within(1, 2));
    read_optional(root, "gain", recipe.gain, 0.0, 16.0);
    // A limit of 1 switches off the knee in soft_limit and leaves a plain clamp.
    if (std::optional<Place> limit = root.find("limit"))
        recipe.limit = static_cast<float>(read_positive(*limit, 1.0));
    root.read("loop", recipe.loop);

    std::optional<double> beat_seconds;
    if (std::optional<Place> tempo = root.find("tempo")) beat_seconds = 60.0 / read_positive(*tempo, 1000.0);
    const std::optional<Place> length = root.find("length");
    const std::optional<Place> length_beats = root.find("length_beats");
    if (length && length_beats) length_beats->fail("give length or length_beats, not both");
    if (length) recipe.length = read_positive(*length, kSynthMaxSeconds);
    if (length_beats) {
        if (!beat_seconds) length_beats->fail("needs the recipe's tempo");
        recipe.length = read_positive(*length_beats, 100000.0) * *beat_seconds;
    }
    if (recipe.loop && !recipe.length) root.member("loop").fail("a loop needs its length or length_beats");

    if (std::optional<Place> sounds = root.find("sounds")) {
        for (const Place& sound : sounds->elements()) {
            recipe.notes.push_back(read_sound(sound));
            check_inside_loop(recipe, recipe.notes.size() - 1, sound);
        }
    }
    if (std::optional<Place> tracks = root.find("tracks")) {
        for (const Place& track : tracks->elements()) {
            const std::size_t before = recipe.notes.size();
            read_track(track, beat_seconds, recipe.notes);
            check_inside_loop(recipe, before, track);
        }
    }
    // Also reached with empty lists, or with tracks that hold nothing but rests.
    if (recipe.notes.empty()) root.fail("no sounds or tracks to play");
    const double seconds = recipe.length_seconds();
    if (seconds > kSynthMaxSeconds) {
        (length ? *length : root)
            .fail("the sound would last " + number_text(seconds) + " s, more than " +
                  number_text(kSynthMaxSeconds));
    }
    return recipe;
}

}  // namespace

// Counts semitones from A4 and scales 440 Hz by them. "C#5" is 0 for C plus 1 for the sharp, one
// octave up: 12 + 1 - 9 = 4, so 440 * 2^(4/12), about 554.4 Hz.
std::optional<float> note_frequency(std::string_view name) {
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // Capitals only; this also keeps the table index below within its seven entries.
    if (name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitoneOfLetter[name[0] - 'A'];
    std::size_t next = 1;
    if (name.size() == 3) {
        if (name[1] == '#') {
            ++semitone;
        } else if (name[1] == 'b') {
            // May go below 0: "Cb4" gives -1 and lands on the same key as "B3".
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

// Only json::ReadError becomes a message; other exceptions, such as running out of memory, pass
// through to the caller.
SynthRecipeResult read_synth_recipe(std::string_view text, std::string_view file) {
    try {
        const json::Json document = json::parse_text(text, file);
        return {read_recipe(json::Place(document, std::string(file))), {}};
    } catch (const json::ReadError& error) {
        return {std::nullopt, error.what()};
    }
}

}  // namespace engine
