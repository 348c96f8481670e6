// The common file from arbitrary bytes: loaded, read and saved
// (FileRoundTrip.h).
#include "FileRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::CheckLoadAndSave<fuzz::CommonFileKind>(fuzz::Scratch(), data, size);
    return 0;
}
