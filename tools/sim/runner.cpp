/*
 * Runs the game on a headless platform, driven by script commands or a recording, and produces
 * dumps, pictures and timings. Run stays inside RunGame while callbacks do the work: Prologue
 * executes what precedes the first `frames`, OnFrameBegins closes the last frame and executes
 * commands until another frame is granted, and OnPresent notes the picture. ended_ marks that the
 * run is over, so the final dump is written once whichever path gets there first. CheckScript uses
 * the same ApplySet and ApplyActor without writing, which lets bad names and values show before a
 * run.
 */
#include "runner.h"

#include "json_writer.h"
#include "png.h"
#include "state.h"

#include "audio/music.h"
#include "audio/sound.h"
#include "core/process.h"
#include "core/random.h"
#include "data/settings.h"
#include "game/game_state.h"
#include "game/tuning.h"
#include "game/world.h"
#include "platform/headless/headless_platform.h"
#include "shell/session_platforms.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

namespace sirelle::sim {

namespace {

using Clock = std::chrono::steady_clock;

// The controller `pad connect` plugs in.
constexpr const char* kPadName = "Sirelle test pad";

const char* MessageName(MsgKind kind) {
    switch (kind) {
    case MsgKind::None:
        return "none";
    case MsgKind::MouseMove:
        return "move";
    case MsgKind::LeftDown:
        return "down";
    case MsgKind::LeftUp:
        return "up";
    case MsgKind::LeftDoubleClick:
        return "dbl";
    case MsgKind::RightDown:
        return "rdown";
    case MsgKind::MouseLeave:
        return "leave";
    case MsgKind::Moved:
        return "moved";
    case MsgKind::Size:
        return "size";
    case MsgKind::Paint:
        return "paint";
    case MsgKind::Command:
        return "command";
    case MsgKind::Destroy:
        return "destroy";
    case MsgKind::Quit:
        return "quit";
    }
    // Reached for a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new kind is not handled.
    return "?";
}

// The archive's name of the i-th entry of a kind: EntryName('A', 0) is "A001".
std::string EntryName(char letter, int i) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%03d", letter, i + 1);
    return name;
}

// The tuning tables' values for the current difficulty and, while a game
// runs on one of the fifty levels, for its level (null otherwise).
void WriteTuning(const World& world, JsonWriter& w) {
    // `d` picks a row in tables of three, so a difficulty outside 0 to 2 is pulled to the nearest
    // one. The dump shows this clamped value.
    const int d = std::clamp(world.difficulty, 0, 2);
    const int level = CurrentGame ? CurrentGame->levelNumber : 0;
    // Guards the table lookups below: their columns run up to kLevelCount, and with no game the
    // level is 0, which counts as not being on a level.
    const bool onLevel = level >= 1 && level <= kLevelCount;
    auto perLevel = [&](const char* name, const int32_t(&table)[3][kLevelCount + 1]) {
        w.Raw(name, onLevel ? std::to_string(table[d][level]) : "null");
    };
    auto number = [](double v) {
        char text[32];
        // Seventeen digits read back as the same double, at the price of longer text: 0.1 is
        // written 0.10000000000000001.
        std::snprintf(text, sizeof text, "%.17g", v);
        return std::string(text);
    };
    w.Begin("tuning", false);
    w.Raw("difficulty", std::to_string(d));
    w.Raw("levelNumber", onLevel ? std::to_string(level) : "null");
    perLevel("coinQuota", coinQuota);
    perLevel("floaterMax", floaterMax);
    perLevel("floaterBaseSpeed", floaterBaseSpeed);
    perLevel("floaterSpeedRange", floaterSpeedRange);
    w.Raw("treasureCount", onLevel ? std::to_string(treasureCountTable[level]) : "null");
    perLevel("plantCount", plantCountTable);
    perLevel("eelCount", eelCountTable);
    w.Raw("diverSpeedGain", number(diverSpeedGain[d]));
    w.Raw("clawSpeed", number(clawSpeed[d]));
    w.Raw("clawReach", number(clawReach[d]));
    w.End(false);
}

// Parses `text` into a scratch copy of the variable, leaving it untouched.
bool CheckValue(Leaf leaf, std::string_view text, std::string& error) {
    // At least 8 bytes, the width of the largest number type; a text needs its full field, because
    // ParseLeaf clears all of it. `leaf` is a copy, so redirecting its pointer does not touch the
    // caller's.
    std::vector<unsigned char> scratch(std::max<size_t>(leaf.size, 8));
    leaf.p = scratch.data();
    return ParseLeaf(leaf, text, error);
}

// With `write` false the value is only tried out. That happens before the game runs, so names are
// looked up in Screens::Every, while a real write uses Screens::Running; passing the check
// therefore does not promise that the write will find the variable.
bool ApplySet(World& world, const Command& c, bool write, std::string& error) {
    Leaf leaf;
    if (!FindVariable(world, c.name, leaf, error, write ? Screens::Running : Screens::Every))
        return false;
    return write ? ParseLeaf(leaf, c.value, error) : CheckValue(leaf, c.value, error);
}

// Finds the table and slot, then handles the fields in the order given. When writing, a field that
// fails leaves the earlier ones stored, which is why CheckScript goes through the same steps
// beforehand with `write` false.
bool ApplyActor(World& world, const Command& c, bool write, std::string& error) {
    const std::optional<ActorTableInfo> table = FindActorTable(world, c.table);
    if (!table) {
        error = "no actor table named " + Quoted(c.table);
        return false;
    }
    // Slots count from 0: a table of 8 takes 0 to 7.
    if (c.slot >= table->count) {
        error = "slot " + std::to_string(c.slot) + " is outside " + c.table + " (" +
                std::to_string(table->count) + " slots)";
        return false;
    }
    Actor& actor = table->slots[c.slot];
    bool activeGiven = false;
    for (const auto& [field, value] : c.fields) {
        Leaf leaf;
        if (!FindActorField(actor, field, leaf, error)) return false;
        if (!(write ? ParseLeaf(leaf, value, error) : CheckValue(leaf, value, error))) {
            // ParseLeaf's message speaks of the value alone, so the field's name is put in front.
            error = field + ": " + error;
            return false;
        }
        if (field == "active") activeGiven = true;
    }
    // Writing to a slot also switches it on, unless the command set `active` itself; an explicit 0
    // is thus kept.
    if (write && !activeGiven) actor.active = 1;
    return true;
}

// Carries out one run. The counters and flags are not reset, so a second run needs a new Runner.
class Runner {
  public:
    explicit Runner(const SimOptions& options) : o_(options) {
        // Copying every presented picture is worth it only if a shot may ask for one, so the
        // script and the --shot list are searched up front.
        for (const auto& c : o_.script)
            if (c.kind == Command::Kind::Shot) keepLastFrame_ = true;
        if (!o_.shots.empty()) keepLastFrame_ = true;
        platform_.config.seed = o_.seed;
        // The callbacks hold `this`, so the Runner must stay where it was built for as long as the
        // platform may call them.
        platform_.onFrameBegins = [this] { OnFrameBegins(); };
        platform_.onPresent = [this](const uint32_t* pixels) { OnPresent(pixels); };
    }

