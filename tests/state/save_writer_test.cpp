// The save writer: one write at a time on its own thread, in the order queued, a waiting
// write replaced by a newer one of its key, and every answer given on the main thread at a
// frame, never inside the call that queued it. Writes here are held on a gate that the
// test opens, so what waits behind a running write is known, without timing anything.

#include "state/save_writer.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform.hpp"
#include "support/scene_fixture.hpp"

namespace bakehouse {
namespace {

// Holds the writes that pass it until it opens; notes the order they ran in and the thread.
class Gate {
public:
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits until a write is held at the gate.
    void AwaitHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_ > 0; });
    }
    SaveWriter::Write Held(const std::string& key, const std::string& name, bool written,
                           std::vector<std::string>* answers) {
        return {key,
                [this, name, written] {
                    std::unique_lock lock(mutex_);
                    ++held_;
                    changed_.notify_all();
                    changed_.wait(lock, [this] { return open_; });
                    ran_.push_back(name);
                    threads_.push_back(std::this_thread::get_id());
                    return written;
                },
                [answers, name](bool done) {
                    answers->push_back(name + (done ? " written" : " failed"));
                    EXPECT_EQ(std::this_thread::get_id(), mainThread());
                }};
    }
    std::vector<std::string> ran() {
        std::lock_guard lock(mutex_);
        return ran_;
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    static std::thread::id mainThread() {
        static const std::thread::id main = std::this_thread::get_id();
        return main;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int held_ = 0;
    std::vector<std::string> ran_;
    std::vector<std::thread::id> threads_;
};

using SaveWriterTest = testing::SceneFixture;

TEST_F(SaveWriterTest, WritesInOrderOneAtATimeAndTheNewestWaitingWriteOfAKeyWins) {
    Gate::mainThread();
    scene->Begin();
    Gate gate;
    std::vector<std::string> answers;
    SaveWriter::Queue(gate.Held("save", "save 1", true, &answers));
    gate.AwaitHeld();  // save 1 runs; everything below waits behind it
    SaveWriter::Queue(gate.Held("save", "save 2", true, &answers));
    SaveWriter::Queue(gate.Held("cloud", "cloud 1", false, &answers));
    SaveWriter::Queue(gate.Held("save", "save 3", true, &answers));  // takes the place of save 2
    EXPECT_TRUE(answers.empty()) << "no answer inside the call that queued";
    EXPECT_TRUE(SaveWriter::Busy());
    gate.Open();

    ASSERT_TRUE(SaveWriter::Finish(60));
    EXPECT_EQ(gate.ran(), (std::vector<std::string>{"save 1", "save 3", "cloud 1"}));
    // The replaced write hears how the one that replaced it ended.
    EXPECT_EQ(answers, (std::vector<std::string>{"save 1 written", "save 2 written", "save 3 written", "cloud 1 failed"}));
    for (const std::thread::id thread : gate.threads()) EXPECT_NE(thread, Gate::mainThread());
    EXPECT_FALSE(SaveWriter::Busy());
}

TEST_F(SaveWriterTest, AnswersComeAtTheNextFrameOnceTheWriteHasEnded) {
    Gate::mainThread();
    scene->Begin();
    Gate gate;
    std::vector<std::string> answers;
    gate.Open();
    SaveWriter::Queue(gate.Held("save", "save", true, &answers));
    ASSERT_TRUE(SaveWriter::WaitUntilWritten(60));
    EXPECT_TRUE(answers.empty()) << "waiting for the write gives no answer by itself";
    scene->Update();
    EXPECT_EQ(answers, (std::vector<std::string>{"save written"}));
    EXPECT_FALSE(SaveWriter::Busy());
}

TEST_F(SaveWriterTest, WaitingGivesUpAfterItsBoundAndSaysSo) {
    Gate gate;
    std::vector<std::string> answers;
    SaveWriter::Queue(gate.Held("save", "stuck", true, &answers));
    gate.AwaitHeld();
    EXPECT_FALSE(SaveWriter::Finish(0.01));
    EXPECT_FALSE(SaveWriter::WaitUntilWritten(0));
    EXPECT_EQ(log.Count("The save's writer had not finished after 0.01 s; the game goes on without it."), 1);
    EXPECT_TRUE(answers.empty());
    gate.Open();
    ASSERT_TRUE(SaveWriter::Finish(60));
    EXPECT_EQ(answers, (std::vector<std::string>{"stuck written"}));
}

}  // namespace
}  // namespace bakehouse
