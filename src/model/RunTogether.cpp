#include "model/RunTogether.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

namespace run_together {

namespace {

// One kept thread: it waits for a job of its own, runs it, says so, waits again.
class CWorker {
public:
    explicit CWorker(std::mutex& mutex, std::condition_variable_any& done)
        : m_mutex(mutex), m_done(done), m_thread([this](std::stop_token stop) { Loop(stop); })
    {
    }

    // Called with the mutex held.
    void Give(const std::function<void()>& job)
    {
        m_job = job;
        m_wake.notify_one();
    }
    bool IsIdle() const { return !m_job; }

private:
    void Loop(std::stop_token stop)
    {
        std::unique_lock lock(m_mutex);
        while (m_wake.wait(lock, stop, [this] { return bool(m_job); })) {
            lock.unlock();
            m_job();
            lock.lock();
            m_job = nullptr;
            m_done.notify_all();
        }
    }

    std::mutex& m_mutex;
    std::condition_variable_any& m_done;
    std::condition_variable_any m_wake;
    std::function<void()> m_job;   // empty while idle
    std::jthread m_thread;         // last: started once the rest is set up, stopped and joined first
};

class CCrew {
public:
    void Run(std::size_t count, const std::function<void(std::size_t)>& job)
    {
        const std::lock_guard turn(m_turn);
        std::size_t given = 0;   // jobs 1 .. given went to workers
        {
            std::unique_lock lock(m_mutex);
            for (std::size_t i = 1; i < count; ++i) {
                if (i > m_workers.size() && !AddWorker())
                    break;
                m_workers[i - 1]->Give([&job, i] { job(i); });
                given = i;
            }
        }
        if (count > 0)
            job(0);
        for (std::size_t i = given + 1; i < count; ++i)
            job(i);
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] {
            for (std::size_t i = 0; i < given; ++i)
                if (!m_workers[i]->IsIdle())
                    return false;
            return true;
        });
    }

private:
    bool AddWorker()
    {
        try {
            m_workers.push_back(std::make_unique<CWorker>(m_mutex, m_done));
            return true;
        } catch (const std::system_error&) {
            return false;   // no thread to spare
        }
    }

    std::mutex m_turn;    // one caller at a time
    std::mutex m_mutex;   // guards every worker's job
    std::condition_variable_any m_done;
    std::vector<std::unique_ptr<CWorker>> m_workers;
};

} // namespace

void Run(std::size_t count, const std::function<void(std::size_t)>& job)
{
    static CCrew crew;
    crew.Run(count, job);
}

} // namespace run_together
