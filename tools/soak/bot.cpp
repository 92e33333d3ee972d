#include "bot.h"

#include "data/menu_maps.h"
#include "data/pack.h"
#include "frontend/overlays.h"
#include "game/tuning.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace sirelle::soak {

namespace {

// Where End game and Quit are after a victory.
constexpr int kQuitWonTop = kQuitTop + kQuitWonShift;
constexpr int kEndGameWonTop = kEndGameTop + kWonShift;
// The "done" glyph falls at this x while name entry waits for its start.
constexpr int kDoneGlyphX = 550;

// Score a `set` may give: far below where adding to it could overflow.
constexpr int64_t kScoreCeiling = 400'000'000;

bool ReadEntry(const char* name, std::vector<uint8_t>& bytes, size_t want, std::string& error) {
    uint8_t* data = nullptr;
    size_t size = 0;
    if (!PackReadEntry(name, &data, &size)) {
        error = std::string("cannot read ") + name + " from the game data";
        return false;
    }
    bytes.assign(data, data + size);
    std::free(data);
    if (size < want) {
        error = std::string(name) + " is too short";
        return false;
    }
    return true;
}

int32_t ReadInt(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | b[at + i];
    return int32_t(v);
}

class Writer {
  public:
    Writer(const BotOptions& o, const Places& p, const Known& k)
        : o_(o), p_(p), k_(k), rng_(o.seed * 0x9E3779B97F4A7C15ull + 0x5eed) {}

    Script Write() {
        Prologue();
        while (s_.frames < o_.frames) Cycle();
        // Most runs end with the script (a quit); some close the window in
        // whatever state the game is in.
        if (Chance(20)) Line("close");
        return s_;
    }

  private:
    const BotOptions& o_;
    const Places& p_;
    const Known& k_;
    std::mt19937_64 rng_;
    Script s_;
    Point at_{400, 300};
    bool won_ = false; // the run starts with a game about to be won

    // --- Randomness -----------------------------------------------------------------
    int Int(int lo, int hi) { // lo..hi inclusive
        return lo + int(rng_() % uint64_t(hi - lo + 1));
    }
    bool Chance(int percent) { return Int(0, 99) < percent; }
    template <class T> const T& Pick(const std::vector<T>& v) {
        return v[size_t(Int(0, int(v.size()) - 1))];
    }