    int Run() {
        RunOptions run;
        run.seedGiven = true;
        run.seed = o_.seed;
        run.firstScreen = o_.start;
        run.dataFolder = o_.dataDir;
        run.beforeFirstScreen = [this] { Prologue(); };
        run.recordFile = o_.recordFile;
        run.replayFile = o_.replayFile;
        run.gameVersion = "sirelle-sim";
        // Called when a recording is played back. It keeps the replay platform at hand for the
        // frame and dump code, and passes the recorded clock on to the headless one.
        run.onReplayStart = [this](ReplayPlatform& replay) {
            replay_ = &replay;
            // The virtual clock shows what the recorded one did.
            replay.onClock = [this](uint64_t t) { platform_.now = t; };
        };
        // Taken just before RunGame, so the start-up time printed by PrintBench includes
        // everything the game does before its first picture.
        runStart_ = Clock::now();
        // The listener gets a raw pointer to this Runner and is taken off again as soon as the
        // game returns.
        SetTraceListener(&Runner::OnTrace, this);
        const int gameStatus = RunGame(platform_, run, *world_);
        SetTraceListener(nullptr, nullptr);
        replay_ = nullptr; // gone with the run
        // From here on Screen() answers "quit", which is what the dump below will show.
        returned_ = true;
        // ended_ is already set when the script or the recording ran out, and the dump was written
        // then. Otherwise the last frame is still open and has to be closed first, so that its
        // cost and shots are not lost.
        if (!ended_) {
            // The game quit by itself (or never got going).
            CloseFrame();
            ended_ = true;
            if (!o_.dumpFile.empty()) WriteDump(o_.dumpFile);
        }
        // A shot is written when its frame closes, so one with a number past the last frame was
        // not reached.
        for (const auto& shot : o_.shots)
            if (shot.frame > frame_) {
                std::fprintf(stderr,
                             "sirelle-sim: the run ended at frame %lld, before frame %lld: "
                             "%s was not written\n",
                             (long long)frame_, (long long)shot.frame, shot.file.c_str());
                status_ = 1;
            }
        if (o_.bench) PrintBench();
        // A failure noted by the runner takes precedence over the game's own status.
        if (status_ != 0) return status_;
        return gameStatus;
    }

