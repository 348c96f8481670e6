// The parts of the file-system layer that need no system call.
#include "model/FileSystem.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace platform {

std::string RandomName(const std::string& prefix, const std::string& suffix)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The clock as well: some C++ libraries' random_device repeats itself
    // from one run to the next, and two writers must not draw the same names.
    static std::mt19937_64 generator{
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name = prefix;
    for (int i = 0; i < 10; ++i)
        name += kLetters[pick(generator)];
    return name + suffix;
}

} // namespace platform
