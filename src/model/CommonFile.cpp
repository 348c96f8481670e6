// The common file: three ending flags and one treasure flag per item code.
#include "model/CommonFile.h"

#include "model/FileLayout.h"
#include "model/FileRead.h"
#include "model/HeadBytes.h"
#include "model/SaveFile.h"

using file_layout::kTreasureFoundOffset;

int CCommonFile::Load(const std::filesystem::path& path)
{
    std::vector<std::uint8_t> bytes;
    CFileStamp stamp;
    const int result = ReadWholeFile(path, kCommonHeadSize, bytes, m_errorText, &stamp);
    if (result != kLoadOk) {
        Clear();
        return result;
    }
    return LoadFromBytes(path, std::move(bytes), stamp);
}

int CCommonFile::LoadFromBytes(const std::filesystem::path& path, std::vector<std::uint8_t> bytes,
                               const CFileStamp& stamp)
{
    m_path.clear();
    m_stamp = {};
    const int result = SplitHeadAndRest(path, kCommonHeadSize, std::move(bytes), m_head, m_rest, m_errorText);
    if (result != kLoadOk)
        return result;
    m_path = path;
    m_stamp = stamp;
    return 0;
}

void CCommonFile::Clear()
{
    m_path.clear();
    m_stamp = {};
    m_head.clear();
    m_rest.clear();
}

bool CCommonFile::Save(ChangedFiles changed)
{
    if (!IsLoaded()) {
        m_errorText = "Nothing is loaded, so nothing was written.";
        return false;
    }
    return WriteAlone(m_path, m_head, m_rest, &m_stamp, changed, m_errorText);
}

void CCommonFile::AddTo(CWriteGroup& group)
{
    if (IsLoaded())
        group.Add(m_path, m_head, m_rest, &m_stamp);
}

int CCommonFile::GetEndingSeen(int e) const
{
    return static_cast<int>(head_bytes::Read(m_head, e, 1));
}

void CCommonFile::SetEndingSeen(int e, int value)
{
    head_bytes::Write(m_head, e, 1, static_cast<std::uint32_t>(value));
}

int CCommonFile::GetTreasureFound(int code) const
{
    return static_cast<int>(head_bytes::Read(m_head, kTreasureFoundOffset + code, 1));
}

void CCommonFile::SetTreasureFound(int code, int value)
{
    head_bytes::Write(m_head, kTreasureFoundOffset + code, 1, static_cast<std::uint32_t>(value));
}