  private:
    // A reference, so the options must outlive the Runner.
    const SimOptions& o_;
    HeadlessPlatform platform_;
    ReplayPlatform* replay_ = nullptr; // while a recording is replayed
    // What the game plays on; kept after it returns, for the last dump.
    std::unique_ptr<World> world_ = std::make_unique<World>();
    size_t next_ = 0;        // the next script command
    int64_t framesLeft_ = 0; // of the current `frames` block
    bool extraDone_ = false; // the --frames after the script have been granted
    bool ended_ = false;
    bool returned_ = false; // the game's screens have returned
    int status_ = 0;
    int64_t frame_ = 0;                     // frames run
    size_t soundMark_ = 0;                  // where the last frame's sounds start in clipsPlayed
    std::map<int, int> clipEffects_;        // clip id -> effect index (A001 is 0)
    std::map<int, std::string> pieceNames_; // piece id -> "D001", "D002"
    bool namesKnown_ = false;
    bool keepLastFrame_ = false;
    bool anyPresented_ = false;
    std::vector<uint32_t> lastPresented_;
    // Frame cost.
    bool frameOpen_ = false;
    bool presentedThisFrame_ = false;
    Clock::time_point frameStart_, lastPresentTime_;
    // Start-up: from the start of the game's start-up to its first present.
    Clock::time_point runStart_, firstPresentTime_;
    std::string firstScreen_;
    std::string frameScreen_;
    // Grouped by screen in the order the screens first ran, which is also the order PrintBench
    // prints them in.
    std::vector<std::pair<std::string, std::vector<double>>> costs_;
    // Trace lines since the last dump, with the frame each came in.
    struct TraceLine {
        int64_t frame;
        std::string text;
    };
    // Caps the memory a chatty run can take between two dumps; further lines are only counted.
    static constexpr size_t kMaxTraces = 100000;
    std::vector<TraceLine> traces_;
    uint64_t tracesDropped_ = 0;

    // Static because the listener is a plain function with a context pointer, which carries the
    // Runner.
    static void OnTrace(const char* text, void* context) {
        auto* self = static_cast<Runner*>(context);
        if (self->traces_.size() >= kMaxTraces) {
            ++self->tracesDropped_;
            return;
        }
        std::string_view line(text);
        // One trailing newline is dropped; line breaks inside the text stay.
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        self->traces_.push_back({self->frame_, std::string(line)});
    }

