/*
 * Turns the text source of a tune into bars of events in playing order. Settings and voices come
 * first; the first `bar` line closes that header, and every later line is read as part of the
 * current bar. While a bar is open its events gather in placed_, and the next `bar` line or the
 * end of the source sorts them into the bar. Jump targets wait until all bars are known, because a
 * jump may lead forward to a bar not yet read.
 */
#include "tools/hurdles_music/tune_score.h"

#include <algorithm>
#include <map>
#include <set>

#include "tools/hurdles_music/source_text.h"

namespace hurdles_music {

int Tune::event_count() const {
    int n = 0;
    for (const TuneBar& bar : bars) n += static_cast<int>(bar.events.size());
    return n;
}

namespace {

constexpr int kMaxBar = 99;

struct Voice {
    std::string name;
    std::vector<int> channels;
    int program = 0;
    int velocity = 0;
};

// An event with the place it takes among the events of its tick.
struct Placed {
    TuneEvent event;
    // Ranks events that share a tick, so the order in which the source lines stand does not decide
    // what plays first.
    int order;  // 0 note-offs, 1 programs, 2 counter set, 3 note-ons, 4 end-of-bar controls
    // The index in placed_ when the event was added; it keeps events of equal tick and order as
    // written.
    int sequence;
};

// Expects 0 to 15, so that a channel or remainder fits one column: 9 gives '9', 10 gives 'A'.
char hex_digit(int v) {
    return static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10);
}

class TuneParser {
  public:
    explicit TuneParser(const std::filesystem::path& path) : file_(path) {}

    Tune parse() {
        for (const SourceLine& l : read_source(file_)) {
            // Kept for fail() and number(), which report the line being read.
            line_ = l.number;
            const auto& w = l.words;
            if (w[0] == "bar") {
                start_bar(w);
            } else if (!bars_.empty()) {
                // With a bar open, a word such as unit_ticks is looked up as a voice name, so the
                // timing cannot change between bars.
                bar_line(w);
            } else {
                header_line(w);
            }
        }
        finish_bar();
        return finish();
    }

  private:
    // Never returns, which lets callers go on using the value they have just checked.
    [[noreturn]] void fail(const std::string& what) const { throw SourceError(file_, line_, what); }
    int number(const std::string& word, int lo, int hi, const std::string& what) const {
        return parse_number(word, lo, hi, file_, line_, what);
    }

    void header_line(const std::vector<std::string>& w) {
        if (w[0] == "voice") {
            voice_line(w);
            return;
        }
        if (w.size() != 2) fail("a setting is a name and a number");
        if (w[0] == "tick_frames")
            tune_.tick_frames = number(w[1], 1, 999, "tick_frames");
        else if (w[0] == "unit_ticks")
            unit_ticks_ = number(w[1], 1, 999, "unit_ticks");
        else if (w[0] == "bar_units")
            bar_units_ = number(w[1], 1, 999, "bar_units");
        else if (w[0] == "gate_ticks")
            gate_ticks_ = number(w[1], 1, 999, "gate_ticks");
        else
            fail("unknown setting \"" + w[0] + "\"");
    }

    void voice_line(const std::vector<std::string>& w) {
        Voice v;
        if (w.size() < 2) fail("a voice needs a name");
        v.name = w[1];
        for (const Voice& other : voices_)
            if (other.name == v.name) fail("voice " + v.name + " is declared twice");
        std::size_t i = 2;
        bool has_program = false;
        bool has_velocity = false;
        // The channel, program and velocity parts may come in any order; a repeated program or
        // velocity replaces the earlier one.
        while (i < w.size()) {
            if (w[i] == "channel" || w[i] == "channels") {
                ++i;
                // A channel list has no count, so it runs up to the next keyword or the end of the
                // line.
                while (i < w.size() && w[i] != "program" && w[i] != "velocity") {
                    const int ch = number(w[i++], 0, 15, "a channel");
                    // voices_ does not hold v yet, so this compares only with voices declared
                    // earlier.
                    for (const Voice& other : voices_)
                        if (std::count(other.channels.begin(), other.channels.end(), ch))
                            fail("channel " + std::to_string(ch) + " belongs to " + other.name);
                    v.channels.push_back(ch);
                }
            } else if (w[i] == "program" && i + 1 < w.size()) {
                v.program = number(w[i + 1], 0, 47, "the program");
                has_program = true;
                i += 2;
            } else if (w[i] == "velocity" && i + 1 < w.size()) {
                v.velocity = number(w[i + 1], 1, 127, "the velocity");
                has_velocity = true;
                i += 2;
            } else {
                fail("a voice is: voice NAME channel(s) C... program P velocity V");
            }
        }
        if (v.channels.empty() || !has_program || !has_velocity)
            fail("voice " + v.name + " needs channels, a program and a velocity");
        voices_.push_back(v);
    }

