#pragma once
// Saves reach the disk on a thread of their own, so that a frame never waits on the disk:
// the main thread makes a save's bytes and queues its write here; one writer thread writes,
// flushes and renames, one write at a time, in the order queued. A write queued while an
// older one of the same key still waits takes its place: the newest wins. What a write
// answers comes back on the main thread, at a frame of the active scene (polled while
// writes are on their way) or in Finish.
//
// The game's one thread for the disk; nothing else runs on it. Where no thread can be
// started, each write runs in the call that queues it.

#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace bakehouse::SaveWriter {

struct Write {
    std::string key;  // "what is written": a newer write of the same key replaces a waiting one
    // On the writer thread: touches only the disk and what it holds; true when written.
    std::function<bool()> write;
    // On the main thread, once this write or a newer one that replaced it has ended.
    std::function<void(bool written)> done;
};

// From the main thread.
void Queue(Write write);

// Waits, at most `limitSeconds`, until every queued write has ended, then gives the main
// thread their answers and makes the files written with Flush::Later last. False, with a
// line in the log, when it gave up. From the main thread, outside any write's answer.
bool Finish(double limitSeconds);

// Waits, at most `limitSeconds`, until every queued write has ended; the answers come at a
// later frame. False, with a line in the log, when it gave up.
bool WaitUntilWritten(double limitSeconds);

// Whether a write waits, runs, or has an answer not yet given.
bool Busy();

// For a copy that may reach the disk later (Flush::Later), on the writer thread: whether
// this write is to flush, as it is at least once a minute and first after FlushSoon. The
// files written without a flush are noted, and made last when the next write is due to
// flush (first thing in FlushDue) or by Finish.
bool FlushDue();
void NoteUnflushed(std::span<const std::filesystem::path> files);
// The game is leaving (going to the background, quitting): the next such write flushes.
void FlushSoon();

}  // namespace bakehouse::SaveWriter