    std::string Screen() const {
        if (returned_) return "quit";
        // Before the first frame the first screen is about to be set up.
        if (frame_ == 0) return o_.start == FirstScreen::Title ? "title" : "game";
        return OnTitleScreen ? "title" : "game";
    }

    void Prologue() {
        // Done first, so that a dump among the opening commands can already name sounds and music.
        // The loop below stops in front of the first `frames` without taking it; OnFrameBegins
        // does that.
        LearnAudioNames();
        // Everything before the first frame happens before the first screen
        // reads the settings, so a script can choose the difficulty or the
        // options of the screen it starts on.
        while (!ended_ && next_ < o_.script.size() &&
               o_.script[next_].kind != Command::Kind::Frames)
            if (!Execute(o_.script[next_++])) EndRun();
    }

    // The boundary between two frames: everything of the last one has run,
    // nothing of the next.
    void OnFrameBegins() {
        // After the quit is posted the game may still begin frames while it shuts down; they are
        // neither counted nor given commands.
        if (ended_) return;
        // Must come before the commands and before frame_ goes up, since cost and shots belong to
        // the frame just finished.
        CloseFrame();
        if (replay_) {
            // The recording is the script: it ends where the recorded run
            // ended (its last frame only takes the quit), or after --frames.
            const bool last = replay_->AtLastFrame();
            // With --frames 100 this holds at the start of the 101st frame, when frame_ is 100.
            // With 0 the recording plays to its end.
            if (last || (o_.extraFrames > 0 && frame_ >= o_.extraFrames)) {
                ended_ = true;
                if (!o_.dumpFile.empty()) WriteDump(o_.dumpFile);
                // Only a recording cut short has to be told to stop.
                if (!last) replay_->Stop();
                return;
            }
            // Skips the command loop below, so a replay is granted one frame per call.
            framesLeft_ = 1;
        }
        // Commands run back to back until one grants frames. After `frames 3` the count goes 3, 2,
        // 1 over three calls, and the fourth finds 0 and takes the next command. A `frames 0`
        // leaves the count at 0 and the loop simply goes on.
        while (framesLeft_ == 0) {
            if (next_ < o_.script.size()) {
                if (!Execute(o_.script[next_++])) return EndRun();
                continue;
            }
            // The extra frames are granted once, after the script. If there are none, the next
            // turn of the loop ends the run.
            if (!extraDone_) {
                extraDone_ = true;
                framesLeft_ = o_.extraFrames;
                continue;
            }
            return EndRun();
        }
        --framesLeft_;
        ++frame_;
        // Clips played from this point on belong to the frame about to run.
        soundMark_ = platform_.clipsPlayed.size();
        frameOpen_ = true;
        presentedThisFrame_ = false;
        if (o_.bench) {
            frameScreen_ = Screen();
            // Read last, so the time spent on script commands and dumps is not charged to the
            // frame.
            frameStart_ = Clock::now();
        }
    }

    void OnPresent(const uint32_t* pixels) {
        if (o_.bench) {
            // The clock is read before the pixels are copied, which keeps the copy out of the
            // frame's cost. If a frame presents more than once, the last present counts.
            lastPresentTime_ = Clock::now();
            if (!anyPresented_) {
                firstPresentTime_ = lastPresentTime_;
                firstScreen_ = Screen();
            }
        }
        presentedThisFrame_ = true;
        anyPresented_ = true;
        // A frame that presents nothing leaves the earlier picture in place, and a shot of it
        // shows that one.
        if (keepLastFrame_)
            lastPresented_.assign(pixels, pixels + size_t(kFrameWidth) * kFrameHeight);
    }

