// Shared by the fuzz targets: stopping on a broken property so that libFuzzer
// keeps the input, a scratch folder reused from run to run, and whole-file
// byte access.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fuzz {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Names = std::vector<std::string>;

// A property that does not hold is a finding like a crash: say which one and
// abort, and libFuzzer saves the input that broke it.
inline void Check(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "\n*** property broken: %s\n", property);
    std::fflush(stderr);
    std::abort();
}

// The demo game folder the build generated (TALVENOR_FIXTURE_DIR overrides it).
inline fs::path FixtureDir()
{
    const char* overridden = std::getenv("TALVENOR_FIXTURE_DIR");
    return overridden && *overridden ? fs::path(overridden) : fs::path(TALVENOR_FIXTURE_DIR);
}

inline Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    Bytes bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline void WriteBytes(const fs::path& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check(out.good(), "the scratch folder takes the input");
}

inline void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    WriteBytes(path, bytes.data(), bytes.size());
}

// A folder of this process's own under the temporary folder (TMPDIR: a
// memory-backed one keeps the runs fast), emptied before every run.
class CScratchFolder {
public:
    CScratchFolder() : m_path(fs::temp_directory_path() / ("talvenor-fuzz-" + std::to_string(::getpid())))
    {
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~CScratchFolder()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const fs::path& Path() const { return m_path; }
    fs::path File(const std::string& name) const { return m_path / name; }

    void Empty() const
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(m_path))
            fs::remove_all(entry.path());
    }

    // The names of the files in the folder, sorted.
    Names FileNames() const
    {
        Names names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path m_path;
};

// The scratch folder of this process, removed at exit.
inline const CScratchFolder& Scratch()
{
    static const CScratchFolder folder;
    return folder;
}

// The game's readers that take a slot number open their files relative to
// the current folder: this makes a folder current for one call and then goes
// back, so that libFuzzer's own relative paths keep their meaning.
class CInFolder {
public:
    explicit CInFolder(const fs::path& dir) : m_previous(::open(".", O_RDONLY | O_DIRECTORY))
    {
        Check(m_previous >= 0 && ::chdir(dir.c_str()) == 0, "the scratch folder can be made current");
    }
    ~CInFolder()
    {
        Check(::fchdir(m_previous) == 0, "the previous folder can be made current again");
        ::close(m_previous);
    }
    CInFolder(const CInFolder&) = delete;
    CInFolder& operator=(const CInFolder&) = delete;

private:
    int m_previous;
};

}   // namespace fuzz
