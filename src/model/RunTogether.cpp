#include "model/RunTogether.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace run_together {

namespace {

// One kept thread: it waits for a job of its own, runs it, says so, waits
// again, until it is told to stop. A plain flag under the mutex, not a stop
// token: the process's exit stops the kept threads from a static destructor,
// while the C runtime holds its exit lock, and a stop token's wake-up may
// make the woken thread wait on the library's own first-use statics, which
// register themselves under that same lock (a hang at exit, seen on Windows).
class CWorker {
public:
    explicit CWorker(std::mutex& mutex, std::condition_variable& done)
        : m_mutex(mutex), m_done(done), m_thread([this] { Loop(); })
    {
    }
    ~CWorker()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    CWorker(const CWorker&) = delete;
    CWorker& operator=(const CWorker&) = delete;

    // Called with the mutex held.
    void Give(const std::function<void()>& job)
    {
        m_job = job;
        m_wake.notify_one();
    }
    bool IsIdle() const { return !m_job; }

private:
    void Loop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || bool(m_job); });
            if (!m_job)
                return;   // told to stop, with nothing left to do
            lock.unlock();
            m_job();
            lock.lock();
            m_job = nullptr;
            m_done.notify_all();
        }
    }

    std::mutex& m_mutex;
    std::condition_variable& m_done;
    std::condition_variable m_wake;
    std::function<void()> m_job;   // empty while idle
    bool m_stop = false;
    std::thread m_thread;   // last: started once the rest is set up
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
    std::condition_variable m_done;
    std::vector<std::unique_ptr<CWorker>> m_workers;
};

}   // namespace

void Run(std::size_t count, const std::function<void(std::size_t)>& job)
{
    static CCrew crew;
    crew.Run(count, job);
}

}   // namespace run_together
