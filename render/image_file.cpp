#include "image_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// Compression settings, measured on the default picture (mostly white, thin red lines): no row
// filter keeps a white row one long run of 0xFF and a red pixel a short run of zeros, and
// run-length matching at level 1 finds both at a fraction of the cost of a full match search;
// it also gives the smallest file of the fast settings (41 KB against 55 KB for level 1).
constexpr int kDeflateLevel = 1;
constexpr int kDeflateStrategy = Z_RLE;
constexpr int kDeflateMemLevel = 8;
constexpr std::uint8_t kFilterNone = 0;

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kColourTypeRgb = 2;

// Pieces handed to the sink are about this large: few writes, few pages touched.
constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

// A chunk's length and type before its data, its CRC after.
constexpr std::size_t kChunkHead = 8;
constexpr std::size_t kChunkTail = 4;

void PutBigEndian32(std::uint8_t *out, std::uint32_t value) {
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

// A chunk assembled in one buffer: length, type, `size` bytes of data already in place at
// buffer + kChunkHead, then the CRC of type and data.
void EmitChunk(std::vector<std::uint8_t> &buffer, const char (&type)[5], std::size_t size,
               const ByteSink &sink) {
    PutBigEndian32(buffer.data(), static_cast<std::uint32_t>(size));
    std::copy(type, type + 4, buffer.begin() + 4);
    const uLong crc = crc32_z(0, buffer.data() + 4, 4 + size);
    PutBigEndian32(buffer.data() + kChunkHead + size, static_cast<std::uint32_t>(crc));
    sink({buffer.data(), kChunkHead + size + kChunkTail});
}

// One row of the bitmap (B, G, R per pixel) as R, G, B.
void CopyRowAsRgb(const std::uint8_t *bgr, int width, std::uint8_t *rgb) {
    for (int col = 0; col < width; ++col, bgr += 3, rgb += 3) {
        rgb[0] = bgr[2];
        rgb[1] = bgr[1];
        rgb[2] = bgr[0];
    }
}

// The compressor's state, released however the encoding ends.
class Deflater {
  public:
    Deflater() {
        if (deflateInit2(&stream_, kDeflateLevel, Z_DEFLATED, MAX_WBITS, kDeflateMemLevel,
                         kDeflateStrategy) != Z_OK) {
            throw std::runtime_error("cannot start the PNG compressor (out of memory)");
        }
    }

    ~Deflater() { deflateEnd(&stream_); }

    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    z_stream &Stream() { return stream_; }

  private:
    z_stream stream_{};
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The folder part of a path, with its separator: "out/a.png" -> "out/", "a.png" -> "".
std::string_view FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == path.npos ? std::string_view{} : path.substr(0, slash + 1);
}

std::string_view BaseNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == path.npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const std::uint8_t *data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The permissions a newly created file gets: 0666 less the process's umask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

} // namespace

void EncodePng(const tk::Bitmap &bitmap, const ByteSink &sink) {
    sink(kPngSignature);

    std::vector<std::uint8_t> chunk(kChunkHead + kBlockBytes + kChunkTail);
    std::uint8_t *const data = chunk.data() + kChunkHead;
    PutBigEndian32(data, static_cast<std::uint32_t>(bitmap.Width()));
    PutBigEndian32(data + 4, static_cast<std::uint32_t>(bitmap.Height()));
    // Bit depth, colour type, compression (deflate), filter method (adaptive), no interlace.
    const std::uint8_t rest[] = {kBitDepth, kColourTypeRgb, 0, 0, 0};
    std::copy(std::begin(rest), std::end(rest), data + 8);
    EmitChunk(chunk, "IHDR", 8 + sizeof rest, sink);

    // Rows go through the compressor one at a time; its output fills IDAT chunks.
    Deflater deflater;
    z_stream &stream = deflater.Stream();
    std::size_t used = 0;
    const auto compress = [&](int flush) {
        do {
            if (used == kBlockBytes) {
                EmitChunk(chunk, "IDAT", used, sink);
                used = 0;
            }
            stream.next_out = data + used;
            stream.avail_out = static_cast<uInt>(kBlockBytes - used);
            if (deflate(&stream, flush) == Z_STREAM_ERROR) {
                throw std::runtime_error("the PNG compressor failed");
            }
            used = kBlockBytes - stream.avail_out;
        } while (stream.avail_out == 0); // full: there may be more to come
    };

    const int width = bitmap.Width();
    std::vector<std::uint8_t> row(1 + 3 * static_cast<std::size_t>(width));
    row[0] = kFilterNone;
    for (int y = 0; y < bitmap.Height(); ++y) {
        CopyRowAsRgb(bitmap.ConstScanLine(y), width, row.data() + 1);
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        compress(Z_NO_FLUSH);
    }
    compress(Z_FINISH);
    if (used > 0) {
        EmitChunk(chunk, "IDAT", used, sink);
    }
    EmitChunk(chunk, "IEND", 0, sink);
}

void EncodePpm(const tk::Bitmap &bitmap, const ByteSink &sink) {
    const int width = bitmap.Width();
    const std::string header =
        "P6\n" + std::to_string(width) + " " + std::to_string(bitmap.Height()) + "\n255\n";
    sink({reinterpret_cast<const std::uint8_t *>(header.data()), header.size()});

    const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
    const std::size_t rowsPerBlock =
        std::max<std::size_t>(1, kBlockBytes / std::max<std::size_t>(rowBytes, 1));
    std::vector<std::uint8_t> block(rowBytes * rowsPerBlock);
    std::size_t used = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        CopyRowAsRgb(bitmap.ConstScanLine(y), width, block.data() + used);
        used += rowBytes;
        if (used == block.size()) {
            sink({block.data(), used});
            used = 0;
        }
    }
    if (used > 0) {
        sink({block.data(), used});
    }
}

void EncodeImage(const tk::Bitmap &bitmap, ImageFormat format, const ByteSink &sink) {
    if (format == ImageFormat::Png) {
        EncodePng(bitmap, sink);
    } else {
        EncodePpm(bitmap, sink);
    }
}

void WriteImageFile(const tk::Bitmap &bitmap, ImageFormat format, const std::string &path) {
    const auto fail = [&path](int error) {
        throw ImageFileError("cannot write " + Quoted(path) + ": " + std::strerror(error));
    };
    // Hidden, in the same folder, so that the rename stays within one file system.
    std::string temporary =
        std::string(FolderOf(path)) + "." + std::string(BaseNameOf(path)) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        fail(errno);
    }
    try {
        if (::fchmod(fd, NewFileMode()) != 0) {
            fail(errno);
        }
        EncodeImage(bitmap, format, [&](std::span<const std::uint8_t> bytes) {
            if (!WriteAll(fd, bytes.data(), bytes.size())) {
                fail(errno);
            }
        });
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error);
    }
}
