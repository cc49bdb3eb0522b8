/*
 * Turns the text of a sound recipe into a Recipe, one line at a time, and refuses it with an error
 * at the first mistake. parse_recipe cuts off comments, picks the case by a line's first word and
 * hands the rest of a tone or noise line, as a stream already past that word, to parse_layer. The
 * helpers throw LineError without knowing where they are; parse_recipe catches it and adds the
 * recipe's name and line number. Checks that concern the recipe as a whole wait until the last
 * line is read.
 */
#include "tools/hurdles_samples/recipe.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace hurdles_samples {

namespace {

// The result is a view into the caller's text, so it lives no longer than that. The casts matter:
// std::isspace is undefined for negative char values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

class LineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

double number(std::string_view word) {
    double value = 0;
    // from_chars stops at the first character it can't use, so "12x" is caught by comparing end
    // with the word's end. It also accepts "inf" and "nan", which isfinite turns away.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        throw LineError("\"" + std::string(word) + "\" is not a number");
    return value;
}

Layer parse_layer(Layer::Kind kind, std::istringstream& words) {
    Layer layer;
    layer.kind = kind;
    // Each key points at its field in the local layer, so values land in place and keys not given
    // keep the field's default. A repeated key overwrites the earlier value.
    std::map<std::string, double*> keys = {{"start", &layer.start}, {"dur", &layer.duration},
                                           {"from", &layer.from},   {"to", &layer.to},
                                           {"level", &layer.level}, {"attack", &layer.attack},
                                           {"decay", &layer.decay}};
    if (kind == Layer::Kind::kTone) {
        keys.insert({{"h2", &layer.h2},
                     {"h3", &layer.h3},
                     {"wobble", &layer.wobble},
                     {"depth", &layer.depth}});
    } else {
        keys.insert({"floor", &layer.floor});
    }
    bool has_seed = false;
    double seed = 1;
    std::map<std::string, bool> given;
    for (std::string word; words >> word;) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) throw LineError("\"" + word + "\" is not key=value");
        const std::string key = word.substr(0, eq);
        const double value = number(std::string_view(word).substr(eq + 1));
        // The seed stays out of the map because its field is not a double. On a tone line it falls
        // through to the lookup and is refused as unknown.
        if (key == "seed" && kind == Layer::Kind::kNoise) {
            has_seed = true;
            seed = value;
        } else {
            const auto it = keys.find(key);
            if (it == keys.end()) throw LineError("unknown key \"" + key + "\"");
            *it->second = value;
        }
        given[key] = true;
    }
    for (const char* needed : {"dur", "from", "to"})
        if (!given.count(needed)) throw LineError(std::string("missing ") + needed + "=");
    if (layer.start < 0 || layer.duration <= 0) throw LineError("start or dur out of range");
    if (layer.from <= 0 || layer.to <= 0) throw LineError("from and to must be above 0 Hz");
    if (std::max(layer.from, layer.to) >= kSampleRate / 2.0)
        throw LineError("from and to must stay below half the sample rate");
    if (layer.attack <= 0 || layer.decay <= 0) throw LineError("attack and decay must be > 0");
    if (layer.depth < 0 || layer.depth >= 1) throw LineError("depth must be 0 to below 1");
    if (layer.floor < 0) throw LineError("floor must be 0 or more");
    if (has_seed) {
        // The range is tested before the cast, since converting a double that doesn't fit 32 bits
        // is undefined. A double holds every such whole number exactly.
        if (seed < 1 || seed > 4294967295.0 || seed != std::floor(seed))
            throw LineError("seed must be a whole number from 1");
        layer.seed = static_cast<std::uint32_t>(seed);
    }
    return layer;
}

}  // namespace

Recipe parse_recipe(std::string_view text, const std::string& name) {
    Recipe recipe;
    recipe.name = name;
    int line_number = 0;
    bool has_length = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline gives npos: the line takes all that is left and the empty
        // text ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++line_number;
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        try {
            std::istringstream words{std::string(line)};
            std::string word;
            words >> word;
            if (word == "describe") {
                recipe.description = std::string(trim(line.substr(word.size())));
            } else if (word == "length") {
                std::string value, extra;
                if (!(words >> value) || (words >> extra))
                    throw LineError(word + " takes one number");
                recipe.length = number(value);
                has_length = true;
            } else if (word == "tone") {
                recipe.layers.push_back(parse_layer(Layer::Kind::kTone, words));
            } else if (word == "noise") {
                recipe.layers.push_back(parse_layer(Layer::Kind::kNoise, words));
            } else {
                throw LineError("unknown word \"" + word + "\"");
            }
        } catch (const LineError& e) {
            throw std::runtime_error(name + " line " + std::to_string(line_number) + ": " +
                                     e.what());
        }
    }
    const auto whole = [&](const std::string& what) {
        throw std::runtime_error(name + ": " + what);
    };
    if (!has_length) whole("needs a length");
    if (recipe.layers.empty()) whole("needs at least one tone or noise");
    // The sign is tested first, so a negative length never reaches the unsigned cast in
    // sample_count.
    if (recipe.length <= 0 || sample_count(recipe) > kMaxDataBytes)
        whole("the length must give 1 to " + std::to_string(kMaxDataBytes) + " samples");
    return recipe;
}

std::size_t sample_count(const Recipe& recipe) {
    // Rounds to the nearest sample: a length worth 99.6 samples gives 100.
    return static_cast<std::size_t>(std::lround(recipe.length * kSampleRate));
}

}  // namespace hurdles_samples