    // The frame that ran since the last peek is over: note its cost and
    // write the shots asked of it.
    void CloseFrame() {
        // Makes a second call for the same frame do nothing, as when EndRun follows the CloseFrame
        // in OnFrameBegins.
        if (!frameOpen_) return;
        frameOpen_ = false;
        if (o_.bench) {
            // A frame is measured up to its last present, so work after that is left out. One that
            // presented nothing is measured up to now.
            const auto end = presentedThisFrame_ ? lastPresentTime_ : Clock::now();
            const double us = std::chrono::duration<double, std::micro>(end - frameStart_).count();
            auto it = std::find_if(costs_.begin(), costs_.end(),
                                   [&](const auto& e) { return e.first == frameScreen_; });
            if (it == costs_.end()) {
                costs_.emplace_back(frameScreen_, std::vector<double>{});
                // emplace_back may move the vector's storage, so the iterator is taken anew.
                it = costs_.end() - 1;
            }
            it->second.push_back(us);
        }
        for (const auto& shot : o_.shots)
            if (shot.frame == frame_) WriteShot(shot.file, 0);
    }

    void EndRun() {
        CloseFrame();
        ended_ = true;
        if (!o_.dumpFile.empty()) WriteDump(o_.dumpFile);
        // As if the player quit: the game shuts down in order and saves.
        platform_.ClearMessages();
        // Posted after the queue is emptied, so the game meets the quit and not input still
        // waiting from the script.
        platform_.PostQuit();
    }

    // Builds the reverse lookup from the platform's clip and piece ids to the archive's names. If
    // effect 0 was given clip 7, a played clip 7 appears in the dump as "A001". Negative ids are
    // left out.
    void LearnAudioNames() {
        if (namesKnown_) return;
        namesKnown_ = true;
        for (int i = 0; i < kSoundEffectCount; ++i) {
            const int clip = GetSoundSlot(SoundHandles[i]).clip;
            if (clip >= 0) clipEffects_[clip] = i;
        }
        for (int i = 0; i < kMusicPieceCount; ++i) {
            const int piece = GetMusicSlot(MusicHandles[i]).piece;
            if (piece >= 0) pieceNames_[piece] = EntryName('D', i);
        }
    }

    // Carries out one command and returns false when the run should end. Dumps and shots report
    // their own failures with status 1 and return directly; a failed `set` or `actor` falls
    // through to the shared message and status 2.
    bool Execute(const Command& c) {
        std::string error;
        bool ok = true;
        switch (c.kind) {
        case Command::Kind::Frames:
            // Only sets the count; the loop in OnFrameBegins sees it and lets the game go on.
            framesLeft_ = c.frames;
            break;
        case Command::Kind::Queue:
            platform_.Push(c.message);
            break;
        case Command::Kind::Device:
            Operate(c);
            break;
        case Command::Kind::Set:
            ok = ApplySet(*world_, c, true, error);
            break;
        case Command::Kind::SetActor:
            ok = ApplyActor(*world_, c, true, error);
            break;
        case Command::Kind::Dump:
            return WriteDump(c.file, c.all);
        case Command::Kind::Shot:
            return WriteShot(c.file, c.line);
        }
        if (!ok) {
            std::fprintf(stderr, "sirelle-sim: script line %d: %s\n", c.line, error.c_str());
            status_ = 2;
        }
        return ok;
    }

    // The controller and the keyboard, as the player handles them.
    void Operate(const Command& c) {
        switch (c.device) {
        case Command::Device::Key:
            platform_.PressKey(c.key, c.down);
            break;
        // Accepted, but passes nothing to the platform.
        case Command::Device::OtherKey:
            break;
        case Command::Device::Button: // a pad not plugged in does nothing
            if (platform_.pointer.PadPresent()) platform_.PressPadButton(c.button, c.down);
            break;
        case Command::Device::Axis:
            if (platform_.pointer.PadPresent()) platform_.MovePadAxis(c.axis, c.axisValue);
            break;
        case Command::Device::Connect:
            // Connecting a pad that is already present changes nothing, and neither does
            // disconnecting an absent one.
            if (!platform_.pointer.PadPresent()) platform_.ConnectPad(kPadName);
            break;
        case Command::Device::Disconnect:
            if (platform_.pointer.PadPresent()) platform_.DisconnectPad();
            break;
        }
    }

