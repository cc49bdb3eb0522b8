/*
 * Reads the instrument text into checked Instrument values and packs them into the bytes of the
 * bank. read_instruments walks the lines block by block, leaving operator lines to Parser, and
 * returns the programs sorted and complete. instrument_bank then joins the records that
 * instrument_record builds. The packing shifts and ORs values without checking them, so it relies
 * on the ranges enforced during parsing.
 */
#include "tools/hurdles_music/instrument_bank.h"

#include <algorithm>
#include <stdexcept>

#include "tools/hurdles_music/source_text.h"

namespace hurdles_music {

namespace {

// Carries the place in the source for error messages: `line` must be set before each line is
// parsed. `file` is a reference, so the path must outlive the parser.
struct Parser {
    const std::filesystem::path& file;
    int line = 0;

    [[noreturn]] void fail(const std::string& what) const { throw SourceError(file, line, what); }

    // Expects `name=number` and skips the name and the equals sign: "mult=7" leaves "7", which
    // must lie in 0 to hi.
    int field(const std::string& word, const std::string& name, int hi) const {
        return parse_number(word.substr(name.size() + 1), 0, hi, file, line, name);
    }

    void parse_operator(const std::vector<std::string>& words, Operator& op, bool carrier) const {
        // Starts at 1 because word 0 is "mod" or "car". Flags are compared as whole words, so
        // "am=1" ends as an unknown field. The carrier test for level must come before the general
        // one, or a carrier's level would be accepted.
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& w = words[i];
            const std::string key = w.substr(0, w.find('='));
            if (w == "am")
                op.am = true;
            else if (w == "vib")
                op.vib = true;
            else if (w == "sustained")
                op.sustained = true;
            else if (w == "ksr")
                op.ksr = true;
            else if (key == "mult")
                op.mult = field(w, key, 15);
            else if (key == "level" && carrier)
                fail("the carrier has no level: the program clears it, velocity sets the loudness");
            else if (key == "level")
                op.level = field(w, key, 63);
            else if (key == "ksl")
                op.ksl = field(w, key, 3);
            else if (key == "attack")
                op.attack = field(w, key, 15);
            else if (key == "decay")
                op.decay = field(w, key, 15);
            else if (key == "sustain")
                op.sustain = field(w, key, 15);
            else if (key == "release")
                op.release = field(w, key, 15);
            else if (key == "wave")
                op.wave = field(w, key, 3);
            else
                fail("unknown operator field \"" + w + "\"");
        }
        // These five start at -1, so a negative value means the field was left out; level, ksl and
        // wave may be omitted and stay 0.
        if (op.mult < 0 || op.attack < 0 || op.decay < 0 || op.sustain < 0 || op.release < 0)
            fail("an operator needs mult, attack, decay, sustain and release");
        if (carrier && op.attack == 0) fail("a carrier with attack 0 never sounds");
        if (carrier && op.release == 0) fail("a carrier with release 0 never falls silent");
    }
};

// The four flags fill the high bits and mult the low four, so mult must not pass 15. Sustained and
// ksr with mult=7 give 0x37.
std::uint8_t character(const Operator& op) {
    return static_cast<std::uint8_t>((op.am ? 0x80 : 0) | (op.vib ? 0x40 : 0) |
                                     (op.sustained ? 0x20 : 0) | (op.ksr ? 0x10 : 0) | op.mult);
}

}  // namespace

