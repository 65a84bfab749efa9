#include "atomic_output.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "quoted_text.h"

namespace {

constexpr int kTemporaryNameTries = 100;
// As the kernel does, a chain of more symbolic links than this is taken for a loop.
constexpr int kMaxLinks = 40;
// The most bytes gathered before they are written.
constexpr std::size_t kWriteBytes = std::size_t{1} << 16;
// The random letters that end a hidden name.
constexpr std::size_t kRandomLetters = 6;
// A hidden name's start when ".a.png." would leave no room for the letters.
constexpr std::string_view kShortPrefix = ".surface3d.";

[[noreturn]] void FailToWrite(const std::string &path, int error) {
    throw PictureFileError("cannot write " + QuotedName(path) + ": " + std::strerror(error));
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

// The signals that end a process by default and may come while a hidden name exists: the
// terminal's and the system's requests to stop, a closed pipe (standard error read by a
// program that has gone), a file size limit reached.
constexpr std::array kCleanupSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXFSZ};

// A hidden name that the signal handler removes while `armed` is set. The handler is the
// process's, so these records are too: one per write in progress, a few at most.
struct PendingName {
    std::atomic<bool> taken{false}; // claimed by a write
    std::atomic<bool> armed{false}; // `path` names a file of ours, to remove
    char path[PATH_MAX] = {};
};

static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

constexpr std::size_t kPendingNames = 4;
PendingName pendingNames[kPendingNames];

extern "C" void RemovePendingNamesThenEnd(int signal) {
    for (PendingName &pending : pendingNames) {
        if (pending.armed.load()) {
            ::unlink(pending.path);
        }
    }

    // The signal again, with its default action: the process ends as it would have.
    struct sigaction action {};

    action.sa_handler = SIG_DFL;
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
}

sigset_t CleanupSignalSet() {
    sigset_t set;
    ::sigemptyset(&set);
    for (const int signal : kCleanupSignals) {
        ::sigaddset(&set, signal);
    }
    return set;
}

// The handler is installed while any write has a record, only over signals whose action is
// still the default one (a program that ignores or handles a signal keeps its choice), and the
// previous actions are put back when the last record is released.
class SignalCleanup {
  public:
    SignalCleanup() {
        for (std::size_t i = 0; i < kPendingNames; ++i) {
            bool expected = false;
            if (pendingNames[i].taken.compare_exchange_strong(expected, true)) {
                slot_ = static_cast<int>(i);
                break;
            }
        }
        const std::lock_guard lock(mutex);
        if (users++ == 0) {
            Install();
        }
    }

    ~SignalCleanup() {
        if (slot_ >= 0) {
            pendingNames[slot_].armed.store(false);
            pendingNames[slot_].taken.store(false);
        }
        const std::lock_guard lock(mutex);
        if (--users == 0) {
            Restore();
        }
    }

    SignalCleanup(const SignalCleanup &) = delete;
    SignalCleanup &operator=(const SignalCleanup &) = delete;

    // `name` is removed on a signal from now on; called with the signals held. Without a free
    // record (more writes at once than there are records), or for a name longer than a path
    // may be (its creation fails anyway), it is not.
    void Arm(const std::string &name) {
        if (slot_ >= 0 && name.size() < sizeof pendingNames[slot_].path) {
            std::memcpy(pendingNames[slot_].path, name.c_str(), name.size() + 1);
            pendingNames[slot_].armed.store(true);
        }
    }

    // Called with the signals held, once the name is gone or is the target's.
    void Disarm() {
        if (slot_ >= 0) {
            pendingNames[slot_].armed.store(false);
        }
    }

  private:
    static void Install() {
        for (std::size_t i = 0; i < kCleanupSignals.size(); ++i) {
            installed[i] = false;

            struct sigaction current {};

            if (::sigaction(kCleanupSignals[i], nullptr, &current) != 0 ||
                (current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) {
                continue;
            }

            struct sigaction action {};

            action.sa_handler = RemovePendingNamesThenEnd;
            action.sa_mask = CleanupSignalSet(); // one handler at a time
            action.sa_flags = SA_RESTART;
            installed[i] = ::sigaction(kCleanupSignals[i], &action, nullptr) == 0;
        }
    }

    // Back to the default action where the handler is still ours: one set meanwhile stays.
    static void Restore() {
        for (std::size_t i = 0; i < kCleanupSignals.size(); ++i) {
            struct sigaction current {};

            if (installed[i] && ::sigaction(kCleanupSignals[i], nullptr, &current) == 0 &&
                current.sa_handler == RemovePendingNamesThenEnd) {
                struct sigaction action {};

                action.sa_handler = SIG_DFL;
                ::sigaction(kCleanupSignals[i], &action, nullptr);
            }
        }
    }

    int slot_ = -1;

    static inline std::mutex mutex;
    static inline int users = 0;
    static inline std::array<bool, kCleanupSignals.size()> installed{};
};

// The cleanup signals held back on this thread for a scope: a name is made or removed and its
// record changed as one step, so that no signal falls between the two.
class HeldSignals {
  public:
    HeldSignals() {
        const sigset_t set = CleanupSignalSet();
        ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }

    ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

