// Recordings: the file's writer and reader (a round trip, every way a file is
// refused, cut-off and damaged files), a session recorded and replayed in
// process, and through the runner: a script played, recorded and replayed
// gives the same state, a replay that goes another way is caught, bad files
// are refused with one line, and the recorded games kept in tests/recordings
// replay as they were recorded.
#include "data/pack.h"
#include "shell/command_line.h"
#include "shell/recording.h"
#include "shell/session_platforms.h"
#include "shell/startup.h"
#include "sim_support.h"
#include "test_support.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

#ifndef SIRELLE_SOURCE_DIR
#define SIRELLE_SOURCE_DIR "."
#endif

namespace sirelle {
namespace {

namespace fs = std::filesystem;
using Kind = RecordingEvent::Kind;

RecordingEvent Ev(Kind kind, uint64_t value = 0) {
    RecordingEvent e{kind};
    e.value = value;
    return e;
}
RecordingEvent Msg(MsgKind kind, uint32_t w, uint32_t l) {
    RecordingEvent e{Kind::Message};
    e.message = Message{kind, w, l};
    return e;
}
RecordingEvent Svc(RecordedService s, uint64_t value) {
    RecordingEvent e{Kind::Service};
    e.service = uint8_t(s);
    e.value = value;
    return e;
}
RecordingEvent Dig(Kind kind, uint64_t frames, int32_t score) {
    RecordingEvent e{kind};
    e.value = frames;
    e.digest = StateDigest{score, 7, 12, 3456789012345ull, 0xDEADBEEF};
    return e;
}

bool Same(const RecordingEvent& a, const RecordingEvent& b) {
    return a.kind == b.kind && a.service == b.service && a.value == b.value &&
           a.message.kind == b.message.kind && a.message.wParam == b.message.wParam &&
           a.message.lParam == b.message.lParam && a.digest == b.digest;
}

RecordingHeader SampleHeader() {
    RecordingHeader h;
    h.gameVersion = "1.2.3";
    h.seed = 0xCAFEF00D;
    h.firstScreen = 1;
    h.archiveSize = 9876543210ull;
    h.archiveCrc = 0x12345678;
    for (int i = 0; i < kRecordingSettingsSize; ++i) h.settings[i] = uint8_t(i * 7);
    return h;
}

// A session's worth of every kind of record, with the digests where the
// frames put them.
std::vector<RecordingEvent> SampleEvents() {
    std::vector<RecordingEvent> e = {
        Svc(RecordedService::AudioBackend, 1),
        Ev(Kind::Answer, uint64_t(BoxAnswer::No)),
        Svc(RecordedService::TimerPeriod, 1),
        Ev(Kind::Tick, 5000000000ull),
    };
    uint64_t t = 5000000000ull;
    for (int f = 0; f < 3 * kDigestInterval; ++f) {
        if (f > 0 && f % kDigestInterval == 0) e.push_back(Dig(Kind::Digest, f, f * 10));
        e.push_back(Ev(Kind::Frame));
        e.push_back(Ev(Kind::Tick, t));
        if (f % 3 == 0)
            e.push_back(Msg(MsgKind::MouseMove, kMkLButton, MakeLParam(f * 5, 600 - f)));
        else if (f % 7 == 0)
            e.push_back(Msg(MsgKind::Moved, 0, MakeLParam(-30, -2)));
        else
            e.push_back(Ev(Kind::NoMessage));
        e.push_back(Ev(Kind::Tick, t + 2));
        t += f == 40 ? 250 : 18; // a long frame
        e.push_back(Ev(Kind::WaitTick, t));
    }
    e.push_back(Msg(MsgKind::Quit, 0, 0));
    e.push_back(Ev(Kind::Tick, t - 3)); // a clock that stepped back
    e.push_back(Dig(Kind::End, 3 * kDigestInterval, -5));
    return e;
}

struct Read {
    bool ok = false;
    Recording rec;
    std::string error;
};
Read ReadBytes(const std::vector<uint8_t>& bytes) {
    Read r;
    r.ok = ReadRecording(bytes.data(), bytes.size(), r.rec, r.error);
    return r;
}

size_t HeaderSize(const RecordingHeader& h) {
    return RecordingWriter::Encode(h, {}).size();
}

TEST(RecordingFormat, WhatIsWrittenReadsBackTheSame) {
    const RecordingHeader h = SampleHeader();
    // A wait reads the clock over and over: only its last reading is kept.
    std::vector<RecordingEvent> written = SampleEvents();
    std::vector<RecordingEvent> withSpins;
    for (const auto& e : written) {
        if (e.kind == Kind::WaitTick)
            for (uint64_t early : {e.value - 9, e.value - 1})
                withSpins.push_back(Ev(Kind::WaitTick, early));
        withSpins.push_back(e);
    }
    const std::vector<uint8_t> bytes = RecordingWriter::Encode(h, withSpins);
    const Read r = ReadBytes(bytes);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.rec.truncated);
    EXPECT_EQ(r.rec.framesRecorded, uint64_t(3 * kDigestInterval));
    EXPECT_EQ(r.rec.header.gameVersion, h.gameVersion);
    EXPECT_EQ(r.rec.header.seed, h.seed);
    EXPECT_EQ(r.rec.header.firstScreen, h.firstScreen);
    EXPECT_EQ(r.rec.header.archiveSize, h.archiveSize);
    EXPECT_EQ(r.rec.header.archiveCrc, h.archiveCrc);
    EXPECT_EQ(0, std::memcmp(r.rec.header.settings, h.settings, sizeof h.settings));
    ASSERT_EQ(r.rec.events.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_TRUE(Same(r.rec.events[i], written[i])) << "event " << i;
    // Small: a frame is a few bytes.
    EXPECT_LT(bytes.size(), HeaderSize(h) + 3 * kDigestInterval * 12);
}

TEST(RecordingFormat, TheFileWriterWritesWhatWasRecordedBeforeTheHeaderAfterIt) {
    test::ScratchDir dir;
    RecordingWriter w;
    std::string error;
    ASSERT_TRUE(w.Open("session.rec", error)) << error;
    const std::vector<RecordingEvent> events = SampleEvents();
    for (size_t i = 0; i < 3; ++i) w.Add(events[i]);
    w.Flush(); // nothing can be written before the header
    EXPECT_EQ(fs::file_size("session.rec"), 0u);
    w.WriteHeader(SampleHeader());
    for (size_t i = 3; i < events.size(); ++i) w.Add(events[i]);
    w.Close();
    EXPECT_EQ(test::ReadBytes("session.rec"), [&] {
        auto b = RecordingWriter::Encode(SampleHeader(), events);
        return std::vector<unsigned char>(b.begin(), b.end());
    }());
    EXPECT_FALSE(RecordingWriter().Open("no/such/folder/x.rec", error));
    EXPECT_NE(error.find("no/such/folder/x.rec"), std::string::npos);
}

TEST(RecordingFormat, FilesThatAreNotSoundRecordingsAreRefusedWithOneLine) {
    const RecordingHeader h = SampleHeader();
    const std::vector<uint8_t> good = RecordingWriter::Encode(h, SampleEvents());
    const size_t body = HeaderSize(h);
    auto with = [&](std::function<void(std::vector<uint8_t>&)> change) {
        std::vector<uint8_t> b = good;
        change(b);
        return b;
    };
    auto encoded = [&](std::vector<RecordingEvent> events) {
        return RecordingWriter::Encode(h, events);
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error; // the start of the line
    };
    const std::vector<Case> cases = {
        {"empty", {}, "not a recording"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}, "not a recording"},
        {"settings file", with([](auto& b) {
             b[0] = 0xA8;
             b[1] = 0x02;
         }),
         "not a recording"},
        {"another version", with([](auto& b) { b[8] = 2; }),
         "a recording of format version 2; this game reads version 1"},
        {"version of the far future", with([](auto& b) { b[9] = 1; }),
         "a recording of format version 257"},
        {"magic and version only", std::vector<uint8_t>(good.begin(), good.begin() + 10),
         "truncated recording: it ends inside its header"},
        {"cut in the settings", std::vector<uint8_t>(good.begin(), good.begin() + 300),
         "truncated recording: it ends inside its header"},
        {"header changed", with([](auto& b) { b[40] ^= 1; }), "damaged recording: its header"},
        {"unknown record", with([&](auto& b) { b[body] = 'Z'; }),
         "damaged recording: an unknown record at byte"},
        {"a message changed", with([&](auto& b) { b[body + 60] ^= 0x10; }), "damaged recording:"},
        {"bytes after the end", with([](auto& b) { b.push_back('F'); }),
         "damaged recording: bytes after the closing record"},
        {"message of no kind", encoded({Ev(Kind::Frame), Msg(MsgKind::None, 0, 0)}),
         "damaged recording: a message that is not sound at byte"},
        {"message of an unknown kind", encoded({Ev(Kind::Frame), Msg(MsgKind(99), 0, 0)}),
         "damaged recording: a message that is not sound"},
        {"answer out of range", encoded({Ev(Kind::Answer, 9)}),
         "damaged recording: a message box answer that is not sound"},
        {"unknown service", encoded({Svc(RecordedService(9), 1)}),
         "damaged recording: a service record that is not sound"},
        {"digest out of step", encoded({Ev(Kind::Frame), Dig(Kind::Digest, 2, 0)}),
         "damaged recording: a state digest out of step with the frames"},
        {"closing record out of step", encoded({Ev(Kind::Frame), Dig(Kind::End, 0, 0)}),
         "damaged recording: a state digest out of step"},
        // Only a wait's last reading is written: two in a row are damage in
        // the part after the last check (found by the fuzzer).
        {"a wait's reading twice",
         [&] {
             auto b = encoded({Ev(Kind::Frame), Ev(Kind::WaitTick, 5)});
             b.insert(b.end(), {'W', 0});
             return b;
         }(),
         "damaged recording: a wait's reading twice"},
    };
    for (const auto& c : cases) {
        const Read r = ReadBytes(c.bytes);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.name << ": " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.name;
    }
}

// A disk that fills up under a recording: the writer says so (once) instead
// of leaving a short file that looks like a crash.
TEST(RecordingFormat, AFileThatCannotBeWrittenIsSaidOnce) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    RecordingWriter w;
    std::string error;
    ASSERT_TRUE(w.Open("/dev/full", error)) << error;
    w.WriteHeader(SampleHeader());
    for (const auto& e : SampleEvents()) w.Add(e);
    EXPECT_FALSE(w.Failed());
    testing::internal::CaptureStderr();
    w.Flush();
    w.Flush();
    w.Close();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(w.Failed());
    EXPECT_NE(w.Failure().find("/dev/full"), std::string::npos) << w.Failure();
    EXPECT_EQ(said, "Sirelle: " + w.Failure() + "\n");
}