std::vector<Instrument> read_instruments(const std::filesystem::path& path) {
    std::vector<Instrument> out;
    Parser p{path};
    enum Part { kMod, kCar, kConnection };
    std::array<bool, 3> seen{};
    // Checks the block just ended, so it runs at the next program line and once more after the
    // loop. By then p.line may already belong to the next block, which is why the message names
    // the program.
    auto finish = [&] {
        if (out.empty()) return;
        if (!seen[kMod] || !seen[kCar] || !seen[kConnection])
            p.fail("program " + std::to_string(out.back().program) +
                   " needs a mod line, a car line and a feedback line");
    };
    for (const SourceLine& l : read_source(path)) {
        p.line = l.number;
        const std::vector<std::string>& w = l.words;
        // w[0] exists on every line, since read_source drops lines without words.
        if (w[0] == "program") {
            finish();
            if (w.size() < 3) p.fail("program needs a number and a name");
            Instrument ins;
            ins.program = parse_number(w[1], 0, kInstruments - 1, path, l.number, "the program");
            for (std::size_t i = 2; i < w.size(); ++i) ins.name += (i > 2 ? " " : "") + w[i];
            for (const Instrument& other : out)
                if (other.program == ins.program) p.fail("program " + w[1] + " is defined twice");
            out.push_back(ins);
            // Cleared only after finish has judged the previous block; the lines that follow fill
            // the new one through out.back().
            seen = {};
            continue;
        }
        if (out.empty()) p.fail("the first line must be a program line");
        Instrument& ins = out.back();
        if (w[0] == "mod" || w[0] == "car") {
            const bool carrier = w[0] == "car";
            if (seen[carrier ? kCar : kMod]) p.fail("a second " + w[0] + " line");
            p.parse_operator(w, carrier ? ins.car : ins.mod, carrier);
            seen[carrier ? kCar : kMod] = true;
        } else if (w[0].rfind("feedback=", 0) == 0) {
            if (seen[kConnection]) p.fail("a second feedback line");
            if (w.size() != 2 || (w[1] != "fm" && w[1] != "add"))
                p.fail("the feedback line is feedback=<0-7> fm|add");
            ins.feedback = p.field(w[0], "feedback", 7);
            ins.additive = w[1] == "add";
            seen[kConnection] = true;
        } else {
            p.fail("unknown line \"" + w[0] + "\"");
        }
    }
    finish();
    // Waits until all blocks are read, because the mod and feedback lines may come in either
    // order. With fm, a modulator release of 0 is accepted.
    for (const Instrument& ins : out)
        if (ins.additive && ins.mod.release == 0)
            throw std::runtime_error(path.filename().string() + ": program " +
                                     std::to_string(ins.program) +
                                     " is additive, so its modulator is heard and needs a release");
    // Numbers are already within 0-47 and unique, so a count of 48 proves that none is missing.
    // After the sort, index and program number agree.
    if (out.size() != kInstruments)
        throw std::runtime_error(path.filename().string() + ": " + std::to_string(out.size()) +
                                 " instruments, programs 0-47 must all be there");
    std::sort(out.begin(), out.end(),
              [](const Instrument& a, const Instrument& b) { return a.program < b.program; });
    return out;
}

std::array<std::uint8_t, kRecordBytes> instrument_record(const Instrument& ins) {
    // Modulator and carrier bytes alternate, and bytes 11-15 stay zero. A modulator with level=26
    // attack=15 decay=5 sustain=6 release=5 gives 0x1A in r[2], 0xF5 in r[4] and 0x65 in r[6];
    // feedback=7 add gives 0x0F in r[10].
    std::array<std::uint8_t, kRecordBytes> r{};
    r[0] = character(ins.mod);
    r[1] = character(ins.car);
    r[2] = static_cast<std::uint8_t>(ins.mod.ksl << 6 | ins.mod.level);
    r[3] = static_cast<std::uint8_t>(ins.car.ksl << 6 | ins.car.level);
    r[4] = static_cast<std::uint8_t>(ins.mod.attack << 4 | ins.mod.decay);
    r[5] = static_cast<std::uint8_t>(ins.car.attack << 4 | ins.car.decay);
    r[6] = static_cast<std::uint8_t>(ins.mod.sustain << 4 | ins.mod.release);
    r[7] = static_cast<std::uint8_t>(ins.car.sustain << 4 | ins.car.release);
    r[8] = static_cast<std::uint8_t>(ins.mod.wave);
    r[9] = static_cast<std::uint8_t>(ins.car.wave);
    r[10] = static_cast<std::uint8_t>(ins.feedback << 1 | (ins.additive ? 1 : 0));
    return r;
}

// Records carry no program number, so position alone identifies them: program 5 starts at byte 80.
// The input must be in the order read_instruments returns.
std::vector<std::uint8_t> instrument_bank(const std::vector<Instrument>& instruments) {
    std::vector<std::uint8_t> bank;
    for (const Instrument& ins : instruments) {
        const auto r = instrument_record(ins);
        bank.insert(bank.end(), r.begin(), r.end());
    }
    return bank;
}

}  // namespace hurdles_music
