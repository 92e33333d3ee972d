/*
 * Wraps a real platform in two ways: one writes down the messages, clock readings, box answers and
 * service results the game gets, the other hands them back from a recording. The replay keeps a
 * cursor, next_, and a request must find its own kind of event there. A mismatch, the end of the
 * events or a closed window detaches the replay; requests then go to the real platform, except
 * that PeekMessage answers with a quit so the game ends. In both, Sleep and Spin set waited_, and
 * the next Ticks uses it up.
 */
#include "shell/session_platforms.h"

#include <cstdio>

namespace sirelle {

namespace {

// The file is handed to the disk at least this often, so a crash loses
// little of the session.
constexpr uint64_t kFlushEveryMs = 1000;
// A replay in the window that falls further behind the recorded clock than
// this (the window switching to full screen, a slow machine) picks up from
// where it is instead of rushing to catch up.
constexpr uint64_t kPaceSlackMs = 100;

using Kind = RecordingEvent::Kind;

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Frame:
        return "a frame";
    case Kind::NoMessage:
    case Kind::Message:
        return "a message";
    case Kind::Tick:
        return "a clock reading";
    case Kind::WaitTick:
        return "the clock reading ending a wait";
    case Kind::Answer:
        return "a message box's answer";
    case Kind::Service:
        return "a service";
    case Kind::Digest:
        return "a state digest";
    case Kind::End:
        return "the closing record";
    }
    return "?";
}

// Even with each number at its widest the text stays near 90 characters, well inside the buffer.
// gameHash is not in it, so a difference in that alone shows the same numbers twice.
std::string DigestText(const StateDigest& d) {
    char text[160];
    std::snprintf(text, sizeof text, "score %d, level %d, %u actors, %llu random draws", d.score,
                  d.level, d.actors, (unsigned long long)d.randomDraws);
    return text;
}

} // namespace

// --- Recording ---------------------------------------------------------------

void RecordingPlatform::FrameBegins() {
    // frames_ counts frames begun, so at 50 the digest lands between the 50th and 51st Frame
    // events, where the replay's FrameBegins looks for it.
    if (frames_ > 0 && frames_ % kDigestInterval == 0 && probe_.digest) {
        RecordingEvent d{Kind::Digest};
        d.value = frames_;
        d.digest = probe_.digest();
        Add(d);
    }
    Add(RecordingEvent{Kind::Frame});
    ++frames_;
    const int screen = probe_.screen ? probe_.screen() : 0;
    // Read from inner_, not through this class's Ticks(), which would record a reading the game
    // never asked for and clear waited_.
    const uint64_t now = inner_.Ticks();
    if (screen != lastScreen_ || now - lastFlush_ >= kFlushEveryMs) {
        writer_.Flush();
        lastFlush_ = now;
        lastScreen_ = screen;
    }
    inner_.FrameBegins();
}

bool RecordingPlatform::PeekMessage(Message& out) {
    const bool took = inner_.PeekMessage(out);
    // An empty peek is an event too: the replay has to answer false at the same point.
    RecordingEvent e{took ? Kind::Message : Kind::NoMessage};
    if (took) e.message = out;
    Add(e);
    return took;
}

uint64_t RecordingPlatform::Ticks() {
    const uint64_t now = inner_.Ticks();
    // However many sleeps or spins came before, they leave one mark: Sleep, Spin, Ticks, Ticks
    // records a WaitTick and then a Tick.
    RecordingEvent e{waited_ ? Kind::WaitTick : Kind::Tick};
    e.value = now;
    waited_ = false;
    Add(e);
    return now;
}

void RecordingPlatform::Sleep(uint32_t ms) {
    waited_ = true;
    inner_.Sleep(ms);
}

void RecordingPlatform::Spin() {
    waited_ = true;
    inner_.Spin();
}

BoxAnswer RecordingPlatform::MessageBox(const std::string& text, const std::string& title,
                                        BoxButtons buttons, BoxIcon icon) {
    // A box waits for the player, and often comes just before the game
    // stops: what came before it is on the disk while it is up.
    writer_.Flush();
    const BoxAnswer answer = inner_.MessageBox(text, title, buttons, icon);
    RecordingEvent e{Kind::Answer};
    e.value = uint64_t(answer);
    Add(e);
    writer_.Flush();
    return answer;
}