TEST(RecordingFormat, ACutOffRecordingReadsUpToWhereItWasCut) {
    const RecordingHeader h = SampleHeader();
    const std::vector<RecordingEvent> events = SampleEvents();
    const std::vector<uint8_t> good = RecordingWriter::Encode(h, events);
    const Read whole = ReadBytes(good);
    ASSERT_TRUE(whole.ok);
    size_t lastCount = 0;
    for (size_t cut = HeaderSize(h); cut < good.size(); ++cut) {
        const Read r = ReadBytes(std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
        ASSERT_TRUE(r.ok) << "cut at " << cut << ": " << r.error;
        ASSERT_TRUE(r.rec.truncated) << "cut at " << cut;
        ASSERT_LT(r.rec.events.size(), events.size());
        ASSERT_GE(r.rec.events.size(), lastCount);
        lastCount = r.rec.events.size();
        for (size_t i = 0; i < r.rec.events.size(); ++i)
            ASSERT_TRUE(Same(r.rec.events[i], whole.rec.events[i])) << "cut at " << cut;
    }
    EXPECT_EQ(lastCount, events.size() - 1); // all but the closing record
}

// Whichever byte is damaged, the file never reads as a whole recording.
TEST(RecordingFormat, NoDamagedByteGoesUnnoticed) {
    const std::vector<uint8_t> good = RecordingWriter::Encode(SampleHeader(), SampleEvents());
    for (size_t at = 0; at < good.size(); ++at)
        for (uint8_t flip : {0x01, 0x80, 0x5A}) {
            std::vector<uint8_t> bytes = good;
            bytes[at] ^= flip;
            const Read r = ReadBytes(bytes);
            ASSERT_TRUE(!r.ok || r.rec.truncated) << "byte " << at << " ^ " << int(flip);
        }
}

TEST(RecordingFormat, Crc32IsTheUsualOne) {
    const char* text = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(text), 9), 0xCBF43926u);
    // Continued over two parts, the same as over the whole.
    const uint32_t part = Crc32(reinterpret_cast<const uint8_t*>(text), 4);
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(text) + 4, 5, part), 0xCBF43926u);
}

