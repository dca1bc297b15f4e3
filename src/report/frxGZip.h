// Whole-stream compression: a zlib stream from a stream, and one gzip member unpacked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/streams.h"
#include "report/frxZLib.h"

// Compresses all of `source`, from its start, into `dest` at its position as one zlib stream.
void DeflateStream(TStream& source, TStream& dest, TZCompressionLevel level);

// Unpacks the gzip member at `source`'s position into `dest` at its position; `fileName`
// receives the member's stored name. The members read here carry the Adler-32 of their data in
// the modification-time field (big-endian) and are checked against it and their trailer.
// Input that is short, not a deflate gzip member, uses header fields other than the name, does
// not match its checksums or unpacks to more than `maxSize` bytes raises EZDecompressionError.
void GZipDecompressStream(TStream& source, TStream& dest, std::string& fileName,
                          std::size_t maxSize = SIZE_MAX);
