/*
 * Starts the service program as a child process with fork and execv, with its standard output and
 * standard error sent to two files, and lets a test wait for its script port, stop it with
 * SIGTERM, kill it, or wait for it to end. The child's pid in pid_ is the state all calls share.
 * Kill and Wait reap the child and set pid_ to -1, and Stop does so through Wait. After that, Stop
 * and Wait return -1, and Kill and the destructor do nothing. WaitForScriptPort only peeks at an
 * ended child, so Wait can still reap it and read its exit code.
 */
#include "ServiceProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace velmora::service::testing {
namespace {

// Used both as the group id and as the user id the child switches to when it drops root.
constexpr uid_t kNobody = 65534;

// Polls for the child's end until `timeout`; its exit code, or -1 (still running, or a signal).
int WaitForExit(pid_t pid, std::chrono::milliseconds timeout, bool& ended) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (true) {
        // With WNOHANG, waitpid returns 0 while the child runs, the pid once it has ended, and a
        // negative value on error, for example when the child was already reaped.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            ended = true;
            // A child ended by a signal also gives -1, the same as a timeout; only `ended` tells
            // these apart.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            // On a waitpid error `ended` is set true, so Wait does not kill a pid that is no
            // longer this process's child. On a timeout it stays false, and Wait kills the child.
            ended = done < 0;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

bool RunningAsRoot() {
    return geteuid() == 0;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

ServiceProcess::ServiceProcess(const std::vector<std::string>& arguments, std::string consoleFile,
                               std::string errorFile, bool unprivileged)
    : consoleFile_(std::move(consoleFile)), errorFile_(std::move(errorFile)) {
    // VELMORA_SERVICE_PROGRAM in the environment names another build of the program (a test
    // built with ThreadSanitizer talks to a service built without it).
    const char* program = std::getenv("VELMORA_SERVICE_PROGRAM");
    // An unset or empty VELMORA_SERVICE_PROGRAM falls back to the compiled-in program path.
    std::vector<std::string> argv = {
        program != nullptr && *program != '\0' ? program : VELMORA_SERVICE_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // These pointers point into argv's strings and are built before fork, so the child only passes
    // them to execv and allocates nothing between fork and exec.
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    const bool dropRoot = unprivileged && RunningAsRoot();

    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        // The child: only async-signal-safe calls until exec.
        const int out = open(consoleFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
            // Exit code 126 marks a failed set-up in the child, and 127 (below) an execv that
            // returned, so Wait can tell both from the program's own codes.
            _exit(126);
        }
        // Order matters: setgroups and setgid need root, so they must come before setuid gives
        // root up.
        if (dropRoot &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(126);
        }
        execv(pointers[0], pointers.data());
        _exit(127);
    }
}

ServiceProcess::~ServiceProcess() {
    if (pid_ > 0) {
        // SIGKILL, then a blocking waitpid, so that no zombie is left behind by a test that never
        // called Stop or Wait.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

int ServiceProcess::WaitForScriptPort(std::chrono::seconds timeout) {
    const std::regex scripts("scripts +https?://[^ ]*:([0-9]+)/");
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch match;
        const std::string printed = console();
        if (std::regex_search(printed, match, scripts)) {
            return std::stoi(match[1].str());
        }
        // Ended already? (Left to be reaped by Wait, which gives its exit code.)
        siginfo_t info{};
        // WNOWAIT reports an ended child without reaping it, so its exit status is left for Wait.
        if (pid_ <= 0 ||
            (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
             info.si_pid == pid_)) {
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

int ServiceProcess::Stop(std::chrono::seconds timeout) {
    if (pid_ <= 0) {
        return -1;
    }
    // SIGTERM asks the program to end by itself; Wait kills it if it has not ended within
    // `timeout`.
    kill(pid_, SIGTERM);
    return Wait(timeout);
}

void ServiceProcess::Kill() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

int ServiceProcess::Wait(std::chrono::seconds timeout) {
    if (pid_ <= 0) {
        return -1;
    }
    bool ended = false;
    const int code = WaitForExit(pid_, timeout, ended);
    if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // pid_ is cleared in every case, because the child has been reaped either way.
    pid_ = -1;
    return ended ? code : -1;
}

std::string ServiceProcess::console() const {
    return ReadWholeFile(consoleFile_);
}

std::string ServiceProcess::errors() const {
    return ReadWholeFile(errorFile_);
}

}  // namespace velmora::service::testing
