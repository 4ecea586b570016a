#include "link/operationthread.h"

#include "link/uithread.h"

#include <deque>
#include <thread>

namespace olk {
namespace {

// The threads operation bodies run on. A thread that has run a body waits for the next one
// instead of ending; a body never waits for another, so with no thread waiting a new one starts.
class BodyThreads {
public:
    // Never destroyed: the waiting threads use it until the process ends.
    static BodyThreads& Instance()
    {
        static BodyThreads* threads = new BodyThreads;
        return *threads;
    }

    void Run(std::function<void()> body)
    {
        std::lock_guard guard(mutex_);
        bodies_.push_back(std::move(body));
        if (waiting_ < bodies_.size())
            std::thread([this] { Serve(); }).detach();
        else
            changed_.notify_one();
    }

private:
    void Serve()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++waiting_;
            changed_.wait(lock, [this] { return !bodies_.empty(); });
            --waiting_;
            std::function<void()> body = std::move(bodies_.front());
            bodies_.pop_front();
            lock.unlock();
            body();
            body = nullptr; // what it holds goes before the thread waits again
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> bodies_;
    std::size_t waiting_ = 0;
};

} // namespace

// Shared with every routine queued on the user-interface thread, so that a routine still queued
// when the thread object goes away finds out and does nothing.
struct OperationThread::Lifetime {
    std::mutex mutex;
    std::condition_variable changed;
    bool abandoned = false;
    unsigned completedCalls = 0;
};

OperationThread::OperationThread(UiThread& ui) : ui_(ui), lifetime_(std::make_shared<Lifetime>()) {}

void OperationThread::Deleter::operator()(OperationThread* thread) const
{
    thread->StopAndWait();
    delete thread;
}

OperationThread::~OperationThread()
{
    StopAndWait();
}

void OperationThread::Resume()
{
    if (started_ || finished_)
        return;
    started_ = true;
    BodyThreads::Instance().Run([this, lifetime = lifetime_] {
        Execute();
        // Once the flag is set the object may go at any moment; the lifetime stays with the routine.
        std::lock_guard guard(lifetime->mutex);
        finished_ = true;
        lifetime->changed.notify_all();
    });
}

void OperationThread::Terminate()
{
    terminated_ = true;
}

bool OperationThread::Synchronize(std::function<void()> fn)
{
    auto lifetime = lifetime_;
    std::unique_lock lock(lifetime->mutex);
    if (lifetime->abandoned)
        return false;
    const unsigned ticket = lifetime->completedCalls + 1;
    lock.unlock();
    ui_.Post([lifetime, fn = std::move(fn)] {
        {
            std::lock_guard guard(lifetime->mutex);
            if (lifetime->abandoned)
                return;
        }
        fn();
        std::lock_guard guard(lifetime->mutex);
        ++lifetime->completedCalls;
        lifetime->changed.notify_all();
    });
    lock.lock();
    lifetime->changed.wait(lock, [&] { return lifetime->abandoned || lifetime->completedCalls >= ticket; });
    return lifetime->completedCalls >= ticket;
}

void OperationThread::Post(std::function<void()> fn)
{
    ui_.Post([lifetime = lifetime_, fn = std::move(fn)] {
        {
            std::lock_guard guard(lifetime->mutex);
            if (lifetime->abandoned)
                return;
        }
        fn();
    });
}

void OperationThread::StopAndWait()
{
    abandoned_ = true;
    Terminate();
    std::unique_lock lock(lifetime_->mutex);
    lifetime_->abandoned = true;
    lifetime_->changed.notify_all();
    lifetime_->changed.wait(lock, [this] { return !started_ || finished_; });
}

} // namespace olk
