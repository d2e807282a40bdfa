/*
 * Keeps a fixed table of temporary file names so that a signal can unlink them before it ends the
 * program, and names and tidies those temporaries. RememberTemporary claims a slot with an atomic
 * state, ForgetTemporary frees it, and the handler installed on first use unlinks only slots that
 * are fully filled. TemporaryNameFor puts the process id into each name, and
 * RemoveStaleTemporaries uses it to unlink leftovers whose maker no longer runs.
 */
#include "io/TemporaryNames.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <random>

namespace zb::detail {

namespace {

constexpr std::size_t SlotCount = 32;

// The handler reads only slots in state 2, so one that is half written (state 1) is skipped.
struct Slot {
    // 0 free, 1 being filled or emptied, 2 holds a name.
    std::atomic<int> State{0};
    int Folder = -1;
    char Name[NAME_MAX + 1] = {};
};

// A static array, so the handler touches no heap memory.
std::array<Slot, SlotCount> slots;

// Every signal whose default action ends the program and that may be caught.
constexpr std::array EndingSignals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                      SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                      SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                      SIGPROF, SIGIO,   SIGPWR,    SIGSYS};

// unlinkat relative to the kept folder descriptor still finds the file after the working directory
// changes.
void RemoveAndEnd(int signal) {
    // Only async-signal-safe calls here.
    const int saved = errno;
    for (Slot& slot : slots)
        if (slot.State.load() == 2)
            unlinkat(slot.Folder, slot.Name, 0);
    errno = saved;
    // The handler was reset on entry; raised again, the signal ends the program as usual.
    raise(signal);
}

void InstallHandlers() {
    for (const int signal : EndingSignals) {
        struct sigaction former {};
        // Only signals still at their default action are taken over.
        if (sigaction(signal, nullptr, &former) != 0 || former.sa_handler != SIG_DFL ||
            (former.sa_flags & SA_SIGINFO) != 0)
            continue;  // ignored, or the program's own handler: left alone
        struct sigaction action {};
        action.sa_handler = RemoveAndEnd;
        // All signals are blocked while the handler unlinks; SA_RESETHAND puts the default action
        // back before the raise below.
        sigfillset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(signal, &action, nullptr);
    }
}

constexpr std::string_view Marker = ".tmp-";

}  // namespace

int RememberTemporary(int folder, const std::string& name) {
    static std::once_flag installed;
    // call_once installs the handlers once, even when several threads register at the same time.
    std::call_once(installed, InstallHandlers);
    if (name.size() > NAME_MAX)
        return -1;
    for (std::size_t index = 0; index < slots.size(); ++index) {
        int expected = 0;
        // The exchange from 0 to 1 lets only one thread claim a slot.
        if (!slots[index].State.compare_exchange_strong(expected, 1))
            continue;
        slots[index].Folder = folder;
        std::memcpy(slots[index].Name, name.c_str(), name.size() + 1);
        // State 2 is stored only after the name is copied whole, so the handler never reads a
        // partial name.
        slots[index].State.store(2);
        return static_cast<int>(index);
    }
    return -1;
}

// -1 and other tickets out of range are ignored.
void ForgetTemporary(int ticket) noexcept {
    if (ticket >= 0 && static_cast<std::size_t>(ticket) < slots.size())
        slots[static_cast<std::size_t>(ticket)].State.store(0);
}

std::string TemporaryNameFor(const std::string& name) {
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string tail = std::string(Marker) + std::to_string(getpid()) + "-";
    for (int letter = 0; letter < 8; ++letter)
        tail += Letters[random() % (sizeof Letters - 1)];
    // "." in front; a long but valid name is shortened rather than refused.
    const std::size_t room = NAME_MAX - 1 - tail.size();
    return "." + name.substr(0, std::min(name.size(), room)) + tail;
}

void RemoveStaleTemporaries(const std::string& folder, const std::string& name) noexcept {
    try {
        // The prefix comes from a real name, so it is shortened just as the names made are; rfind
        // finds the marker even when NAME itself holds ".tmp-".
        const std::string example = TemporaryNameFor(name);
        // ".NAME.tmp-": the part every temporary of this name shares.
        const std::string prefix = example.substr(0, example.rfind(Marker) + Marker.size());
        DIR* const dir = opendir(folder.c_str());
        if (dir == nullptr)
            return;
        while (const dirent* entry = readdir(dir)) {
            const std::string_view entryName = entry->d_name;
            if (!entryName.starts_with(prefix))
                continue;
            const std::string_view rest = entryName.substr(prefix.size());
            const std::size_t dash = rest.find('-');
            // Between 1 and 9 digits before the dash, all of them decimal, so stol never
            // overflows.
            if (dash == 0 || dash == std::string_view::npos || dash > 9 ||
                !std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(dash),
                             [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
            // Only ESRCH proves the process is gone; EPERM means it runs under another user.
            if (pid <= 0 || kill(pid, 0) == 0 || errno != ESRCH)
                continue;  // its run may still be writing it
            const std::string path = folder + "/" + std::string(entryName);
            struct stat info {};
            // lstat does not follow a link, so only a regular file of this effective user is
            // removed.
            if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                info.st_uid == geteuid())
                unlink(path.c_str());
        }
        closedir(dir);
    } catch (...) {
        // Tidying only: a run never fails for it.
    }
}

}  // namespace zb::detail
