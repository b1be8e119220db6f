#pragma once

#include "image/image.h"
#include "image/read_result.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace nimbra::fuzz {

// Small enough that every image a target accepts decodes well inside the fuzzer's memory and time
// limits, large enough for every layout the readers handle.
inline constexpr ReadLimits fuzzLimits{std::int64_t{1} << 22, std::int64_t{256} << 20};

// A process-wide application object (plugins, translations) and quiet Qt messages; once.
void initialiseQt(int* argc, char*** argv);

// The fuzzer's bytes as a QByteArray that does not copy them.
QByteArray bytesOf(const std::uint8_t* data, std::size_t size);

// What every image a reader returns must satisfy; aborts with a message when one does not hold,
// so a wrong result counts as a finding like a crash. Touches every byte of the bitmap, so that
// AddressSanitizer sees a bitmap shorter than its geometry.
void checkImage(const Image& image);

// checkImage, and that a result holds an image or an error, never both nor neither.
void checkResult(const ReadResult& result);

// Aborts with the message; the fuzzer records the input.
[[noreturn]] void fail(const char* what);

} // namespace nimbra::fuzz