    // --- Script lines ---------------------------------------------------------------
    void Line(const std::string& text) { s_.text += text + "\n"; }
    static std::string At(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    void Frames(int n) {
        if (n <= 0) return;
        Line("frames " + std::to_string(n));
        s_.frames += n;
    }
    void Move(Point p, bool held = false) {
        at_ = p;
        Line("move " + At(p) + (held ? " held" : ""));
    }
    void Dump() {
        char name[32];
        std::snprintf(name, sizeof name, "/%05d.json", s_.dumps++);
        Line("dump " + o_.dumpDir + name);
    }

    // A press and release on p, each message in a frame of its own, in one of
    // the ways a player's button can go down and come up.
    void Click(Point p) {
        Move(p);
        Frames(1);
        const int how = Int(0, 99);
        if (how < 70) {
            Line("down " + At(p));
            Frames(1);
            Line("up " + At(p));
        } else if (how < 82) {
            // A double click's second press counts as a press.
            Line("dbl " + At(p));
            Frames(1);
            Line("up " + At(p));
        } else if (how < 94) {
            // The button came up outside the window: the next move is the
            // release.
            Line("down " + At(p));
            Frames(1);
            Move(p);
        } else {
            // Pressed, dragged a little, released.
            Line("down " + At(p));
            Frames(1);
            const Point q{std::clamp(p.x + Int(-3, 3), 0, 799),
                          std::clamp(p.y + Int(-3, 3), 0, 599)};
            Move(q, true);
            Frames(1);
            Line("up " + At(q));
        }
        Frames(1);
    }
    // Pressed on p, released somewhere else: nothing happens.
    void Cancelled(Point p) {
        Move(p);
        Frames(1);
        Line("down " + At(p));
        Frames(1);
        const Point q{Int(1, 798), Int(1, 598)};
        Move(q, true);
        Frames(1);
        Line("up " + At(q));
        Frames(1);
    }

    Point MainButton(int code) { return Pick(p_.main[code]); }
    Point OptionsButton(int code) { return Pick(p_.options[code]); }
    Point InGameButton(int top) {
        const Point off = Pick(p_.mask);
        return {kButtonHotLeft + off.x, top + off.y};
    }
    Point Anywhere() { return {Int(0, 799), Int(0, 599)}; }

    // Now and then, anywhere: the accelerators, the pointer leaving.
    void Oddity() {
        const int what = Int(0, 99);
        if (what < 40) {
            Line("key alt+enter");
            Frames(Int(1, 5));
        } else if (what < 60) {
            Line("key ctrl+alt+v");
            Frames(Int(1, 5));
        } else {
            Line("leave");
            Frames(Int(1, 60));
            Move(Anywhere());
            Frames(1);
        }
    }

    // --- The run ----------------------------------------------------------------------
    void Prologue() {
        Line("# soak seed " + std::to_string(o_.seed) + ", difficulty " +
             std::to_string(o_.difficulty));
        Line("set CurrentDifficulty " + std::to_string(o_.difficulty));
        Line("set settings.difficulty " + std::to_string(o_.difficulty));
        // Until a section has been reached the continue buttons are off:
        // then most runs start in a game that is about to reach one.
        const bool noSection = k_.latestLevel < 5 && k_.bestLevel < 5;
        const int start = Int(0, 99);
        if (noSection)
            s_.start = start < 30 ? "title" : "new";
        else
            s_.start = start < 45 ? "title" : start < 80 ? "new" : start < 90 ? "latest" : "best";
        if (s_.start == "title") {
            Frames(Int(1, 40));
            Dump();
            // Now the title certainly runs: often the options first, and half
            // the time straight into a game from it.
            if (Chance(50)) Options();
            if (Chance(50)) {
                StartFromTitle();
                Play();
            }
            return;
        }
        // Straight into a game, the only one of the run (the run ends with
        // it). Until a game-over menu click a game certainly runs, so this is
        // where its variables may be set: a late level, a table-worthy score.
        Frames(1);
        Dump();
        const int d = o_.difficulty;
        const bool sectionEnd = noSection || Chance(35);
        if (sectionEnd || Chance(75)) {
            // Late levels more often than early ones; a section's last level
            // (or the last of all) with one coin to go.
            int level = Chance(30) ? Int(1, kLevelCount) : Int(16, kLevelCount);
            if (sectionEnd) level = 5 * Int(1, kLevelCount / 5);
            Line("set levelNumber " + std::to_string(level));
            Line("set startSnapshot.levelNumber " + std::to_string(level));
            if (sectionEnd) Line("set coinsThisLevel " + std::to_string(coinQuota[d][level] - 1));
            won_ = sectionEnd && level == kLevelCount;
        }
        if (Chance(60)) {
            const int64_t floor = std::max<int64_t>(k_.lowestClean, k_.lowestAccumulated);
            const int64_t score = std::min<int64_t>(floor + Int(1, 200000), kScoreCeiling);
            Line("set score " + std::to_string(score));
        }
        if (Chance(50)) {
            Line("set weapon " + std::to_string(Int(0, 4)));
            Line("set shotsPerVolley " + std::to_string(Int(1, 12)));
        }
        if (Chance(30)) Line("set attractCharges " + std::to_string(Int(0, 5)));
        if (Chance(30)) Line("set repelCharges " + std::to_string(Int(0, 5)));
        // The level title holds, the start button shows; the click puts her
        // where it was made, and the coin that ends the level lies beside her.
        Frames(Int(40, 80));
        Click(InGameButton(kStartButtonTop));
        Frames(1);
        if (sectionEnd) {
            Line("actor FloaterTable 19 active=1 kind=50 size=2 x=" + std::to_string(at_.x + 12) +
                 " y=" + std::to_string(at_.y) + " vx=0 vy=0 frameDelay=9 frameTimer=9");
            Frames(2);
        }
        Dump();
        Play();
    }

    // One round as the bot believes it goes: the title menu, a game, its
    // game-over menu, perhaps a name. Wrong beliefs are harmless: a title
    // click in a game is a charge, a menu click in play too.
    void Cycle() {
        const int extras = Int(1, 3);
        for (int i = 0; i < extras; ++i) TitleExtra();
        StartFromTitle();
        Play();
    }

    void TitleExtra() {
        const int what = Int(0, 99);
        if (what < 35) {
            Options();
        } else if (what < 57) {
            // Round the difficulties, mostly back to where it started.
            Line("# the title: difficulty");
            const int clicks = Chance(60) ? 3 : Int(1, 2);
            for (int i = 0; i < clicks; ++i) {
                Click(MainButton(5));
                Frames(Int(1, 10));
                Dump();
            }
        } else if (what < 67) {
            Line("# the title: high scores");
            Click(MainButton(6));
            Frames(Int(20, 300));
            Click(Anywhere());
        } else if (what < 72) {
            // Idle long enough for the scores to show by themselves.
            Line("# the title: idle");
            Frames(Int(630, 800));
            Click(Anywhere());
        } else if (what < 88) {
            // Wandering over the menu, lighting buttons, pressing and
            // letting go elsewhere.
            Line("# the title: wandering");
            const int moves = Int(3, 20);
            for (int i = 0; i < moves; ++i) {
                Move(Chance(50) ? MainButton(Int(1, 7)) : Anywhere());
                Frames(Int(1, 8));
            }
            if (Chance(50)) Cancelled(MainButton(Int(1, 7)));
        } else {
            Oddity();
        }
        Frames(Int(1, 20));
        Dump();
    }

    void Options() {
        Line("# the title: options");
        Click(MainButton(4));
        Frames(Int(1, 10));
        int codes[5] = {1, 2, 3, 4, 5};
        std::shuffle(std::begin(codes), std::end(codes), rng_);
        for (int code : codes) {
            if (!Chance(code == 4 ? 35 : 60)) continue;
            Click(OptionsButton(code));
            Frames(Int(1, 20));
            Dump();
            if (Chance(5)) Oddity();
        }
        if (Chance(30)) Cancelled(OptionsButton(Int(1, 6)));
        Dump();
        if (Chance(92)) Click(OptionsButton(6));
        Frames(Int(1, 10));
    }

    void StartFromTitle() {
        // The continue buttons work once a section has been reached.
        const int what = Int(0, 99);
        int code = 3;
        if (k_.latestLevel >= 5 && what < 35)
            code = 2;
        else if (k_.bestLevel >= 5 && what < 70)
            code = 1;
        else if (what < 8)
            code = Int(1, 2); // maybe disabled: nothing happens
        Line(code == 3   ? "# the title: new game"
             : code == 2 ? "# the title: continue the latest"
                         : "# the title: continue the best");
        Click(MainButton(code));
        // The level title fades in and holds; then the start button shows.
        Frames(Int(40, 80));
        Dump();
        StartButton();
    }

    void StartButton() {
        Click(InGameButton(kStartButtonTop));
        Frames(Int(1, 5));
        Dump();
    }

    // A game: swimming until she is (perhaps) dead, then the menu.
    void Play() {
        const int rounds = Int(1, 6);
        for (int i = 0; i < rounds && s_.frames < o_.frames; ++i) {
            Swim(Int(150, 1500));
            if (Chance(30)) StartButton(); // after a section start
            // The game-over menu, or a stray click in play.
            Frames(Int(20, 60));
            // After a victory the menu's lower buttons move down.
            const bool won = Chance(won_ ? 90 : 10);
            const int what = Int(0, 99);
            if (what < 40) {
                Line("# the game-over menu: continue");
                Click(InGameButton(kContinueTop));
                Frames(Int(2, 10));
                Dump();
                // The game-over screen fades out, the level title holds.
                Frames(Int(70, 110));
                StartButton();
            } else if (what < 70) {
                Line("# the game-over menu: end the game");
                Click(InGameButton(won ? kEndGameWonTop : kEndGameTop));
                Frames(Int(2, 10));
                Dump();
                NameEntry();
                return;
            } else {
                Line("# the game-over menu: quit");
                Click(InGameButton(won ? kQuitWonTop : kQuitTop));
                Frames(Int(2, 10));
                Dump();
                return;
            }
        }
    }

    void NameEntry() {
        Line("# name entry");
        // The game-over screen fades out and the prompt holds; the start
        // click puts her where it was made.
        Frames(Int(70, 110));
        Click(InGameButton(kStartButtonTop));
        Frames(1);
        Dump();
        if (Chance(50)) {
            // Catching letters across the water; a full name only gets
            // "done" and "rub out".
            const int moves = Int(20, 90);
            for (int i = 0; i < moves; ++i) {
                Move({Int(10, 790), Int(120, 480)});
                Frames(Int(5, 30));
                if (Chance(3)) Oddity();
                if (i % 3 == 2) Dump();
            }
        }
        // Under the falling "done", looking often enough to see the thanks
        // (they last 100 frames) before the game ends.
        Move({kDoneGlyphX + Int(-8, 8), Int(200, 420)});
        const int looks = Int(3, 8);
        for (int i = 0; i < looks; ++i) {
            Frames(Int(20, 45));
            Dump();
        }
        // The thanks and the close.
        Frames(Int(100, 260));
        Dump();
    }

    void Swim(int length) {
        Line("# swimming");
        const int64_t end = s_.frames + length;
        while (s_.frames < end) {
            const int what = Int(0, 999);
            if (what < 550) {
                Move(Anywhere(), Chance(3));
            } else if (what < 850) {
                Move({std::clamp(at_.x + Int(-60, 60), 0, 799),
                      std::clamp(at_.y + Int(-60, 60), 0, 599)});
            } else if (what < 880) {
                // The edges and corners, where the hazards come from.
                Move({Chance(50) ? Int(0, 5) : Int(794, 799), Int(0, 599)});
            } else if (what < 930) {
                Line("down " + At(at_));
                Frames(Int(1, 4));
                Line("up " + At(at_));
            } else if (what < 960) {
                Line("rdown " + At(at_));
            } else if (what < 975) {
                Line("dbl " + At(at_));
                Frames(1);
                Line("up " + At(at_));
            } else if (what < 985) {
                Frames(Int(20, 120)); // a pause
            } else {
                Oddity();
            }
            Frames(Int(1, 8));
        }
        Dump();
    }
};

} // namespace

bool LoadPlaces(const std::string& dataDir, Places& places, std::string& error) {
    const std::string archive = dataDir + "/Data/D001";
    if (!PackOpen(archive.c_str())) {
        error = "cannot open " + archive;
        return false;
    }
    std::vector<uint8_t> map, mask;
    const bool ok = ReadEntry("C001", map, kHitMapBytes, error) &&
                    ReadEntry("C002", mask, kButtonMaskBytes, error);
    PackClose();
    if (!ok) return false;
    // The outer pixel row never counts; the menus only answer inside it.
    for (int x = 1; x <= 799; ++x) {
        for (int y = 1; y <= 599; ++y) {
            const int regions = map[size_t(x) * 600 + size_t(y)];
            if ((regions & 0x0F) >= 1 && (regions & 0x0F) <= 7)
                places.main[regions & 0x0F].push_back({x, y});
            if ((regions >> 4) >= 1 && (regions >> 4) <= 6)
                places.options[regions >> 4].push_back({x, y});
        }
    }
    for (int c = 0; c < kButtonMaskColumns; ++c)
        for (int r = 0; r < kButtonMaskRows; ++r)
            if (mask[size_t(c) * kButtonMaskRows + size_t(r)]) places.mask.push_back({c, r});
    for (int code = 1; code <= 7; ++code)
        if (places.main[code].empty()) error = "the menu map has no button " + std::to_string(code);
    for (int code = 1; code <= 6; ++code)
        if (places.options[code].empty())
            error = "the menu map has no options button " + std::to_string(code);
    if (places.mask.empty()) error = "the button mask is empty";
    return error.empty();
}

Known ReadKnown(const std::string& settingsFile, int d) {
    Known k;
    std::ifstream in(settingsFile, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    if (b.size() != 682 || d < 0 || d > 2) return k;
    // The record starts after the two length bytes.
    auto field = [&](size_t offset) { return ReadInt(b, 2 + offset); };
    k.lowestAccumulated = field(12 + size_t(d * 5 + 3) * 4);
    k.lowestClean = field(72 + size_t(d * 5 + 3) * 4);
    k.latestLevel = field(392 + size_t(d) * 48 + 20);
    k.bestLevel = field(536 + size_t(d) * 48 + 20);
    return k;
}

Script WriteScript(const BotOptions& o, const Places& places, const Known& known) {
    return Writer(o, places, known).Write();
}

} // namespace sirelle::soak
