#include "duct/step_team.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CONDOTTO_PAUSE() _mm_pause()
#else
#define CONDOTTO_PAUSE() std::this_thread::yield()
#endif

namespace {

using Clock = std::chrono::steady_clock;

// How long a worker spins for the next job before it sleeps, and the
// calling thread for the workers before it yields its CPU between checks.
constexpr auto workerSpin = std::chrono::microseconds(100);
constexpr auto callerSpin = std::chrono::microseconds(50);

// Over every stallWindow jobs, the calling thread's waits for the workers
// against its own parts: waits longer than half its parts mean that the
// workers' CPUs ran something else meanwhile (with equal parts on free CPUs
// they end together), and the team is stalled.
constexpr int stallWindow = 128;

} // namespace

StepTeam::StepTeam(int threads) : size_(threads < 2 ? 2 : threads), slots_(new Slot[static_cast<std::size_t>(size_)]) {
    workers_.reserve(static_cast<std::size_t>(size_ - 1));
    try {
        for (int part = 1; part < size_; ++part) workers_.emplace_back([this, part] { work(part); });
    } catch (...) {
        stop();  // the workers started so far, before the error reaches the caller
        throw;
    }
}

StepTeam::~StepTeam() { stop(); }

bool StepTeam::stalled() const { return stalled_; }

void StepTeam::stop() {
    stop_.store(true, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
}

void StepTeam::work(int part) {
    unsigned seen = 0;
    for (;;) {
        // The next job: spin, checking the clock every 64 rounds, then sleep.
        unsigned g = generation_.load(std::memory_order_acquire);
        if (g == seen) {
            const Clock::time_point start = Clock::now();
            for (int round = 1; g == seen; ++round) {
                CONDOTTO_PAUSE();
                g = generation_.load(std::memory_order_acquire);
                if (g == seen && round % 64 == 0 && Clock::now() - start > workerSpin) {
                    generation_.wait(seen, std::memory_order_acquire);
                    g = generation_.load(std::memory_order_acquire);
                }
            }
        }
        seen = g;
        if (stop_.load(std::memory_order_relaxed)) return;
        try {
            call_(context_, part);
        } catch (...) {
            slots_[part].error = std::current_exception();
        }
        slots_[part].done.store(seen, std::memory_order_release);
    }
}

void StepTeam::runJob(Call call, void* context) {
    call_ = call;
    context_ = context;
    const unsigned g = generation_.fetch_add(1, std::memory_order_release) + 1;
    generation_.notify_all();
    const Clock::time_point begin = Clock::now();
    try {
        call(context, 0);
    } catch (...) {
        slots_[0].error = std::current_exception();
    }
    const Clock::time_point own = Clock::now();
    for (int part = 1; part < size_; ++part) {
        for (int round = 1; slots_[part].done.load(std::memory_order_acquire) != g; ++round) {
            CONDOTTO_PAUSE();
            if (round % 64 == 0 && Clock::now() - own > callerSpin) std::this_thread::yield();
        }
    }
    ownTime_ += own - begin;
    waitTime_ += Clock::now() - own;
    if (++jobs_ % stallWindow == 0) {
        stalled_ = stalled_ || waitTime_ > ownTime_ / 2;
        ownTime_ = waitTime_ = Clock::duration::zero();
    }
    for (int part = 0; part < size_; ++part) {
        if (slots_[part].error) {
            std::exception_ptr error;
            std::swap(error, slots_[part].error);
            for (int later = part + 1; later < size_; ++later) slots_[later].error = nullptr;
            std::rethrow_exception(error);
        }
    }
}
