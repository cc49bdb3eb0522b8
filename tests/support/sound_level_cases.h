// The sounds of the three games that are balanced against each other, and the headless
// runs that reach them: for each sound, the run and where in its event log the sound's
// window lies, and whether it is the main sound of its game's version.
//
// A game is heard in the version of each sound device it has: shooter on the Sound Blaster
// (konfig.rj "b"), the PC speaker ("g") and the parallel-port converter ("1"); hurdles with
// the card and without it (--sb none, the speaker); crates on the speaker alone. Each
// version has its main sound, the yardstick: shooter's hit, the average of hurdles' jumps
// (its ten samples with the card, the jump tone without), crates' tune.
//
// shooter plays only its hit and miss samples, and the demo player seldom misses: each of
// its four samples is heard as the hit, from a copy of the run directory in which that
// sample is copied over "expl.sam".
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pc::testing::sound_levels {

// One headless run of a game.
struct Run {
    std::string name;
    std::string program;
    std::string args;  // besides --headless, --seed, --log, --audio-out and --max-ms
    int max_ms = 0;
    char konfig = 0;  // shooter: the device byte of konfig.rj (0: as staged)
    std::string hit;  // shooter: the sample copied over "expl.sam"
};

// Where a sound's window lies, from the run's event log: from the first line beginning with
// `start` at or after the `nth` line beginning with `after` (the start of the log when
// `after` is empty; that line itself when `start` is empty), for `length_ms` at most or up to
// the next line after it beginning with `stop`.
struct Where {
    std::string after;
    int nth = 1;
    std::string start;
    double length_ms = 0;
    std::string stop;
    double offset_ms = 0;  // moves the window's start (the line may follow the onset)
};

struct Sound {
    std::string game;
    std::string device;  // "card", "speaker", "lpt"
    std::string name;
    std::string run;
    Where where;
    bool main = false;  // one of the sounds that make the version's yardstick
    int round = 0;      // hurdles: the jump sample of this round (its name is in the log)
};

// The windows of the test: within a version, every sound within 4 dB of its yardstick; the
// yardsticks of all versions of the three games within 4 dB of each other.
inline constexpr double kWithinGameDb = 4.0;
inline constexpr double kBetweenGamesDb = 4.0;

inline constexpr int kSeed = 7;
inline constexpr int kHurdlesRounds = 10;  // ten samples, one a round in their shuffled order

// The options dialogue answered (letters, slow, easy, drawn at random) and the demo player
// shooting: its first hit comes about 16 s in.
inline const char* const kShooterGame =
    "--autoplay --keys \"wait:3000 Space wait:1500 1 wait:300 1 wait:300 1 wait:300 1 wait:300 "
    "Enter\"";
// The title's tune for 9 s, an unexpected key on the options screen, then the ten-round game
// played by the demo player up to its reward (the tenth success is about 145 s in with the
// card, 162 s without).
inline const char* const kHurdlesGame =
    "--autoplay --keys \"wait:18000 Space wait:2000 a wait:3000 Enter\"";
// The intro's tune for 13 s, an unexpected key on the options screen, then the layout walk
// of the first round.
inline const char* const kCratesGame = "--keys \"wait:15000 Space wait:3000 a wait:1000 Enter\"";

inline std::vector<Run> runs() {
    std::vector<Run> out;
    const std::pair<const char*, char> shooter_devices[] = {{"card", 'b'}, {"speaker", 'g'}};
    for (auto [device, byte] : shooter_devices)
        for (const char* hit : {"", "mon.sam", "kam.sam", "mons.sam"})
            out.push_back({std::string("shooter-") + device + (*hit ? "-" : "") + hit, "shooter",
                           kShooterGame, 20000, byte, hit});
    out.push_back({"shooter-lpt", "shooter", kShooterGame, 20000, '1', ""});
    out.push_back({"hurdles-card", "hurdles", kHurdlesGame, 150000, 0, ""});
    out.push_back(
        {"hurdles-speaker", "hurdles", std::string("--sb none ") + kHurdlesGame, 167000, 0, ""});
    out.push_back({"crates", "crates", kCratesGame, 22000, 0, ""});
    return out;
}

inline Where in_log(std::string after, int nth, std::string start, double length_ms,
                    std::string stop, double offset_ms = 0) {
    return {std::move(after), nth, std::move(start), length_ms, std::move(stop), offset_ms};
}

inline std::vector<Sound> sounds() {
    std::vector<Sound> out;
    auto add = [&out](std::string game, std::string device, std::string name, std::string run,
                      Where where, bool main = false, int round = 0) {
        out.push_back({std::move(game), std::move(device), std::move(name), std::move(run),
                       std::move(where), main, round});
    };
    // shooter: the hit's first sample comes after the game's keyboard handler is installed.
    const Where on_card = in_log("vector 09 set", 1, "dma1 start", 1000, "");
    const Where on_speaker = in_log("vector 09 set", 1, "speaker on", 1000, "");
    const Where blips = in_log("", 1, "speaker on", 900, "vector");
    add("shooter", "card", "expl.sam, the hit", "shooter-card", on_card, true);
    add("shooter", "card", "mon.sam, the miss", "shooter-card-mon.sam", on_card);
    add("shooter", "card", "kam.sam", "shooter-card-kam.sam", on_card);
    add("shooter", "card", "mons.sam", "shooter-card-mons.sam", on_card);
    add("shooter", "card", "the title's blips", "shooter-card", blips);
    add("shooter", "speaker", "expl.sam, the hit", "shooter-speaker", on_speaker, true);
    add("shooter", "speaker", "mon.sam, the miss", "shooter-speaker-mon.sam", on_speaker);
    add("shooter", "speaker", "kam.sam", "shooter-speaker-kam.sam", on_speaker);
    add("shooter", "speaker", "mons.sam", "shooter-speaker-mons.sam", on_speaker);
    add("shooter", "speaker", "the title's blips", "shooter-speaker", blips);
    add("shooter", "lpt", "expl.sam, the hit", "shooter-lpt",
        in_log("vector 09 set", 1, "lpt", 1000, ""), true);
    add("shooter", "lpt", "the title's blips", "shooter-lpt", blips);

    // hurdles with the card: round r's demonstration jumps come after the end of round r - 1
    // (after the Enter that starts the game for the first).
    for (int r = 1; r <= kHurdlesRounds; ++r)
        add("hurdles", "card", "jump, round " + std::to_string(r), "hurdles-card",
            r == 1 ? in_log("key down 1c", 1, "dma1 start", 400, "dma1 start")
                   : in_log("vector 09 restored", r - 1, "dma1 start", 400, "dma1 start"),
            true, r);
    add("hurdles", "card", "the title's tune", "hurdles-card",
        in_log("file open yellowrt.not", 2, "", 9000, "key down"));
    add("hurdles", "card", "the gong on the options screen", "hurdles-card",
        in_log("key down 1e", 1, "opl", 3000, "key down"));
    // No FM between the title and the reward but the gongs: the first after the child's
    // first run is the gong of a success.
    add("hurdles", "card", "the gong after a success", "hurdles-card",
        in_log("vector 09 set", 1, "opl", 3000, "dma1 start"));
    add("hurdles", "card", "the reward's tune", "hurdles-card",
        in_log("file open yellowrt.not", 3, "", 3500, "key down"));

    // hurdles without the card.
    add("hurdles", "speaker", "jump tone", "hurdles-speaker",
        in_log("key down 1c", 1, "speaker on", 300, "speaker on"), true);
    add("hurdles", "speaker", "the title's melody", "hurdles-speaker",
        in_log("", 1, "speaker on", 7500, "key down"));
    add("hurdles", "speaker", "the beep on the options screen", "hurdles-speaker",
        in_log("key down 1e", 1, "speaker on", 1000, "key down"));
    // A success: 20 ms of 880 Hz, then the chirp of 1722 and 3449 Hz; the reward's melody
    // after the tenth.
    add("hurdles", "speaker", "the tones of a success", "hurdles-speaker",
        in_log("", 1, "speaker on 172", 300, "", -21));
    add("hurdles", "speaker", "the reward's melody", "hurdles-speaker",
        in_log("speaker on 344", kHurdlesRounds, "speaker on", 3500, "key down"));

    // crates.
    add("crates", "speaker", "the tune", "crates", in_log("", 1, "speaker on", 12500, "key down"),
        true);
    add("crates", "speaker", "the beep on the options screen", "crates",
        in_log("key down 1e", 1, "speaker on", 500, "key down"));
    add("crates", "speaker", "the beep of the layout walk", "crates",
        in_log("key down 1c", 1, "speaker on", 300, "speaker on"));
    return out;
}

}  // namespace pc::testing::sound_levels