bool RecordingPlatform::Service(RecordedService which, int value) {
    RecordingEvent e{Kind::Service};
    e.service = uint8_t(which);
    // Going through uint32_t keeps a negative int to 32 bits: -1 is stored as 4294967295, and the
    // cast in ReplayPlatform::Service turns it back into -1.
    e.value = uint64_t(uint32_t(value));
    Add(e);
    return value != 0;
}

bool RecordingPlatform::InitAudioBackend() {
    return Service(RecordedService::AudioBackend, inner_.InitAudioBackend() ? 1 : 0);
}
bool RecordingPlatform::OpenAudio() {
    return Service(RecordedService::AudioDevice, inner_.OpenAudio() ? 1 : 0);
}
bool RecordingPlatform::InitMusic() {
    return Service(RecordedService::Music, inner_.InitMusic() ? 1 : 0);
}
int RecordingPlatform::TimerMinPeriod() {
    const int period = inner_.TimerMinPeriod();
    // The event holds the period itself rather than 0 or 1, so the bool that Service returns is
    // dropped.
    Service(RecordedService::TimerPeriod, period);
    return period;
}

void RecordingPlatform::Finish(bool clean) {
    // Without the closing record the file reads back as truncated, and a replay that runs out of
    // events then reports that instead of a divergence.
    if (clean) {
        RecordingEvent end{Kind::End};
        end.value = frames_;
        if (probe_.digest) end.digest = probe_.digest();
        Add(end);
    }
    writer_.Close();
}

// --- Replaying ---------------------------------------------------------------

const RecordingEvent* ReplayPlatform::Next(Kind kind, const char* asking) {
    // A null result means the replay is detached, either before this call or by it. Callers rely
    // on that to turn to the real platform.
    if (detached_) return nullptr;
    if (next_ >= rec_.events.size()) {
        if (rec_.truncated) {
            outcome_.result = ReplayOutcome::Result::Truncated;
            outcome_.frame = frames_;
            Detach();
        } else {
            Diverge(std::string("the game asked for ") + asking + " after the recording's end");
        }
        return nullptr;
    }
    const RecordingEvent& e = rec_.events[next_];
    // The game cannot know whether a peek will find something, so asking for a message accepts
    // both outcomes; PeekMessage tells them apart by the kind.
    const bool match = e.kind == kind || (kind == Kind::Message && e.kind == Kind::NoMessage);
    if (!match) {
        Diverge(std::string("the game asked for ") + asking + " where the recording holds " +
                KindName(e.kind));
        return nullptr;
    }
    ++next_;
    return &e;
}

void ReplayPlatform::Diverge(const std::string& why) {
    // Only the first cause is kept; whatever goes wrong after it is a consequence and must not
    // replace it.
    if (outcome_.result == ReplayOutcome::Result::Ok) {
        outcome_.result = ReplayOutcome::Result::Diverged;
        outcome_.frame = frames_;
        outcome_.why = why;
    }
    Detach();
}

void ReplayPlatform::Detach() {
    if (detached_) return;
    detached_ = true;
    // Ticks() counts on from this reading. Taking it again on a later call would set the game's
    // clock back, hence the early return above.
    innerAtDetach_ = inner_.Ticks();
}

void ReplayPlatform::CheckDigest() {
    // Digests are not something the game asks for, so they are taken here before Next() looks for
    // a Frame and would call them a mismatch. A failed check detaches, which ends the loop.
    while (!detached_ && next_ < rec_.events.size() && rec_.events[next_].kind == Kind::Digest) {
        const RecordingEvent& e = rec_.events[next_++];
        const StateDigest now = probe_.digest ? probe_.digest() : StateDigest{};
        if (!(now == e.digest))
            Diverge("the state differs after frame " + std::to_string(e.value) + " in " +
                    DigestDifference(e.digest, now) + ": recorded " + DigestText(e.digest) +
                    ", replayed " + DigestText(now));
    }
}

