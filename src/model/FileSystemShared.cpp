// The parts of the file-system layer that need no system call.
#include "model/FileSystem.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace platform {

namespace {

long long g_writeBudget = -1;   // bytes left before writes fail as on a full disk; -1: no limit

}   // namespace

void SetWriteBudget(long long bytes)
{
    g_writeBudget = bytes;
}

std::size_t TakeWriteBudget(std::size_t wanted)
{
    if (g_writeBudget < 0)
        return wanted;
    const std::size_t allowed =
        static_cast<unsigned long long>(g_writeBudget) < wanted ? static_cast<std::size_t>(g_writeBudget) : wanted;
    g_writeBudget -= static_cast<long long>(allowed);
    return allowed;
}

std::string RandomName(const std::string& prefix, const std::string& suffix)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The clock as well: some C++ libraries' random_device repeats itself
    // from one run to the next, and two writers must not draw the same names.
    static std::mt19937_64 generator{
        std::random_device{}()
        ^ static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name = prefix;
    for (int i = 0; i < 10; ++i)
        name += kLetters[pick(generator)];
    return name + suffix;
}

}   // namespace platform
