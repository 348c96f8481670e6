// Bounds-checked little-endian access to a loaded head. A field that does not
// lie wholly inside the head reads as 0 and is never written, so no index a
// caller passes can reach memory outside the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace head_bytes {

using Bytes = std::vector<std::uint8_t>;

inline bool Fits(const Bytes& head, std::int64_t offset, std::int64_t width)
{
    return offset >= 0 && offset + width <= static_cast<std::int64_t>(head.size());
}

// The field's bytes as an unsigned little-endian value, 0 outside the head.
inline std::uint32_t Read(const Bytes& head, std::int64_t offset, int width)
{
    if (!Fits(head, offset, width))
        return 0;
    std::uint32_t value = 0;
    for (int b = width - 1; b >= 0; --b)
        value = (value << 8) | head[static_cast<std::size_t>(offset + b)];
    return value;
}

// Stores the low width bytes of value.
inline void Write(Bytes& head, std::int64_t offset, int width, std::uint32_t value)
{
    if (!Fits(head, offset, width))
        return;
    for (int b = 0; b < width; ++b, value >>= 8)
        head[static_cast<std::size_t>(offset + b)] = static_cast<std::uint8_t>(value & 0xFF);
}

// A NUL-terminated text inside a fixed-size field, never reaching past it.
inline std::string_view Text(const Bytes& head, std::int64_t offset, std::int64_t width)
{
    if (!Fits(head, offset, width))
        return {};
    std::string_view field(reinterpret_cast<const char*>(head.data() + offset), static_cast<std::size_t>(width));
    return field.substr(0, field.find('\0'));
}

}   // namespace head_bytes