bool ReplayPlatform::AtLastFrame() const {
    if (detached_) return false;
    // Looks ahead without moving the cursor; in a truncated recording, too, the last Frame it
    // holds counts as the last.
    for (size_t i = next_; i < rec_.events.size(); ++i)
        if (rec_.events[i].kind == Kind::Frame) return false;
    return true;
}

void ReplayPlatform::FrameBegins() {
    // Must come before the new frame is counted and run, as in the recorder, or the digest would
    // be compared with a later state.
    CheckDigest();
    if (Next(Kind::Frame, "a frame")) ++frames_;
    inner_.FrameBegins();
}

// The player's own input reaches only the window: closing it ends the
// replay, Alt+Enter switches the view; the rest is ignored.
void ReplayPlatform::PumpWindow() {
    Message m;
    while (inner_.PeekMessage(m)) {
        if (m.kind == MsgKind::Destroy || m.kind == MsgKind::Quit) {
            if (!detached_) {
                outcome_.result = ReplayOutcome::Result::Closed;
                outcome_.frame = frames_;
                Detach();
            }
        } else if (m.kind == MsgKind::Command && (m.wParam & 0xFFFF) == kCmdSwitchMode &&
                   !detached_) {
            viewFullscreen_ = !viewFullscreen_;
            inner_.SetDisplayMode(viewFullscreen_);
        }
    }
}

bool ReplayPlatform::PeekMessage(Message& out) {
    lastPeekTook = false;
    // Pumped before the check below, so closing the window gives the game its quit in this same
    // peek.
    if (!detached_) PumpWindow();
    if (detached_) {
        // The game is told to end; it runs on the real platform from here.
        out = Message{MsgKind::Quit, 0, 0};
        lastPeekTook = true;
        lastTaken = out;
        return true;
    }
    const RecordingEvent* e = Next(Kind::Message, "a message");
    // Next() has just detached the replay, so this second call takes the quit branch and goes no
    // deeper.
    if (!e) return PeekMessage(out);
    if (e->kind == Kind::NoMessage) return false;
    out = e->message;
    lastPeekTook = true;
    lastTaken = out;
    return true;
}

void ReplayPlatform::PostQuit() {
    // The recording holds the quit the game posted; a detached game is ended
    // by PeekMessage.
}

void ReplayPlatform::Pace(uint64_t recorded) {
    uint64_t now = inner_.Ticks();
    // Starts a new pair of real and recorded times at the first reading, when the recorded clock
    // steps back, or when too far behind. The step back is tested before the subtraction, which
    // would wrap. With real 1000 paired to recorded 5000, a reading of 5020 is due at 1020; at
    // 1120 it is returned at once, at 1121 the pair is renewed.
    if (!paceStarted_ || recorded < paceRecorded_ ||
        now > paceReal_ + (recorded - paceRecorded_) + kPaceSlackMs) {
        paceStarted_ = true;
        paceReal_ = now;
        paceRecorded_ = recorded;
        return;
    }
    const uint64_t target = paceReal_ + (recorded - paceRecorded_);
    while (now < target) {
        // A sleep can overrun, so it stops a millisecond early and spinning covers the rest: with
        // 20 ms left it sleeps 19.
        if (target - now > 2)
            inner_.Sleep(uint32_t(target - now - 1));
        else
            inner_.Spin();
        now = inner_.Ticks();
    }
}

uint64_t ReplayPlatform::Ticks() {
    const bool waited = waited_;
    waited_ = false;
    if (!detached_) {
        // The kind asked for follows the recorder's rule, so a game that waits where it did not
        // before, or the reverse, diverges here.
        const RecordingEvent* e = waited ? Next(Kind::WaitTick, "the clock reading ending a wait")
                                         : Next(Kind::Tick, "a clock reading");
        if (e) {
            if (paced_) Pace(e->value);
            lastTick_ = e->value;
            if (onClock) onClock(lastTick_);
            return lastTick_;
        }
    }
    // Carries on from the last recorded reading at real speed: with lastTick_ 5000 and a detach at
    // real time 81000, real time 81016 gives 5016.
    const uint64_t t = lastTick_ + (inner_.Ticks() - innerAtDetach_);
    if (onClock) onClock(t);
    return t;
}

