// The atomic write of a file: the rights of the file it replaces, hard links, long names, and
// nothing left behind when the final rename fails or a signal ends the process. Every case runs
// with the unnamed temporary file and with the hidden name a file system without one gets.

#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "atomic_output.h"
#include "scratch_folder.h"

namespace {

constexpr TemporaryFile kKinds[] = {TemporaryFile::UnnamedWherePossible, TemporaryFile::Named};

const char *KindName(TemporaryFile kind) {
    return kind == TemporaryFile::Named ? "named temporary file" : "unnamed temporary file";
}

std::string ReadFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void MakeFile(const std::filesystem::path &path, const std::string &content) {
    std::ofstream(path, std::ios::binary) << content;
}

// An encoder that hands its sink `content` in two pieces.
std::function<void(const ByteSink &)> Writes(const std::string &content) {
    return [content](const ByteSink &sink) {
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(content.data());
        const std::size_t half = content.size() / 2;
        sink({bytes, half});
        sink({bytes + half, content.size() - half});
    };
}

struct stat StatusOf(const std::filesystem::path &path) {
    struct stat status {};

    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

// The message WriteFileAtomically throws, or "" when it returns.
std::string ErrorOf(const std::function<void()> &write) {
    try {
        write();
    } catch (const PictureFileError &error) {
        return error.what();
    }
    return "";
}

// Runs `child` in a forked process as the user and group "nobody" and returns its exit status.
// The process is a copy of this one, so only plain calls that report by exit code belong in it.
int AsNobody(const std::function<int()> &child) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(99);
        }
        ::_exit(child());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct RightsRow {
    const char *why;
    mode_t mode;       // the existing file's permissions
    const char *error; // the reason given; nullptr: replaced, the permissions kept
};

const RightsRow kRightsRows[] = {
    {"private file",                         0600,  nullptr            },
    {"executable file",                      0755,  nullptr            },
    {"group-writable file",                  0664,  nullptr            },
    {"write-only file",                      0200,  nullptr            },
    {"set-group-ID kept with the group",     02640, nullptr            },
    {"read-only for all: refused, root too", 0444,  "Permission denied"},
    {"no rights at all: refused",            0000,  "Permission denied"},
    {"read and run only: refused",           0555,  "Permission denied"},
};

// Pieces far smaller than a write, as large as one and larger, in any order: the file holds
// every byte once, in the order handed over. Each piece's bytes are its own (its number), so a
// piece lost, doubled or moved shows.
TEST(WriteFileAtomically, SmallAndLargePiecesArriveWholeAndInOrder) {
    const std::size_t kWrite = std::size_t{1} << 16;
    const std::vector<std::size_t> sizes = {8,          13,     kWrite - 21, 1,  kWrite,    5,
                                            kWrite + 7, kWrite, 3,           40, 2 * kWrite};
    std::string expected;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        expected.append(sizes[k], static_cast<char>('a' + k));
    }
    const ScratchFolder folder;
    const std::filesystem::path path = folder.Path() / "pieces.bin";
    WriteFileAtomically(path.string(), [&sizes, &expected](const ByteSink &sink) {
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(expected.data());
        for (const std::size_t size : sizes) {
            sink({bytes, size});
            bytes += size;
        }
    });
    EXPECT_TRUE(ReadFile(path) == expected);
}

TEST(WriteFileAtomically, AReplacedFileKeepsItsRightsAndAReadOnlyOneIsRefused) {
    const bool root = ::geteuid() == 0;
    for (const TemporaryFile kind : kKinds) {
        for (const RightsRow &row : kRightsRows) {
            SCOPED_TRACE(std::string(KindName(kind)) + ": " + row.why);
            ScratchFolder folder;
            const std::filesystem::path target = folder / "a.png";
            MakeFile(target, "old");
            // Another owner and group, as root can give them; otherwise the test's own.
            const uid_t owner = root ? 4321 : ::geteuid();
            const gid_t group = root ? 5432 : ::getegid();
            ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
            ASSERT_EQ(::chmod(target.c_str(), row.mode), 0);

            const std::string error =
                ErrorOf([&] { WriteFileAtomically(target, Writes("new picture"), kind); });

            const struct stat status = StatusOf(target);
            EXPECT_EQ(status.st_mode & 07777, row.mode);
            EXPECT_EQ(status.st_uid, owner);
            EXPECT_EQ(status.st_gid, group);
            if (row.error == nullptr) {
                EXPECT_EQ(error, "");
                EXPECT_EQ(ReadFile(target), "new picture");
            } else {
                EXPECT_EQ(error, "cannot write \"" + target.string() + "\": " + row.error);
                EXPECT_EQ(ReadFile(target), "old");
            }
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.png"});
        }
    }
}

