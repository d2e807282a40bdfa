/*
 * Runs the zbcombine executable as a child process and collects its exit status and output for the
 * command-line tests. RunTool sends standard output and standard error to unnamed temporary files.
 * RunToolOnTerminal puts standard error on a pseudo-terminal and drains it while the child runs.
 * Both start the child through Exec, which points standard input at /dev/null and changes into the
 * test's folder, and both wait through Wait. FixtureFolder and the small file and text helpers
 * build the inputs and read back the results.
 */
#include "RunTool.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zb::test {

namespace fs = std::filesystem;

namespace {

// Output goes to unlinked temporary files, so a chatty child never blocks on a full pipe.
class CaptureFile {
  public:
    // The temporary file has no name and is removed when it is closed, so a capture leaves nothing
    // behind.
    CaptureFile() : file_(std::tmpfile()) {
        if (!file_)
            throw std::runtime_error("tmpfile failed");
    }
    ~CaptureFile() { std::fclose(file_); }
    int Fd() const { return fileno(file_); }
    // pread reads from offset 0 without using the file position, which the child has moved to the
    // end by writing through the shared descriptor.
    std::string Text() const {
        std::string text;
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t got = pread(Fd(), buffer, sizeof buffer, at);
            if (got <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(got));
            at += got;
        }
        return text;
    }

  private:
    std::FILE* file_;
};

// In the child: never returns.
[[noreturn]] void Exec(const std::vector<std::string>& args, const fs::path& folder, int out,
                       int err) {
    // Runs in the forked child. Setup failures exit with 126 and a failed execv with 127, so the
    // parent sees a status it can tell apart.
    const int in = open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
        dup2(err, STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0) {
        _exit(126);
    }
    std::vector<char*> argv;
    // execv takes non-const char pointers; the strings stay alive because nothing returns from
    // here.
    argv.push_back(const_cast<char*>(ZBCOMBINE_EXE));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(ZBCOMBINE_EXE, argv.data());
    _exit(127);
}

int Wait(pid_t child) {
    int status = 0;
    // A signal can interrupt waitpid; only other errors throw.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed");
    }
    // A child ended by a signal reports -1, as ToolResult documents.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& args, const fs::path& folder) {
    const CaptureFile out;
    const CaptureFile err;
    // Flushing before fork keeps buffered test output from being written twice, once by the parent
    // and once by the child.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0)
        Exec(args, folder, out.Fd(), err.Fd());
    ToolResult result;
    result.Status = Wait(child);
    // Read only after the child has exited, so the captures are complete.
    result.Out = out.Text();
    result.Err = err.Text();
    return result;
}

ToolResult RunToolOnTerminal(const std::vector<std::string>& args, const fs::path& folder) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0)
        throw std::runtime_error("cannot open the pseudo-terminal");
    const CaptureFile out;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        close(master);
        Exec(args, folder, out.Fd(), slave);
    }
    // The parent closes its copy of the terminal side, so reading the master ends once the child's
    // copies close and read returns zero or fails.
    close(slave);
    // The terminal's buffer is small: read while the child runs, until its side is closed.
    ToolResult result;
    char buffer[4096];
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, -1) < 0 && errno == EINTR)
            continue;
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        result.Err.append(buffer, static_cast<std::size_t>(got));
    }
    close(master);
    // Waiting only after the loop avoids a deadlock: a child writing more than the terminal
    // buffers would block forever if the parent waited first.
    result.Status = Wait(child);
    result.Out = out.Text();
    return result;
}

// folder_ is declared before path_ and so is built first, which Root() needs. Only regular files
// are copied, not subfolders.
FixtureFolder::FixtureFolder() : path_(folder_.Root()) {
    for (const fs::directory_entry& entry : fs::directory_iterator(ZB_CLI_FIXTURES)) {
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), path_ / entry.path().filename());
    }
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // A failed write surfaces only at the flush, which throws.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// One trailing newline is ignored, so "a\nb\n" gives "b"; text with no newline is returned whole.
std::string LastLine(const std::string& text) {
    std::string_view rest = text;
    if (rest.ends_with('\n'))
        rest.remove_suffix(1);
    const auto newline = rest.rfind('\n');
    return std::string(newline == rest.npos ? rest : rest.substr(newline + 1));
}

std::string InFolder(std::string text, const fs::path& folder) {
    const std::string placeholder = "{dir}";
    for (auto at = text.find(placeholder); at != text.npos; at = text.find(placeholder, at)) {
        text.replace(at, placeholder.size(), folder.string());
        // Skipping past the inserted path keeps a folder name that contains "{dir}" from being
        // replaced again.
        at += folder.string().size();
    }
    return text;
}

}  // namespace zb::test
