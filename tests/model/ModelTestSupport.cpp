/*
 * Implements the shared test helpers. CTempFolder makes a uniquely named folder under the system
 * temp directory and deletes it at destruction. CCurrentDir switches the working directory until
 * it is destroyed. The free functions copy the fixture, read and write whole files, make
 * repeatable byte patterns, describe the first mismatch between two byte strings and probe whether
 * read-only files really refuse writes.
 */
#include "model/ModelTestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>

#include <unistd.h>

namespace model_test {

fs::path FixtureDir()
{
    return TALVENOR_FIXTURE_DIR;
}

CTempFolder::CTempFolder()
{
    // The process id keeps apart the folders of parallel test processes, and the atomic counter
    // keeps apart those of several objects in one process: the second folder of process 4242 is
    // talvenor-model-4242-1.
    static std::atomic<int> counter{0};
    m_path =
        fs::temp_directory_path() / ("talvenor-model-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears whatever an earlier process with the same id left under this name.
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

CTempFolder::~CTempFolder()
{
    std::error_code ec;
    // Owner permissions go back on every entry first, since a test may leave files or folders
    // read-only. All errors land in ec, so the destructor never throws.
    for (const auto& entry : fs::recursive_directory_iterator(m_path, ec))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

std::vector<std::string> CTempFolder::FileNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_path))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting lets tests compare the result with fixed lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Leftovers(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // As UTF-8, the way the model names files in its messages.
        const std::u8string name = entry.path().filename().u8string();
        if (name.starts_with(u8"."))
            names.emplace_back(name.begin(), name.end());
    }
    return names;
}

CCurrentDir::CCurrentDir(const fs::path& dir) : m_previous(fs::current_path())
{
    fs::current_path(dir);
}

CCurrentDir::~CCurrentDir()
{
    std::error_code ec;
    fs::current_path(m_previous, ec);
}

void CopyFixture(const fs::path& dir)
{
    // A failing ASSERT only returns from this function, not from the test. copy_file throws if dir
    // already holds a file of the same name.
    ASSERT_TRUE(fs::exists(FixtureDir() / "SVCMN.E5S")) << "demo folder missing: " << FixtureDir();
    for (const auto& entry : fs::directory_iterator(FixtureDir()))
        fs::copy_file(entry.path(), dir / entry.path().filename());
}

Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

Bytes PatternBytes(std::size_t size, std::uint32_t seed)
{
    Bytes bytes(size);
    // Unsigned arithmetic wraps modulo 2^32. Each step is a linear congruential update, and only
    // its top 8 bits become the byte, so one seed always gives the same bytes.
    std::uint32_t state = seed * 2654435761u + 1u;
    for (auto& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

std::string FirstDifference(const Bytes& actual, const Bytes& expected)
{
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (a == actual.end() && e == expected.end())
        return "";
    // With equal prefixes the mismatch stops at the shorter end: sizes 3 and 5 report offset 3 and
    // no byte values.
    const auto offset = static_cast<std::size_t>(a - actual.begin());
    std::string text = "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size())
                       + ", first difference at offset " + std::to_string(offset);
    if (a != actual.end() && e != expected.end())
        text += ": " + std::to_string(*a) + " instead of " + std::to_string(*e);
    return text;
}

bool PermissionsAreEnforced(const fs::path& scratchDir)
{
    const fs::path probe = scratchDir / "permission-probe";
    WriteBytes(probe, {1});
    fs::permissions(probe, fs::perms::owner_read);
    std::FILE* file = std::fopen(probe.string().c_str(), "r+b");
    // Opening a read-only file for update fails unless the process bypasses permission bits.
    const bool enforced = file == nullptr;
    if (file)
        std::fclose(file);
    fs::permissions(probe, fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(probe);
    return enforced;
}

}   // namespace model_test