    HeldSignals(const HeldSignals &) = delete;
    HeldSignals &operator=(const HeldSignals &) = delete;

  private:
    sigset_t previous_;
};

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

// Why an existing regular file may not be replaced; 0 when it may. A file with no write bit at
// all was made read-only by its owner: refused even for root, who could replace it. Any other
// is refused when this process may not write it (its effective user and groups).
int WriteRefusal(const std::filesystem::path &target, const struct stat &status) {
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return EACCES;
    }
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// The folder a file name is in: "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path &target) {
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// Writes what `encode` hands its sink to `fd`, named `path` in messages, and closes it.
void WriteAndClose(int fd, const std::string &path,
                   const std::function<void(const ByteSink &)> &encode) {
    try {
        WriteToDescriptor(fd, QuotedName(path), encode);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) {
        FailToWrite(path, errno);
    }
}

// The new content of a regular file, from its temporary file to the target's name. Whatever
// ends it before Publish has returned (an exception, a signal) leaves the target as it was and
// no temporary name behind.
class Replacement {
  public:
    // `path` is what messages name, `target` the file replaced (its links followed).
    Replacement(std::string path, std::filesystem::path target)
        : path_(std::move(path)), target_(std::move(target)) {}

    ~Replacement() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        RemoveName();
    }

    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    // Makes the temporary file, with the rights of the file it replaces (`existing`, its status
    // when it exists), and returns its descriptor.
    int Open(const struct stat *existing, TemporaryFile kind) {
        if (kind == TemporaryFile::UnnamedWherePossible) {
            OpenUnnamed();
        }
        if (fd_ < 0) {
            cleanup_.emplace();
            MakeHiddenName([this](const std::string &name) {
                fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                return fd_ >= 0;
            });
        }
        if (existing != nullptr) {
            KeepRights(*existing);
        }
        return fd_;
    }

    // The file, once written, takes the target's name.
    void Publish(bool targetExisted) {
        const bool linkedAsTarget = unnamed_ && LinkUnnamed(targetExisted);
        if (::close(std::exchange(fd_, -1)) != 0) {
            const int error = errno;
            if (linkedAsTarget) {
                ::unlink(target_.c_str()); // the name was new: no file had it before
            }
            FailToWrite(path_, error);
        }
        if (linkedAsTarget) {
            return;
        }
        const HeldSignals held;
        if (::rename(name_.c_str(), target_.c_str()) != 0) {
            FailToWrite(path_, errno);
        }
        name_.clear();
        cleanup_->Disarm();
    }

  private:
    // O_TMPFILE gives the file no name until linkat gives it one through /proc. Only where the
    // file system cannot (EOPNOTSUPP, or EISDIR from a kernel without O_TMPFILE), or /proc is
    // not there, does a hidden name take its place.
    void OpenUnnamed() {
        fd_ = ::open(FolderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                FailToWrite(path_, errno);
            }
            return;
        }
        std::snprintf(procName_, sizeof procName_, "/proc/self/fd/%d", fd_);
        if (::access(procName_, F_OK) != 0) {
            ::close(std::exchange(fd_, -1));
            return;
        }
        unnamed_ = true;
    }

