#pragma once
// Writing a picture to its file so that nothing half-done is ever seen or left behind, for both
// programs. The bytes go to a new file in the target's folder, which takes the target's name
// only once all of them are written; until then the old file is untouched.
//
// The new file is an unnamed one (O_TMPFILE) where the file system has them, so that however
// the process ends (a signal, a crash, a full disk) no name is left. Elsewhere it is a hidden
// file beside the target, ".a.png.k3Zq9x" (".surface3d.k3Zq9x" when the name is too long for
// that); such a name is removed on every failure, and on the signals that would end the
// process (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXFSZ, where their action is still the
// default one), which then end it as they would have.
//
// An existing file keeps its permissions, and its owner and group where the process may set
// them; the other names of a hard-linked file keep the old content. A file that no one may
// write (no write bit at all, 0444) is refused even for root; any other is refused when the
// process may not write it, as a shell's ">" refuses it.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "picture_file.h"

// A file that could not be written; what() names the file and the reason.
class PictureFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Where the bytes wait before they take the target's name.
enum class TemporaryFile {
    UnnamedWherePossible, // O_TMPFILE, else a hidden name
    Named,                // always a hidden name: what a file system without O_TMPFILE gets
};

// Writes to `path` what `encode` hands its sink, replacing an existing file only once `encode`
// has returned and the whole file is written. Throws PictureFileError for the file, or what
// `encode` throws; the target is then unchanged and no temporary file is left.
//   a new file -> the permissions 0666 less the umask
//   an existing 0600 or 0755 file -> replaced, still 0600 or 0755, same owner and group
//   an existing 0444 file -> PictureFileError "cannot write "a.png": Permission denied"
//   one name of a hard-linked file -> that name gets the new file, the others the old one
//   a name of 255 bytes where the file system allows 255 -> written
//   a symbolic link (a chain of them, a dangling one) -> its final target is written, through a
//       temporary file in the target's folder; the link stays a link
//   an existing file that is not a regular one (/dev/null, a pipe) -> opened and written as it
//       is; a write error (/dev/full) throws naming `path`
void WriteFileAtomically(const std::string &path,
                         const std::function<void(const ByteSink &)> &encode,
                         TemporaryFile temporary = TemporaryFile::UnnamedWherePossible);

// Writes what `encode` hands its sink to the open descriptor `fd` (standard output: 1). Throws
// PictureFileError naming `name` when a write fails, or what `encode` throws.
void WriteToDescriptor(int fd, const std::string &name,
                       const std::function<void(const ByteSink &)> &encode);

// The output name that means standard output.
inline constexpr std::string_view kStandardOutput = "-";

// Writes what `encode` hands its sink to `path`: standard output for "-" (named "standard
// output" in errors), else the file, as WriteFileAtomically does.
void WriteOutput(const std::string &path, const std::function<void(const ByteSink &)> &encode);
