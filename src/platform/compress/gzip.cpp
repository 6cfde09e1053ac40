#include "platform/compress/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace orv {

namespace {

// 15 window bits plus 16 selects the gzip wrapper instead of zlib's own.
constexpr int kGzipWindowBits = 15 + 16;
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kMaxFeed = std::numeric_limits<uInt>::max();

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Gzip::Compress(std::span<const std::uint8_t> bytes,
                                                        std::string* error) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    SetError(error, "gzip: deflate could not start");
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  std::size_t fed = 0;
  int rc = Z_OK;
  do {
    if (zs.avail_in == 0 && fed < bytes.size()) {
      const std::size_t n = std::min(kMaxFeed, bytes.size() - fed);
      zs.next_in = const_cast<Bytef*>(bytes.data() + fed);
      zs.avail_in = static_cast<uInt>(n);
      fed += n;
    }
    const std::size_t start = out.size();
    out.resize(start + kChunk);
    zs.next_out = out.data() + start;
    zs.avail_out = static_cast<uInt>(kChunk);
    rc = deflate(&zs, fed == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
    out.resize(out.size() - zs.avail_out);
  } while (rc == Z_OK || rc == Z_BUF_ERROR);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) {
    SetError(error, "gzip: deflate failed");
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Gzip::Decompress(std::span<const std::uint8_t> bytes,
                                                          std::size_t maxBytes,
                                                          std::string* error) {
  z_stream zs{};
  if (inflateInit2(&zs, kGzipWindowBits) != Z_OK) {
    SetError(error, "gzip: inflate could not start");
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  std::size_t fed = 0;
  std::string failure;
  for (;;) {
    if (zs.avail_in == 0 && fed < bytes.size()) {
      const std::size_t n = std::min(kMaxFeed, bytes.size() - fed);
      zs.next_in = const_cast<Bytef*>(bytes.data() + fed);
      zs.avail_in = static_cast<uInt>(n);
      fed += n;
    }
    // Allow one byte past the limit so that "exactly maxBytes" and "more than
    // maxBytes" can be told apart.
    const std::size_t room = std::min(kChunk, maxBytes + 1 - out.size());
    const std::size_t start = out.size();
    out.resize(start + room);
    zs.next_out = out.data() + start;
    zs.avail_out = static_cast<uInt>(room);
    const int rc = inflate(&zs, Z_NO_FLUSH);
    out.resize(out.size() - zs.avail_out);
    if (out.size() > maxBytes) {
      failure = "gzip: data expands past the limit of " + std::to_string(maxBytes) + " bytes";
      break;
    }
    if (rc == Z_STREAM_END) {
      if (zs.avail_in != 0 || fed != bytes.size()) failure = "gzip: trailing bytes after the data";
      break;
    }
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
      failure = std::string("gzip: corrupt data (") + (zs.msg ? zs.msg : "unknown") + ")";
      break;
    }
    if (rc == Z_BUF_ERROR && zs.avail_in == 0 && fed == bytes.size()) {
      failure = "gzip: data ends early";
      break;
    }
  }
  inflateEnd(&zs);
  if (!failure.empty()) {
    SetError(error, std::move(failure));
    return std::nullopt;
  }
  return out;
}

}  // namespace orv
