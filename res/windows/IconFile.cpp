// talvenor-iconfile OUT.ico PICTURE.png...: packs the program's icon
// pictures (res/icons, drawn by tools/resgen) into one Windows icon file,
// for the programs' icon resource. Each picture goes in as it is, as PNG,
// which icon files hold since Windows Vista; the pictures carry their own
// alpha channel, so no mask is made. The same pictures give the same bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Picture {
    std::string path;
    std::vector<unsigned char> bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

std::uint32_t BigEndian32(const std::vector<unsigned char>& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8
           | std::uint32_t(bytes[at + 3]);
}

void PutLittleEndian(std::vector<unsigned char>& out, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Reads a PNG picture and its size from its header chunk; false, after
// saying why, for anything an icon entry cannot hold.
bool ReadPicture(Picture& picture)
{
    std::ifstream in(picture.path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", picture.path.c_str());
        return false;
    }
    picture.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    static const std::array<unsigned char, 16> kHead{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                     0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (picture.bytes.size() < 33 || !std::equal(kHead.begin(), kHead.end(), picture.bytes.begin())) {
        std::fprintf(stderr, "%s: not a PNG picture\n", picture.path.c_str());
        return false;
    }
    // Bit depth 8, colour type 6: the 32 bits per pixel the entry says.
    if (picture.bytes[24] != 8 || picture.bytes[25] != 6) {
        std::fprintf(stderr, "%s: not 8-bit RGBA\n", picture.path.c_str());
        return false;
    }
    picture.width = BigEndian32(picture.bytes, 16);
    picture.height = BigEndian32(picture.bytes, 20);
    if (picture.width == 0 || picture.width > 256 || picture.height == 0 || picture.height > 256) {
        std::fprintf(stderr, "%s: %ux%u pixels; an icon is 1 to 256 pixels each way\n", picture.path.c_str(),
                     unsigned(picture.width), unsigned(picture.height));
        return false;
    }
    return true;
}

}   // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: talvenor-iconfile OUT.ico PICTURE.png...\n");
        return 2;
    }
    std::vector<Picture> pictures;
    for (int i = 2; i < argc; ++i) {
        pictures.push_back({argv[i], {}, 0, 0});
        if (!ReadPicture(pictures.back()))
            return 1;
    }

    // The directory (type 1: icon), one 16-byte entry per picture, then the
    // pictures in the same order. 256 pixels is written as 0.
    std::vector<unsigned char> out;
    PutLittleEndian(out, 0, 2);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(pictures.size()), 2);
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
    for (const Picture& picture : pictures) {
        out.push_back(static_cast<unsigned char>(picture.width & 0xff));
        out.push_back(static_cast<unsigned char>(picture.height & 0xff));
        out.push_back(0);              // colours in a palette: none
        out.push_back(0);              // reserved
        PutLittleEndian(out, 1, 2);    // colour planes
        PutLittleEndian(out, 32, 2);   // bits per pixel: RGBA
        PutLittleEndian(out, static_cast<std::uint32_t>(picture.bytes.size()), 4);
        PutLittleEndian(out, offset, 4);
        offset += static_cast<std::uint32_t>(picture.bytes.size());
    }
    for (const Picture& picture : pictures)
        out.insert(out.end(), picture.bytes.begin(), picture.bytes.end());

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