// A recorded or replayed session runs on a wrapper around the window's
// platform: the window's own settings (scaling, size, the controller's and
// keys' speeds, music repeat) must still reach the window through it.
TEST(RecordingPlatforms, TheWindowsOwnSettingsPassThroughTheWrappers) {
    for (const bool replaying : {false, true}) {
        SCOPED_TRACE(replaying ? "replaying" : "recording");
        HeadlessPlatform inner;
        RecordingWriter writer;
        const Recording recording;
        RecordingPlatform recorder(inner, writer, SessionProbe{});
        ReplayPlatform replayer(inner, recording, SessionProbe{}, false);
        Platform& game = replaying ? static_cast<Platform&>(replayer) : recorder;
        game.SetScaling(ScaleMode::Integer, ScaleFilter::Linear);
        game.SetWindowSize({1600, 1200});
        game.SetPointerTuning(PointerTuning{3000, 35, 450});
        game.SetMusicRepeat(true);
        EXPECT_EQ(inner.scaleMode, ScaleMode::Integer);
        EXPECT_EQ(inner.windowSize, (ScaleSize{1600, 1200}));
        EXPECT_EQ(inner.pointer.Tuning().padSpeed, 3000);
        EXPECT_EQ(inner.pointer.Tuning().padDeadzone, 35);
        EXPECT_EQ(inner.pointer.Tuning().keySpeed, 450);
        EXPECT_TRUE(inner.musicRepeat);
    }
}