void ReplayPlatform::Sleep(uint32_t ms) {
    // While attached no time is spent here: a paced replay waits in Pace() at the next reading, an
    // unpaced one not at all.
    waited_ = true;
    if (detached_) inner_.Sleep(ms);
}

void ReplayPlatform::Spin() {
    waited_ = true;
    if (detached_) inner_.Spin();
}

BoxAnswer ReplayPlatform::MessageBox(const std::string& text, const std::string& title,
                                     BoxButtons buttons, BoxIcon icon) {
    if (const RecordingEvent* e = Next(Kind::Answer, "a message box's answer")) {
        // Answered as it was; the box is not shown again.
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return BoxAnswer(e->value);
    }
    return inner_.MessageBox(text, title, buttons, icon);
}

int ReplayPlatform::Service(RecordedService which, const char* asking) {
    const RecordingEvent* e = Next(Kind::Service, asking);
    // The callers that return bool take -1 as "detached" and ask the real platform instead.
    if (!e) return -1;
    if (e->service != uint8_t(which)) {
        Diverge(std::string("the game asked for ") + asking +
                " where the recording holds another service");
        return -1;
    }
    return int(uint32_t(e->value));
}

// A service the recorded session had is brought up for real (whether it comes
// up changes nothing the rules see); one it lacked is left down.
bool ReplayPlatform::InitAudioBackend() {
    const int had = Service(RecordedService::AudioBackend, "the audio back end");
    if (had < 0) return inner_.InitAudioBackend();
    if (had) inner_.InitAudioBackend();
    return had != 0;
}
bool ReplayPlatform::OpenAudio() {
    const int had = Service(RecordedService::AudioDevice, "the audio device");
    if (had < 0) return inner_.OpenAudio();
    if (had) inner_.OpenAudio();
    return had != 0;
}
bool ReplayPlatform::InitMusic() {
    const int had = Service(RecordedService::Music, "the music");
    if (had < 0) return inner_.InitMusic();
    if (had) inner_.InitMusic();
    return had != 0;
}
int ReplayPlatform::TimerMinPeriod() {
    const int period = Service(RecordedService::TimerPeriod, "the timer");
    // Tests detached_ rather than the sign, because a period can be any recorded int.
    return detached_ ? inner_.TimerMinPeriod() : period;
}

int ReplayPlatform::SetDisplayMode(bool fullscreen) {
    // Remembers the mode the game chose, so the player's next switch in PumpWindow toggles from
    // what is on the screen.
    viewFullscreen_ = fullscreen;
    return inner_.SetDisplayMode(fullscreen);
}

const ReplayOutcome& ReplayPlatform::Finish() {
    // Whatever detached the replay has already settled the outcome.
    if (detached_) return outcome_;
    // The recorder puts a digest just before a Frame, so a file cut between the two ends in one.
    // Taking it here lets that case count as truncated.
    if (next_ < rec_.events.size() && rec_.events[next_].kind == Kind::Digest) CheckDigest();
    if (detached_) return outcome_;
    if (next_ >= rec_.events.size()) {
        if (rec_.truncated) {
            outcome_.result = ReplayOutcome::Result::Truncated;
            outcome_.frame = frames_;
        } else {
            Diverge("the game ended after the recording's closing record");
        }
        return outcome_;
    }
    const RecordingEvent& e = rec_.events[next_];
    if (e.kind != Kind::End) {
        Diverge(std::string("the game ended where the recording holds ") + KindName(e.kind));
        return outcome_;
    }
    // Call Finish once: with the closing record taken, another call would find no events left and
    // report a divergence.
    ++next_;
    const StateDigest now = probe_.digest ? probe_.digest() : StateDigest{};
    // A different frame count is reported alone, without comparing the states.
    if (e.value != frames_)
        Diverge("the game ended after " + std::to_string(frames_) +
                " frames, the recording after " + std::to_string(e.value));
    else if (!(now == e.digest))
        Diverge("the final state differs in " + DigestDifference(e.digest, now) + ": recorded " +
                DigestText(e.digest) + ", replayed " + DigestText(now));
    return outcome_;
}

} // namespace sirelle