    void start_bar(const std::vector<std::string>& w) {
        // Must run before the new bar is pushed, since it writes the gathered events into
        // bars_.back().
        finish_bar();
        if (voices_.empty()) fail("the voices come before the first bar");
        // The shortest note is one unit, so this keeps every note-off after its note-on. With 6
        // ticks a unit, a gate of 6 would put both on the same tick, where the note-off sorts
        // first.
        if (gate_ticks_ >= unit_ticks_) fail("gate_ticks must be shorter than unit_ticks");
        if (w.size() != 2) fail("a bar line is: bar N");
        const int n = number(w[1], 0, kMaxBar, "the bar number");
        // Numbers without gaps make a bar's number equal its index, which finish() relies on when
        // it checks jump targets against the bar count.
        if (n != static_cast<int>(bars_.size()))
            fail("bar " + w[1] + " should be bar " + std::to_string(bars_.size()));
        // With the defaults a bar is 6 * 8 = 48 ticks, so bar 2 starts at tick 96.
        tune_.bar_ticks = unit_ticks_ * bar_units_;
        TuneBar bar;
        bar.number = n;
        bar.start_tick = n * tune_.bar_ticks;
        bars_.push_back(bar);
        placed_.clear();
        voices_seen_.clear();
        // Each channel gets its program at tick 0 of bar 0, with an order that puts it ahead of
        // the first note-ons.
        if (n == 0) {
            for (const Voice& v : voices_)
                for (int ch : v.channels) add({0, 'I', ' ', ' ', hex_digit(ch), v.program}, 1);
        }
    }

    void bar_line(const std::vector<std::string>& w) {
        if (w[0] == "counter") {
            if (w.size() == 3 && w[1] == "=") {
                // Column 5 tells the two counter events apart: '1' sets the counter to the value,
                // '0' adds one.
                add({0, 'L', '1', ' ', ' ', number(w[2], 0, 255, "the counter")}, 2);
            } else if (w.size() == 3 && w[1] == "+=" && w[2] == "1") {
                add({last_tick(), 'L', '0', ' ', ' ', 0}, 4);
            } else {
                fail("counter = N or counter += 1");
            }
            return;
        }
        if (w[0] == "jump")
            jump_line(w);
        else
            notes_line(w);
    }

    void jump_line(const std::vector<std::string>& w) {
        // The long form is exactly eight words, so the operators need spaces around them.
        if (w.size() != 2 &&
            !(w.size() == 8 && w[2] == "if" && w[3] == "counter" && w[4] == "%" && w[6] == "=="))
            fail("jump B or jump B if counter % M == R");
        const int target = number(w[1], 0, kMaxBar, "the bar to jump to");
        // A plain jump is stored as counter % 1 == 0, which always holds, so both forms make the
        // same kind of event.
        int modulus = 1;
        int remainder = 0;
        if (w.size() == 8) {
            // The modulus must fit one digit column, and the remainder stays below it because the
            // condition could not hold otherwise.
            modulus = number(w[5], 1, 9, "the modulus");
            remainder = number(w[7], 0, modulus - 1, "the remainder");
        }
        // The line number is kept so that a bad target, found only after the last bar, is still
        // reported where the jump stands.
        jumps_.push_back({target, line_});
        add({last_tick(), 'S', ' ', static_cast<char>('0' + modulus), hex_digit(remainder), target},
            4);
    }

    void notes_line(const std::vector<std::string>& w) {
        const auto voice = std::find_if(voices_.begin(), voices_.end(),
                                        [&](const Voice& v) { return v.name == w[0]; });
        if (voice == voices_.end()) fail("unknown voice or command \"" + w[0] + "\"");
        if (!voices_seen_.insert(voice->name).second)
            fail("voice " + voice->name + " has two lines in this bar");
        std::string text;
        // Joins the words again because a chord has spaces inside: "[g4 c5 e5]:2" arrives as three
        // words.
        for (std::size_t i = 1; i < w.size(); ++i) text += w[i] + " ";
        int position = 0;  // units
        std::size_t at = 0;
        auto skip_spaces = [&] {
            while (at < text.size() && text[at] == ' ') ++at;
        };
        for (skip_spaces(); at < text.size(); skip_spaces()) {
            // A bar stroke only helps the eye; its place is not compared with the position.
            if (text[at] == '|') {
                ++at;
                continue;
            }
            std::vector<std::string> notes;
            if (text[at] == '[') {
                const std::size_t close = text.find(']', at);
                if (close == std::string::npos) fail("a chord without ]");
                std::string inside = text.substr(at + 1, close - at - 1);
                for (std::size_t p = 0; p < inside.size();) {
                    while (p < inside.size() && inside[p] == ' ') ++p;
                    const std::size_t e = std::min(inside.find(' ', p), inside.size());
                    if (e > p) notes.push_back(inside.substr(p, e - p));
                    p = e;
                }
                at = close + 1;
            } else {
                // A missing duration makes the name run on to the next colon: "e5 g5:2" gives the
                // name "e5 g5", which place_notes refuses.
                const std::size_t colon = text.find(':', at);
                if (colon == std::string::npos) fail("a note is name:units");
                notes.push_back(text.substr(at, colon - at));
                at = colon;
            }
            // After a chord the colon must follow the bracket directly.
            if (at >= text.size() || text[at] != ':') fail("a note is name:units");
            const std::size_t end = std::min(text.find(' ', at), text.size());
            const int units =
                number(text.substr(at + 1, end - at - 1), 1, bar_units_, "a duration");
            at = end;
            place_notes(*voice, notes, position, units);
            position += units;
        }
        // Both a short and an overfull line are refused; notes placed past the bar's end do not
        // matter, as the error ends the parse.
        if (position != bar_units_)
            fail("voice " + voice->name + " fills " + std::to_string(position) + " of the bar's " +
                 std::to_string(bar_units_) + " units");
    }

