// The common file "SVCMN.E5S": ending flags and the treasure catalogue, shared
// by all save slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/FileStamp.h"
#include "model/SafeWrite.h"

inline constexpr std::size_t kCommonHeadSize = 108;
inline constexpr int kEndingCount = 3;

class CCommonFile {
public:
    // 0 when loaded; otherwise a negative LoadResult and the object is empty.
    // The caller tells the user (the model shows no messages).
    int Load(const std::filesystem::path& path = "SVCMN.E5S");
    // Takes bytes that did not come from disk (the demo generator builds the
    // file this way), or that were read with ReadWholeFile and its stamp;
    // same checks and results as Load.
    int LoadFromBytes(const std::filesystem::path& path, std::vector<std::uint8_t> bytes, const CFileStamp& stamp = {});
    // False when nothing is loaded, when another program wrote the file since
    // it was loaded (unless changed is Overwrite) or the write failed
    // (original untouched).
    bool Save(ChangedFiles changed = ChangedFiles::Refuse);
    void AddTo(CWriteGroup& group);
    const std::string& GetErrorText() const { return m_errorText; }
    // What the file on disk was at load or at the last write.
    const CFileStamp& GetStamp() const { return m_stamp; }
    void Clear();   // empties the object; the error text of the last failure stays
    bool IsLoaded() const { return !m_head.empty(); }
    std::size_t GetSize() const { return m_head.size() + m_rest.size(); }

    int GetEndingSeen(int e) const;   // e: 0 historical, 1 middle, 2 fictional
    void SetEndingSeen(int e, int value);
    int GetTreasureFound(int code) const;   // byte 3 + code
    void SetTreasureFound(int code, int value);

private:
    std::filesystem::path m_path;
    CFileStamp m_stamp;
    std::vector<std::uint8_t> m_head;
    std::vector<std::uint8_t> m_rest;
    std::string m_errorText;
};

extern CCommonFile theCommonFile;
