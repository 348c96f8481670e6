// The common file: three ending flags and one treasure flag per item code.
#include "model/CommonFile.h"

#include "model/FileLayout.h"
#include "model/FileRead.h"
#include "model/HeadBytes.h"
#include "model/SafeWrite.h"
#include "model/SaveFile.h"

using file_layout::kTreasureFoundOffset;

int CCommonFile::Load(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    const int result = ReadWholeFile(path, kCommonHeadSize, bytes, m_errorText);
    if (result != kLoadOk) {
        Clear();
        return result;
    }
    return LoadFromBytes(path, std::move(bytes));
}

int CCommonFile::LoadFromBytes(const std::string& path, std::vector<std::uint8_t> bytes)
{
    m_path.clear();
    const int result = SplitHeadAndRest(path, kCommonHeadSize, std::move(bytes), m_head, m_rest, m_errorText);
    if (result != kLoadOk)
        return result;
    m_path = path;
    return 0;
}

void CCommonFile::Clear()
{
    m_path.clear();
    m_head.clear();
    m_rest.clear();
}

bool CCommonFile::Save()
{
    if (!IsLoaded()) {
        m_errorText = "Nothing is loaded, so nothing was written.";
        return false;
    }
    return WriteFileSafely(m_path, m_head, m_rest, m_errorText);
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