    // A new target takes the file's name at once (returns true); an existing one (linkat
    // cannot replace a name) is replaced by a rename from a hidden name.
    bool LinkUnnamed(bool targetExisted) {
        const auto link = [this](const char *name) {
            return ::linkat(AT_FDCWD, procName_, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0;
        };
        if (!targetExisted) {
            if (link(target_.c_str())) {
                return true;
            }
            if (errno != EEXIST) {
                FailToWrite(path_, errno);
            }
        }
        cleanup_.emplace();
        MakeHiddenName([&link](const std::string &name) { return link(name.c_str()); });
        return false;
    }

    // Tries hidden names until `make` creates one (false with errno EEXIST: taken, try another);
    // the name made is removed on a signal from then on.
    template <class Make> void MakeHiddenName(const Make &make) {
        const long limit = ::pathconf(FolderOf(target_).c_str(), _PC_NAME_MAX);
        const std::size_t nameMax = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
        const std::string file = target_.filename().string();
        // ".a.png.k3Zq9x"; built up piece by piece: GCC 12 warns wrongly (-Wrestrict) about an
        // inlined sum.
        std::string start = ".";
        if (file.size() + 2 + kRandomLetters <= nameMax) {
            start += file;
            start += '.';
        } else {
            start = kShortPrefix;
        }
        const std::string prefix = (target_.parent_path() / start).string();
        static constexpr char kLetters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
        if (!random_) {
            random_.emplace(std::random_device{}());
        }
        for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
            std::string name = prefix;
            for (std::size_t i = 0; i < kRandomLetters; ++i) {
                name += kLetters[letter(*random_)];
            }
            const HeldSignals held;
            if (make(name)) {
                name_ = std::move(name);
                cleanup_->Arm(name_);
                return;
            }
            if (errno != EEXIST) {
                FailToWrite(path_, errno);
            }
        }
        FailToWrite(path_, EEXIST);
    }

    // The replaced file's permissions, and its owner and group where this process may set them
    // (the owner first: a change of owner clears the set-user-ID bit).
    void KeepRights(const struct stat &existing) {
        if (::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
            [[maybe_unused]] const int ignored =
                ::fchown(fd_, static_cast<uid_t>(-1), existing.st_gid);
        }
        if (::fchmod(fd_, existing.st_mode & 07777) != 0) {
            FailToWrite(path_, errno);
        }
    }

    void RemoveName() {
        if (!name_.empty()) {
            const HeldSignals held;
            ::unlink(name_.c_str());
            name_.clear();
            cleanup_->Disarm();
        }
    }

    std::string path_;
    std::filesystem::path target_;
    std::optional<std::mt19937> random_; // seeded by the first hidden name: a file written
                                         // without one needs none
    int fd_ = -1;
    bool unnamed_ = false;
    char procName_[32] = {};
    std::string name_; // the hidden name the file has, until it is the target's
    std::optional<SignalCleanup> cleanup_;
};

} // namespace

void WriteToDescriptor(int fd, const std::string &name,
                       const std::function<void(const ByteSink &)> &encode) {
    const auto write = [fd, &name](const std::uint8_t *data, std::size_t size) {
        if (!WriteAll(fd, data, size)) {
            throw PictureFileError("cannot write " + name + ": " + std::strerror(errno));
        }
    };
    // The encoders' small pieces (a PNG's chunk headers, a GIF's blocks of 255 bytes) gathered
    // into writes of up to kWriteBytes; a piece as large goes to the file as it is.
    std::vector<std::uint8_t> pending;
    encode([&](std::span<const std::uint8_t> bytes) {
        if (pending.size() + bytes.size() > kWriteBytes) {
            write(pending.data(), pending.size());
            pending.clear();
        }
        if (bytes.size() >= kWriteBytes) {
            write(bytes.data(), bytes.size());
            return;
        }
        if (pending.capacity() == 0) {
            pending.reserve(kWriteBytes);
        }
        pending.insert(pending.end(), bytes.begin(), bytes.end());
    });
    write(pending.data(), pending.size());
}

void WriteFileAtomically(const std::string &path,
                         const std::function<void(const ByteSink &)> &encode,
                         TemporaryFile temporary) {
    std::filesystem::path target(path);
    if (!FollowLinks(target)) {
        FailToWrite(path, errno);
    }

    struct stat status {};

    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            FailToWrite(path, errno);
        }
        WriteAndClose(fd, path, encode);
        return;
    }
    if (exists) {
        if (const int refusal = WriteRefusal(target, status)) {
            FailToWrite(path, refusal);
        }
    }
    Replacement replacement(path, target);
    WriteToDescriptor(replacement.Open(exists ? &status : nullptr, temporary), QuotedName(path),
                      encode);
    replacement.Publish(exists);
}

void WriteOutput(const std::string &path, const std::function<void(const ByteSink &)> &encode) {
    if (path == kStandardOutput) {
        WriteToDescriptor(STDOUT_FILENO, "standard output", encode);
    } else {
        WriteFileAtomically(path, encode);
    }
}