// Beyond root: a user refused a file another user may write alone, as ">" refuses it, and a
// user who may write another's file in a sticky folder (as /tmp is) but not replace it there:
// the rename fails once the new file is written, and that file is removed.
TEST(WriteFileAtomically, AUserIsRefusedWhatThatUserMayNotWriteOrReplace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "becoming another user needs root";
    }

    struct Row {
        const char *why;
        mode_t folderMode;
        mode_t fileMode;
        const char *error;
    };

    const Row rows[] = {
        {"another's file, only the owner may write", 0777,  0644, "Permission denied"      },
        {"another's file in a sticky folder",        01777, 0666, "Operation not permitted"},
    };
    for (const TemporaryFile kind : kKinds) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(KindName(kind)) + ": " + row.why);
            ScratchFolder folder;
            ASSERT_EQ(::chmod(folder.Path().c_str(), row.folderMode), 0);
            const std::filesystem::path target = folder / "a.png";
            MakeFile(target, "old");
            ASSERT_EQ(::chmod(target.c_str(), row.fileMode), 0);
            const std::string expected = "cannot write \"" + target.string() + "\": " + row.error;
            EXPECT_EQ(AsNobody([&] {
                          return ErrorOf([&] {
                                     WriteFileAtomically(target, Writes("new"), kind);
                                 }) == expected
                                     ? 0
                                     : 1;
                      }),
                      0)
                << "not refused with: " << expected;
            EXPECT_EQ(ReadFile(target), "old");
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.png"}) << "a temporary left";
        }
    }
}

TEST(WriteFileAtomically, AHardLinkedNameGetsANewFileAndTheOtherNameKeepsTheOld) {
    for (const TemporaryFile kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        ScratchFolder folder;
        MakeFile(folder / "a.png", "old");
        std::filesystem::create_hard_link(folder / "a.png", folder / "b.png");
        WriteFileAtomically(folder / "a.png", Writes("new"), kind);
        EXPECT_EQ(ReadFile(folder / "a.png"), "new");
        EXPECT_EQ(ReadFile(folder / "b.png"), "old");
        EXPECT_EQ(std::filesystem::hard_link_count(folder / "a.png"), 1u);
        EXPECT_EQ(std::filesystem::hard_link_count(folder / "b.png"), 1u);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.png", "b.png"}));
    }
}

// The file system's longest name, and names a hidden temporary name would not fit beside.
TEST(WriteFileAtomically, ANameUpToTheSystemsLimitIsWritten) {
    ScratchFolder folder;
    const long limit = ::pathconf(folder.Path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 12);
    const auto longest = static_cast<std::size_t>(limit);
    for (const TemporaryFile kind : kKinds) {
        for (const std::size_t length : {longest - 8, longest - 7, longest}) {
            for (const bool existing : {false, true}) {
                SCOPED_TRACE(std::string(KindName(kind)) + ", " + std::to_string(length) +
                             " bytes" + (existing ? ", replaced" : ", new"));
                const std::string name = std::string(length - 4, 'n') + ".png";
                if (existing) {
                    MakeFile(folder / name, "old");
                }
                EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(folder / name, Writes("new"), kind); }),
                          "");
                EXPECT_EQ(ReadFile(folder / name), "new");
                EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
                std::filesystem::remove(folder / name);
            }
        }
    }
}

