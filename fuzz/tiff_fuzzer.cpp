// Bytes as a TIFF file: libtiff's reading and our conversion of every layout it describes.
#include "fuzz_support.h"
#include "image/tiff_reader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    nimbra::fuzz::initialiseQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nimbra;
    const ReadResult result = readTiffData(fuzz::bytesOf(data, size), fuzz::fuzzLimits);
    fuzz::checkResult(result);
    return 0;
}
