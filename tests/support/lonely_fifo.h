// A named pipe that nobody writes to, for tests that such a file is refused rather
// than waited on. Should the code under test block in opening it after all, a
// writer is connected now and then, so that the test fails instead of hanging.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class LonelyFifo {
public:
    explicit LonelyFifo(std::string path);
    ~LonelyFifo();
    LonelyFifo(const LonelyFifo&) = delete;
    LonelyFifo& operator=(const LonelyFifo&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread guard_;
};