    bool WriteShot(const std::string& file, int line) {
        std::string error;
        // Until the first present there are no stored pixels to hand to WritePng.
        if (!anyPresented_) {
            error = "no frame has been presented yet";
        } else if (WritePng(file, lastPresented_.data(), kFrameWidth, kFrameHeight, error)) {
            return true;
        }
        if (line > 0)
            std::fprintf(stderr, "sirelle-sim: script line %d: %s\n", line, error.c_str());
        else
            std::fprintf(stderr, "sirelle-sim: shot of frame %lld: %s\n", (long long)frame_,
                         error.c_str());
        status_ = 1;
        return false;
    }

    static std::string MessageJson(const Message& m) {
        std::string json = "{\"kind\": " + JsonString(MessageName(m.kind));
        // The position is packed into lParam, x in the low word and y in the high one: 0x0014000A
        // is x 10, y 20. Both are read as signed, so a negative coordinate comes out negative.
        if (IsPointerMessage(m.kind)) {
            json += ", \"x\": " + std::to_string(LowWordSigned(m.lParam)) +
                    ", \"y\": " + std::to_string(HighWordSigned(m.lParam)) +
                    ", \"buttons\": " + std::to_string(m.wParam);
        } else if (m.kind == MsgKind::Command || m.kind == MsgKind::Size) {
            json += ", \"wParam\": " + std::to_string(m.wParam);
        }
        return json + "}";
    }

    // Not a pure read: it empties the stored trace lines, so two dumps in a row differ in "traces"
    // even if no frame ran between them.
    std::string DumpText(bool all) {
        JsonWriter w;
        w.Raw("frame", std::to_string(frame_));
        w.Raw("screen", JsonString(Screen()));
        w.Raw("clockMs", std::to_string(platform_.now));
        w.Begin("sounds", true);
        // Before the first frame soundMark_ is still 0, and anything played so far would pass for
        // that frame's sounds.
        if (frame_ > 0)
            for (size_t i = soundMark_; i < platform_.clipsPlayed.size(); ++i) {
                auto it = clipEffects_.find(platform_.clipsPlayed[i]);
                w.Raw({}, JsonString(it != clipEffects_.end() ? EntryName('A', it->second) : "?"));
            }
        w.End(true);
        // Unlike "sounds", which covers the last frame, this adds up clipStarts, and effects that
        // did not play are listed with 0.
        int counts[kSoundEffectCount] = {};
        for (const auto& [clip, n] : platform_.clipStarts) {
            auto it = clipEffects_.find(clip);
            if (it != clipEffects_.end()) counts[it->second] += n;
        }
        w.Begin("soundCounts", false);
        for (int i = 0; i < kSoundEffectCount; ++i)
            w.Raw(EntryName('A', i), std::to_string(counts[i]));
        w.End(false);
        auto piece = pieceNames_.find(platform_.piecePlaying);
        w.Raw("music", piece != pieceNames_.end() ? JsonString(piece->second) : "null");
        w.Begin("input", false);
        // In a replay the game takes its messages from the recording, so what was taken last is
        // asked of the replay platform.
        const bool took = replay_ ? replay_->lastPeekTook : platform_.lastPeekTook;
        const Message& taken = replay_ ? replay_->lastTaken : platform_.lastTaken;
        w.Raw("pending", std::to_string(platform_.Pending()));
        // Null both before the first frame and when the last peek found no message.
        w.Raw("last", frame_ > 0 && took ? MessageJson(taken) : "null");
        w.Raw("pointerX", std::to_string(platform_.pointer.X()));
        w.Raw("pointerY", std::to_string(platform_.pointer.Y()));
        w.Raw("pad",
              platform_.pointer.PadPresent() ? JsonString(platform_.pointer.PadName()) : "null");
        w.End(false);
        w.Raw("randomDraws", std::to_string(RandomDraws()));
        w.Begin("traces", true);
        for (const auto& t : traces_) {
            w.Begin({}, false);
            w.Raw("frame", std::to_string(t.frame));
            w.Raw("text", JsonString(t.text));
            w.End(false);
        }
        w.End(true);
        w.Raw("tracesDropped", std::to_string(tracesDropped_));
        traces_.clear();
        tracesDropped_ = 0;
        WriteTuning(*world_, w);
        DescribeVariables(*world_, w);
        // Either the command or --dump-all can ask for the full listing.
        DescribeActors(*world_, w, all || o_.dumpAll);
        return w.Finish();
    }