TEST(RecordingCommandLine, RecordReplayAndReplaySave) {
    struct Case {
        std::vector<const char*> args;
        const char* error; // the complaint, or null when it runs
        const char* record;
        const char* replay;
        bool save, paced;
    };
    const Case cases[] = {
        {{"--record", "a.rec"}, nullptr, "a.rec", "", true, false},
        {{"--window", "--record", "a.rec"}, nullptr, "a.rec", "", true, false},
        {{"--replay", "b.rec"}, nullptr, "", "b.rec", false, true},
        {{"--replay-save", "--replay", "b.rec"}, nullptr, "", "b.rec", true, true},
        {{"--record"}, "--record needs a file", "", "", true, false},
        {{"--replay", ""}, "--replay needs a file", "", "", true, false},
        {{"--record", "a", "--replay", "b"}, "cannot be used together", "", "", true, false},
        {{"--replay-save"}, "--replay-save goes with --replay FILE", "", "", true, false},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"sirelle"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.size() > 1 ? std::string(c.args[0]) + " " + c.args[1] : c.args[0]);
        RunOptions options;
        const CommandLineResult r = ParseCommandLine(int(argv.size()), argv.data(), options, "1");
        if (c.error) {
            EXPECT_EQ(r.action, CommandAction::Error);
            EXPECT_NE(r.text.find(c.error), std::string::npos) << r.text;
            continue;
        }
        ASSERT_EQ(r.action, CommandAction::Run) << r.text;
        EXPECT_EQ(options.recordFile, c.record);
        EXPECT_EQ(options.replayFile, c.replay);
        EXPECT_EQ(options.saveSettings, c.save);
        EXPECT_EQ(options.replayPaced, c.paced);
    }
}

