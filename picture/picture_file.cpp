#include "picture_file.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <png.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "callback_sink.h"
#include "quoted_text.h"

namespace {

// Compression settings, measured on the default picture (mostly white, thin red lines): no row
// filter keeps a white row one long run of 0xFF and a red pixel a short run of zeros, and
// run-length matching at level 1 finds both at a fraction of the cost of a full match search;
// it also gives the smallest file of the fast settings (41 KB against 55 KB for level 1).
constexpr int kDeflateLevel = 1;
constexpr int kDeflateStrategy = Z_RLE;
// The compressor's output buffer, and so the largest IDAT chunk: few chunks, few writes.
constexpr std::size_t kPngBufferBytes = std::size_t{1} << 16;

// PPM pieces handed to the sink are about this large: few writes, few pages touched.
constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

constexpr int kTemporaryNameTries = 100;
// As the kernel does, a chain of more symbolic links than this is taken for a loop.
constexpr int kMaxLinks = 40;

// One row of the bitmap (B, G, R per pixel) as R, G, B.
void CopyRowAsRgb(const std::uint8_t *bgr, int width, std::uint8_t *rgb) {
    for (int col = 0; col < width; ++col, bgr += 3, rgb += 3) {
        rgb[0] = bgr[2];
        rgb[1] = bgr[1];
        rgb[2] = bgr[0];
    }
}

// What libpng's callbacks report back: the sink's failure, or libpng's own message. libpng ends
// an error with a longjmp, so nothing with a destructor may live in the frames it skips: the
// write callback has left the sink's catch block before it jumps.
struct PngWriteState {
    explicit PngWriteState(const ByteSink &output) : sink(output) {}

    TCallbackSink sink;
    char message[128] = {};
};

PngWriteState &StateOf(png_structp png) {
    return *static_cast<PngWriteState *>(png_get_error_ptr(png));
}

extern "C" void PngWriteBytes(png_structp png, png_bytep data, png_size_t size) {
    if (!StateOf(png).sink.Write({data, size})) {
        png_error(png, "the file could not take the data");
    }
}

extern "C" void PngFlush(png_structp) {}

extern "C" void PngError(png_structp png, png_const_charp message) {
    PngWriteState &state = StateOf(png);
    std::snprintf(state.message, sizeof state.message, "%s", message);
    png_longjmp(png, 1);
}

extern "C" void PngWarning(png_structp, png_const_charp) {}

// The whole PNG, from the header to IEND. Returns false after an error (the state says which);
// only plain data lives in this frame, as an error leaves it by longjmp.
bool WritePng(png_structp png, png_infop info, const tk::Bitmap &bitmap) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.Width()),
                 static_cast<png_uint_32>(bitmap.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, kDeflateLevel);
    png_set_compression_strategy(png, kDeflateStrategy);
    png_set_compression_buffer_size(png, kPngBufferBytes);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_set_bgr(png); // the bitmap's rows are B, G, R: libpng writes them as R, G, B
    for (int row = 0; row < bitmap.Height(); ++row) {
        png_write_row(png, bitmap.ConstScanLine(row));
    }
    png_write_end(png, nullptr);
    return true;
}

// libpng's write structures, released however the encoding ends.
class PngWriter {
  public:
    explicit PngWriter(PngWriteState &state)
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, PngError, PngWarning)) {
        if (png_ != nullptr) {
            info_ = png_create_info_struct(png_);
        }
        if (png_ == nullptr || info_ == nullptr) {
            png_destroy_write_struct(&png_, &info_);
            throw std::runtime_error("cannot start the PNG encoder (out of memory)");
        }
        png_set_write_fn(png_, &state, PngWriteBytes, PngFlush);
    }

    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }

    PngWriter(const PngWriter &) = delete;
    PngWriter &operator=(const PngWriter &) = delete;

    png_structp Png() const { return png_; }

    png_infop Info() const { return info_; }

  private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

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

// A new, hidden file beside `path` ("out/.a.png.k3Zq9x"), so that the rename stays within one
// file system. open() applies the umask to its mode, as for any new file. Returns the
// descriptor and fills `name`; -1 with errno set when none could be created.
int CreateTemporary(std::string_view path, std::string &name) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    const std::filesystem::path target(path);
    std::string hidden = "."; // ".a.png.", piece by piece: GCC 12 warns wrongly (-Wrestrict)
    hidden += target.filename().string();
    hidden += '.';
    const std::string prefix = (target.parent_path() / hidden).string();
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        name = prefix;
        for (int i = 0; i < 6; ++i) {
            name += kLetters[letter(random)];
        }
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The name `path` comes to once its symbolic links are followed: itself when it is no link (or
// does not exist); a link's target read relative to the link's folder. The last name need not
// exist (a dangling link). Returns false with errno ELOOP for a chain that does not end.
bool FollowLinks(std::filesystem::path &path) {
    for (int links = 0; links < kMaxLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            return true;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) {
            errno = error.value();
            return false;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    errno = ELOOP;
    return false;
}

// Whether `path` names something that exists and is not a regular file.
bool IsSpecialFile(const std::filesystem::path &path) {
    struct stat status {};

    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

} // namespace

void EncodePng(const tk::Bitmap &bitmap, const ByteSink &sink) {
    PngWriteState state(sink);
    PngWriter writer(state);
    if (!WritePng(writer.Png(), writer.Info(), bitmap)) {
        state.sink.RethrowFailure();
        throw std::runtime_error(std::string("the PNG encoder failed: ") + state.message);
    }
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

void WriteToDescriptor(int fd, const std::string &name,
                       const std::function<void(const ByteSink &)> &encode) {
    encode([&](std::span<const std::uint8_t> bytes) {
        if (!WriteAll(fd, bytes.data(), bytes.size())) {
            throw PictureFileError("cannot write " + name + ": " + std::strerror(errno));
        }
    });
}

namespace {

[[noreturn]] void FailToWrite(const std::string &path, int error) {
    throw PictureFileError("cannot write " + QuotedName(path) + ": " + std::strerror(error));
}

// Writes what `encode` hands its sink to `fd`, named `path` in messages, and closes it. On any
// failure the file named `discard` (a temporary one; none when empty) is removed.
void WriteAndClose(int fd, const std::string &path, const std::string &discard,
                   const std::function<void(const ByteSink &)> &encode) {
    const auto removeDiscarded = [&discard] {
        if (!discard.empty()) {
            ::unlink(discard.c_str());
        }
    };
    try {
        WriteToDescriptor(fd, QuotedName(path), encode);
    } catch (...) {
        ::close(fd);
        removeDiscarded();
        throw;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        removeDiscarded();
        FailToWrite(path, error);
    }
}

} // namespace

void WriteFileAtomically(const std::string &path,
                         const std::function<void(const ByteSink &)> &encode) {
    std::filesystem::path target(path);
    if (!FollowLinks(target)) {
        FailToWrite(path, errno);
    }
    if (IsSpecialFile(target)) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            FailToWrite(path, errno);
        }
        WriteAndClose(fd, path, "", encode);
        return;
    }
    std::string temporary;
    const int fd = CreateTemporary(target.string(), temporary);
    if (fd < 0) {
        FailToWrite(path, errno);
    }
    WriteAndClose(fd, path, temporary, encode);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        FailToWrite(path, error);
    }
}

void WriteOutput(const std::string &path, const std::function<void(const ByteSink &)> &encode) {
    if (path == kStandardOutput) {
        WriteToDescriptor(STDOUT_FILENO, "standard output", encode);
    } else {
        WriteFileAtomically(path, encode);
    }
}