    bool WriteDump(const std::string& file, bool all = false) {
        const std::string text = DumpText(all);
        if (file == "-") {
            std::fwrite(text.data(), 1, text.size(), stdout);
            // Flushed at once, so a program reading the other end of a pipe gets the whole dump
            // before the run goes on.
            std::fflush(stdout);
            return true;
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered text may reach the disk only on close, so the stream is tested after it and not
        // before.
        out.close();
        if (!out) {
            std::fprintf(stderr, "sirelle-sim: cannot write the dump %s\n", file.c_str());
            status_ = 1;
            return false;
        }
        return true;
    }

    void PrintBench() const {
        if (anyPresented_) {
            // What a player waits for after starting the game: opening the
            // archive, loading the pictures, sounds and music, the first
            // screen's set-up and its first frame.
            const double ms =
                std::chrono::duration<double, std::milli>(firstPresentTime_ - runStart_).count();
            std::printf("bench startup first=%s ms=%.1f\n", firstScreen_.c_str(), ms);
        }
        for (const auto& [screen, samples] : costs_) {
            // With no samples there would be no mean, and sorted.back() would have nothing to
            // return.
            if (samples.empty()) continue;
            std::vector<double> sorted = samples;
            std::sort(sorted.begin(), sorted.end());
            double sum = 0;
            for (double s : sorted) sum += s;
            // The value at rank ceil(p * n), counted from 1. With 10 samples p50 is the 5th
            // smallest, and p99 gives ceil(9.9) = 10, the largest. The clamp keeps the rank
            // between 1 and n.
            auto rank = [&](double p) {
                const size_t i = size_t(std::ceil(p * double(sorted.size())));
                return sorted[std::clamp<size_t>(i, 1, sorted.size()) - 1];
            };
            std::printf("bench screen=%s frames=%zu mean_us=%.1f p50_us=%.1f p99_us=%.1f "
                        "max_us=%.1f\n",
                        screen.c_str(), sorted.size(), sum / double(sorted.size()), rank(0.50),
                        rank(0.99), sorted.back());
        }
        std::fflush(stdout);
    }
};

} // namespace

bool CheckScript(const std::vector<Command>& script, std::string& error) {
    // Checked against a world of its own: nothing is written.
    const auto world = std::make_unique<World>();
    for (const auto& c : script) {
        std::string why;
        bool ok = true;
        // Other kinds of command have no variable names or values to look up and pass as they are.
        if (c.kind == Command::Kind::Set)
            ok = ApplySet(*world, c, false, why);
        else if (c.kind == Command::Kind::SetActor)
            ok = ApplyActor(*world, c, false, why);
        // Stops at the first bad command, so the message names a single line.
        if (!ok) {
            error = "line " + std::to_string(c.line) + ": " + why;
            return false;
        }
    }
    return true;
}

int RunSim(const SimOptions& options) {
    // The Runner lives until the call returns, so its reference to `options` holds throughout.
    return Runner(options).Run();
}

} // namespace sirelle::sim