// --- A session recorded and replayed in process --------------------------------

// Runs the title screen on the headless platform with an archive of the menu
// maps only; the pointer wanders and the window is closed at `closeAt` peeks.
int PlayTitle(HeadlessPlatform& p, RunOptions options, uint64_t closeAt) {
    p.quiet = true;
    p.onPeek = [&p, closeAt] {
        if (p.peeks % 9 == 0)
            p.Push({MsgKind::MouseMove, 0, MakeLParam(int(p.peeks * 3 % 800), 300)});
        if (p.peeks == closeAt) p.Push({MsgKind::Destroy, 0, 0});
    };
    return RunGame(p, options);
}

TEST(RecordingInProcess, AReplaySavesTheSettingsOnlyWhenAskedAndEndsAsTheSessionDid) {
    test::ScratchDir dir;
    test::WriteMenuMapsArchive();
    HeadlessPlatform recorded;
    RunOptions options;
    options.recordFile = "s.rec";
    options.seed = 99;
    options.seedGiven = true;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(PlayTitle(recorded, options, 120), 0);
    const std::vector<unsigned char> saved = test::ReadBytes("Settings/S001");
    fs::remove_all("Settings");

    for (bool save : {false, true}) {
        HeadlessPlatform p;
        RunOptions replay;
        replay.replayFile = "s.rec";
        replay.saveSettings = save;
        EXPECT_EQ(PlayTitle(p, replay, 1000000), 0) << save;
        EXPECT_EQ(p.presents, recorded.presents);
        EXPECT_EQ(p.frames, recorded.frames);
        EXPECT_EQ(fs::exists("Settings/S001"), save);
    }
    // The player's moves (PlayTitle's) were ignored; closing the window
    // ends the replay there.
    HeadlessPlatform closed;
    RunOptions replay;
    replay.replayFile = "s.rec";
    EXPECT_EQ(PlayTitle(closed, replay, 40), 0);
    EXPECT_LT(closed.frames, recorded.frames);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string all = std::to_string(recorded.frames);
    EXPECT_EQ(out, "replay frames=" + all + " result=ok\n" + "replay frames=" + all +
                       " result=ok\n" + "replay frames=" + std::to_string(closed.frames) +
                       " result=closed\n");
    EXPECT_EQ(test::ReadBytes("Settings/S001"), saved);
}

