// A few threads that run the parts of one duct's time step together: the
// calling thread runs part 0 and one worker each of the others, and the call
// returns when every part is done (a barrier). The workers wait for the next
// job by spinning, so a job costs well under a microsecond to start and end
// while the step goes on; a worker that waited longer than a run's pause
// between two steps (0.1 ms) sleeps until the next job. Nothing is
// allocated per job; the team's threads start with it and end with it.
#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

class StepTeam {
public:
    // A team of `threads` threads in all (2 or more): threads - 1 workers.
    // Raises std::system_error when a thread cannot start.
    explicit StepTeam(int threads);
    ~StepTeam();
    StepTeam(const StepTeam&) = delete;
    StepTeam& operator=(const StepTeam&) = delete;

    int size() const { return size_; }

    // Whether the calling thread has waited for the workers, over a window
    // of jobs, more than half as long as it worked on its own parts: the
    // workers' CPUs are busy with other work, and the step is better run on
    // the calling thread alone. Once set, it stays.
    bool stalled() const;

    // Runs job(part) for part = 0..size() - 1 at once, part 0 on the calling
    // thread, and returns when all are done. When parts raised, the error of
    // the lowest of them is raised here, after all parts ended.
    template <class Job>
    void run(Job& job) {
        runJob([](void* context, int part) { (*static_cast<Job*>(context))(part); }, &job);
    }

private:
    using Call = void (*)(void*, int);
    struct alignas(64) Slot {
        std::atomic<unsigned> done{0};  // the generation of the last job this part ended
        std::exception_ptr error;
    };

    void runJob(Call call, void* context);
    void work(int part);
    void stop();

    int size_;
    // The calling thread's time in its own parts and waiting for the
    // workers, over the jobs of the current window (step_team.cpp).
    std::chrono::steady_clock::duration ownTime_{}, waitTime_{};
    long jobs_ = 0;
    bool stalled_ = false;
    alignas(64) std::atomic<unsigned> generation_{0};  // one more for every job
    std::atomic<bool> stop_{false};
    Call call_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Slot[]> slots_;
    std::vector<std::thread> workers_;
};
