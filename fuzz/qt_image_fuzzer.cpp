// Bytes through Qt's image readers (JPEG, PNG, BMP, GIF and the other formats Qt decodes) and our
// checks around them.
#include "fuzz_support.h"
#include "image/qt_image_reader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    nimbra::fuzz::initialiseQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nimbra;
    const ReadResult result = readQtImageData(fuzz::bytesOf(data, size), fuzz::fuzzLimits);
    fuzz::checkResult(result);
    if (result.image && result.image->bitmap().isPlanar())
        fuzz::fail("a planar bitmap from Qt's readers");
    return 0;
}