// A fatal error ends the recording without its closing record; what came
// before it is all there.
TEST(RecordingInProcess, ASessionStoppedByAFatalErrorReplaysUpToIt) {
    test::ScratchDir dir;
    test::WriteMenuMapsArchive();
    HeadlessPlatform recorded;
    recorded.quiet = true;
    recorded.onPeek = [&recorded] {
        if (recorded.peeks == 70) FatalError("Failed to load B004.\nUnsupported format.\n");
    };
    RunOptions options;
    options.recordFile = "s.rec";
    ASSERT_EQ(RunGame(recorded, options), 1);
    Recording rec;
    std::string error;
    ASSERT_TRUE(ReadRecordingFile("s.rec", rec, error)) << error;
    EXPECT_TRUE(rec.truncated);
    EXPECT_EQ(rec.framesRecorded, recorded.frames);

    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    HeadlessPlatform p;
    p.quiet = true;
    RunOptions replay;
    replay.replayFile = "s.rec";
    // The error came from outside the game here, so the replayed game runs
    // every recorded frame and then does not meet it: the replay says where.
    EXPECT_EQ(RunGame(p, replay), 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string frames = std::to_string(recorded.frames);
    EXPECT_EQ(out, "replay frames=" + frames + " result=diverged\n");
    EXPECT_NE(err.find("diverged at frame " + frames +
                       ": the game asked for a message where the recording holds a message "
                       "box's answer"),
              std::string::npos)
        << err;
    EXPECT_EQ(p.presents, recorded.presents);
}

// --- Through the runner ---------------------------------------------------------

class RecordingSim : public ::testing::Test {
  protected:
    test::ScratchDir dir;

    static std::string Session() {
        // Menus, a game on medium, swimming with clicks and right clicks, a
        // long stay on the title screen.
        std::string s = "frames 5\n" + test::Click(477, 440) + "frames 10\n" +
                        test::Click(416, 520) + "frames 10\n" + test::Click(426, 283) +
                        "frames 40\n" + test::Click(400, 366);
        for (int i = 0; i < 30; ++i)
            s += "move " + std::to_string(100 + i * 20) + " " + std::to_string(150 + i * 13 % 300) +
                 "\nframes 9\n" + (i % 5 == 0 ? "down 300 300\nframes 1\nup 300 300\n" : "") +
                 (i % 7 == 0 ? "rdown 500 200\n" : "");
        return s + "frames 30\n";
    }
    static nlohmann::json WithoutQueue(nlohmann::json d) {
        // Script messages wait in a queue; a replay's come one per frame. A
        // replay hands the rules the recorded messages without driving the
        // devices, so the keyboard's and controller's pointer stays put.
        d["input"].erase("pending");
        d["input"].erase("pointerX");
        d["input"].erase("pointerY");
        return d;
    }
};

TEST_F(RecordingSim, AScriptPlayedRecordedAndReplayedGivesTheSameRun) {
    const auto played = test::RunSim({"--seed", "4242", "--home", "played", "--record", "s.rec",
                                      "--dump", "played.json", "--shot", "300:played.png"},
                                     Session());
    ASSERT_EQ(played.status, 0) << played.err;
    const auto replayed = test::RunSim({"--replay", "s.rec", "--home", "replayed", "--dump",
                                        "replayed.json", "--shot", "300:replayed.png"});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_TRUE(std::regex_search(replayed.out, std::regex("^replay frames=\\d+ result=ok\n$")))
        << replayed.out;
    const auto a = test::ReadJson("played.json"), b = test::ReadJson("replayed.json");
    EXPECT_EQ(WithoutQueue(a), WithoutQueue(b));
    EXPECT_GT(a["randomDraws"].get<int>(), 100);
    EXPECT_EQ(test::ReadBytes("played.png"), test::ReadBytes("replayed.png"));
    EXPECT_EQ(test::ReadBytes("played/Settings/S001"), test::ReadBytes("replayed/Settings/S001"));

    // --frames stops the replay early, with the state of that frame.
    const auto part = test::RunSim({"--replay", "s.rec", "--frames", "120", "--dump", "p.json"});
    EXPECT_EQ(part.status, 0) << part.err;
    EXPECT_EQ(test::ReadJson("p.json")["frame"], 120);
}

TEST_F(RecordingSim, AReplayThatGoesAnotherWayNamesTheFrameAndEndsWithOne) {
    ASSERT_EQ(test::RunSim({"--record", "s.rec"}, Session()).status, 0);
    Recording rec;
    std::string error;
    ASSERT_TRUE(ReadRecordingFile("s.rec", rec, error)) << error;
    // Once she swims, one move of the pointer goes elsewhere.
    int frame = 0;
    for (auto& e : rec.events) {
        if (e.kind == Kind::Frame) ++frame;
        if (e.kind == Kind::Message && e.message.kind == MsgKind::MouseMove && frame > 120) {
            e.message.lParam = MakeLParam(5, 5);
            break;
        }
    }
    const auto bytes = RecordingWriter::Encode(rec.header, rec.events);
    test::WriteBytes("other.rec", std::vector<unsigned char>(bytes.begin(), bytes.end()));
    const auto r = test::RunSim({"--replay", "other.rec"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::regex_search(r.out, std::regex("replay frames=\\d+ result=diverged")))
        << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.err, m, std::regex("diverged at frame (\\d+)"))) << r.err;
    const int at = std::stoi(m[1]);
    EXPECT_GT(at, frame);
    EXPECT_LE(at, frame + kDigestInterval);
    EXPECT_EQ(at % kDigestInterval, 0);
}