    void place_notes(const Voice& voice, const std::vector<std::string>& notes, int position,
                     int units) {
        // A rest makes no events; the caller still moves the position on.
        if (notes.size() == 1 && notes[0] == "r") return;
        if (notes.size() != voice.channels.size())
            fail("voice " + voice.name + " plays " + std::to_string(voice.channels.size()) +
                 " notes at once, not " + std::to_string(notes.size()));
        // With 6 ticks a unit and a gate of 1, a two-unit note at unit 0 starts at tick 0 and ends
        // at 2 * 6 - 1 = 11, one tick before the next note can start.
        const int on = position * unit_ticks_;
        const int off = (position + units) * unit_ticks_ - gate_ticks_;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const auto [letter, octave] = note_columns(notes[i]);
            // The notes of a chord go to the voice's channels in the order both are written.
            const char ch = hex_digit(voice.channels[i]);
            add({on, '+', letter, octave, ch, voice.velocity}, 3);
            add({off, '-', letter, octave, ch, voice.velocity}, 0);
        }
    }

    std::pair<char, char> note_columns(const std::string& name) const {
        const bool sharp = name.size() == 3 && name[1] == '#';
        // The length is tested first, so an empty name never reaches name[0].
        if (!(name.size() == 2 || sharp) || name[0] < 'a' || name[0] > 'g' || name.back() < '0' ||
            name.back() > '9')
            fail("\"" + name + "\" is not a note (a letter a-g, '#' for the sharp, an octave)");
        char letter = name[0];
        if (sharp) {
            if (letter == 'e' || letter == 'b') fail("\"" + name + "\": write f or c instead");
            // A sharp is carried by the upper-case letter: "c#5" gives 'C' and '5'.
            letter = static_cast<char>(letter - 'a' + 'A');
        }
        return {letter, name.back()};
    }

    // Tick 47 with the defaults. A note held to the bar's end also stops there when the gate is 1,
    // and its order 0 puts the note-off before the counter and jump events.
    int last_tick() const { return unit_ticks_ * bar_units_ - 1; }

    void add(TuneEvent e, int order) {
        placed_.push_back({e, order, static_cast<int>(placed_.size())});
    }

    void finish_bar() {
        if (bars_.empty()) return;
        // Sorts by tick, then order, then sequence, so `counter += 1` written before a jump takes
        // effect before the jump tests it.
        std::stable_sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) {
            if (a.event.tick != b.event.tick) return a.event.tick < b.event.tick;
            if (a.order != b.order) return a.order < b.order;
            return a.sequence < b.sequence;
        });
        for (const Placed& p : placed_) bars_.back().events.push_back(p.event);
        placed_.clear();
    }

    Tune finish() {
        if (bars_.empty()) throw SourceError(file_, line_, "the tune has no bars");
        // A target equal to the bar count is already too high, as bars count from 0.
        for (const auto& [target, line] : jumps_)
            if (target >= static_cast<int>(bars_.size()))
                throw SourceError(
                    file_, line,
                    "a jump to bar " + std::to_string(target) + ", which the tune does not have");
        tune_.bars = bars_;
        return tune_;
    }

    // A reference to the caller's path, which must outlive the parser; read_tune uses the parser
    // up within one expression.
    const std::filesystem::path& file_;
    int line_ = 0;
    Tune tune_;
    int unit_ticks_ = 6;
    int bar_units_ = 8;
    int gate_ticks_ = 1;
    std::vector<Voice> voices_;
    std::vector<TuneBar> bars_;
    std::vector<Placed> placed_;
    std::set<std::string> voices_seen_;
    // The target bar and the source line of each jump.
    std::vector<std::pair<int, int>> jumps_;
};

}  // namespace

Tune read_tune(const std::filesystem::path& path) {
    return TuneParser(path).parse();
}

}  // namespace hurdles_music
