// A named pipe with no writer, for the tests that refuse it.
#include "tests/support/lonely_fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <utility>

LonelyFifo::LonelyFifo(std::string path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make the named pipe " + path_);
    guard_ = std::thread([this] {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_.wait_for(lock, std::chrono::seconds(5), [this] { return stopping_; })) {
            // Opening for writing without blocking succeeds only when a reader waits;
            // closing again at once gives that reader an empty file.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
    });
}

LonelyFifo::~LonelyFifo() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    guard_.join();
    ::unlink(path_.c_str());
}