TEST_F(RecordingSim, BadRecordingsAreRefusedWithOneLineAndExitTwo) {
    ASSERT_EQ(test::RunSim({"--record", "s.rec"}, Session()).status, 0);
    const auto good = test::ReadBytes("s.rec");
    Recording rec;
    std::string error;
    ASSERT_TRUE(ReadRecordingFile("s.rec", rec, error)) << error;
    rec.header.archiveCrc ^= 0x100;
    const auto other = RecordingWriter::Encode(rec.header, rec.events);

    auto changed = [&](std::function<void(std::vector<unsigned char>&)> change) {
        auto b = good;
        change(b);
        return b;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"not a recording", {'f', 'r', 'a', 'm', 'e', 's', ' ', '1', '\n'}, "not a recording"},
        {"another version", changed([](auto& b) { b[8] = 7; }), "format version 7"},
        {"another archive", std::vector<unsigned char>(other.begin(), other.end()),
         "recorded with another game data archive"},
        {"damaged", changed([&](auto& b) { b[b.size() / 2] ^= 0x24; }), "damaged recording"},
    };
    for (const auto& c : cases) {
        test::WriteBytes("bad.rec", c.bytes);
        const auto r = test::RunSim({"--replay", "bad.rec"});
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.name;
    }

    // Cut short, it replays what it has, then says where it ended.
    test::WriteBytes("cut.rec", std::vector<unsigned char>(
                                    good.begin(), good.begin() + long(good.size() * 2 / 3)));
    const auto r = test::RunSim({"--replay", "cut.rec", "--dump", "cut.json"});
    EXPECT_EQ(r.status, 2);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("replay frames=(\\d+) result=truncated")))
        << r.out;
    EXPECT_NE(r.err.find("truncated recording: it ends at frame " + m[1].str()), std::string::npos)
        << r.err;
    EXPECT_GT(std::stoi(m[1]), 100);
    // The dump shows the game where the recording ended, not after it.
    EXPECT_EQ(test::ReadJson("cut.json")["screen"], "game");
}

// The recorded games kept as regression inputs: each replays to its end
// with the state it was recorded with. (They are made by
// tests/recordings/make.sh; a change of the game data needs them made again.)
TEST_F(RecordingSim, TheKeptRecordedGamesReplayAsRecorded) {
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(SIRELLE_SOURCE_DIR "/tests/recordings")) {
        if (entry.path().extension() != ".rec") continue;
        ++seen;
        const auto r = test::RunSim({"--replay", entry.path().string()});
        EXPECT_EQ(r.status, 0) << entry.path() << ": " << r.err;
        EXPECT_TRUE(std::regex_search(r.out, std::regex("^replay frames=\\d+ result=ok\n$")))
            << entry.path() << ": " << r.out << r.err;
    }
    EXPECT_GE(seen, 3);
}

} // namespace
} // namespace sirelle
