// Bytes as a QuickDraw picture.
#include "fuzz_support.h"
#include "image/pict_reader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    nimbra::fuzz::initialiseQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nimbra;
    // The bytes are wrapped without a copy and belong to the fuzzer, so nothing may hold on to
    // them after this call returns.
    const ReadResult result = readPictData(fuzz::bytesOf(data, size), fuzz::fuzzLimits);
    fuzz::checkResult(result);
    // A refused input is a normal outcome; only a returned image has a layout to check.
    if (result.image) {
        const Bitmap& b = result.image->bitmap();
        if (b.isPlanar() || b.samplesPerPixel() != 3 || b.hasAlpha())
            fuzz::fail("a picture that is not meshed RGB");
    }
    return 0;
}