// The target becomes a folder while the picture is written (as another program might make it
// one): the rename onto it fails, the folder is left as it is and the new file is removed.
TEST(WriteFileAtomically, AFailedRenameRemovesTheNewFile) {
    for (const TemporaryFile kind : kKinds) {
        for (const bool existed : {true, false}) {
            SCOPED_TRACE(std::string(KindName(kind)) + (existed ? ", replacing" : ", new"));
            ScratchFolder folder;
            const std::filesystem::path target = folder / "a.png";
            if (existed) {
                MakeFile(target, "old");
            }
            const std::string error = ErrorOf([&] {
                WriteFileAtomically(
                    target,
                    [&](const ByteSink &sink) {
                        Writes("new")(sink);
                        std::filesystem::remove(target);
                        std::filesystem::create_directory(target);
                        MakeFile(target / "kept", "kept");
                    },
                    kind);
            });
            EXPECT_EQ(error, "cannot write \"" + target.string() + "\": Is a directory");
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.png"}) << "a temporary left";
            EXPECT_EQ(ReadFile(target / "kept"), "kept");
        }
    }
}

// A forked writer stops in the middle of its file (a hidden name, when it has one, on disk)
// until the signal comes; it must end by that signal, as its default action would end it, and
// leave the old file and nothing else.
TEST(WriteFileAtomically, ASignalThatEndsTheProcessLeavesNoTemporaryFile) {
    for (const TemporaryFile kind : kKinds) {
        for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXFSZ}) {
            SCOPED_TRACE(std::string(KindName(kind)) + ": " + ::strsignal(signal));
            ScratchFolder folder;
            const std::filesystem::path target = folder / "a.png";
            MakeFile(target, "old");
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t pid = ::fork();
            if (pid == 0) {
                const rlimit noCore{0, 0};
                ::setrlimit(RLIMIT_CORE, &noCore);
                ::signal(signal, SIG_DFL); // whatever the test runner was given
                sigset_t none;
                ::sigemptyset(&none);
                ::sigprocmask(SIG_SETMASK, &none, nullptr);
                try {
                    WriteFileAtomically(
                        target,
                        [&](const ByteSink &sink) {
                            Writes("half a picture")(sink);
                            [[maybe_unused]] const ssize_t sent = ::write(ready[1], "r", 1);
                            for (;;) {
                                ::pause();
                            }
                        },
                        kind);
                } catch (...) {
                }
                ::_exit(0);
            }
            ::close(ready[1]);
            char byte = 0;
            ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer did not start";
            ::close(ready[0]);
            if (kind == TemporaryFile::Named) {
                EXPECT_EQ(folder.Names().size(), 2u) << "the hidden name should be there now";
            }
            ::kill(pid, signal);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_EQ(ReadFile(target), "old");
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.png"}) << "a temporary left";
        }
    }
}

extern "C" void IgnoreTheSignal(int) {}

// A program's own choice for a signal stays while a file is written, one made while it is
// written stays after it, and the other actions are as they were once it is written.
TEST(WriteFileAtomically, SignalActionsAreAsTheyWereAfterTheWrite) {
    ScratchFolder folder;
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const auto actionOf = [](int signal) {
        struct sigaction action {};

        ::sigaction(signal, nullptr, &action);
        return action.sa_handler;
    };
    const auto interruptBefore = actionOf(SIGINT);
    WriteFileAtomically(
        folder / "a.png",
        [&](const ByteSink &sink) {
            Writes("new")(sink);
            EXPECT_EQ(actionOf(SIGPIPE), SIG_IGN) << "an ignored signal stays ignored";
            std::signal(SIGHUP, IgnoreTheSignal);
        },
        TemporaryFile::Named);
    EXPECT_EQ(actionOf(SIGPIPE), SIG_IGN);
    EXPECT_EQ(actionOf(SIGINT), interruptBefore);
    EXPECT_EQ(actionOf(SIGHUP), &IgnoreTheSignal) << "set during the write";
    std::signal(SIGPIPE, previous);
    std::signal(SIGHUP, SIG_DFL);
}

} // namespace
