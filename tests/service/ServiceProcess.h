#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace velmora::service::testing {

// The velmora-service program run as a process of its own, as a person runs it: its standard
// output and standard error each go to a file, so that a test can read everything it printed.
class ServiceProcess {
public:
    // Starts the program with `arguments`. With `unprivileged`, a test running as root runs the
    // program as the user nobody, so that file permissions apply to it as to anyone else.
    ServiceProcess(const std::vector<std::string>& arguments, std::string consoleFile,
                   std::string errorFile, bool unprivileged = false);
    // Kills the program when it still runs.
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // Waits until the program has printed the address of its scripts; that port, or 0 when the
    // program ended first or did not print it in time.
    int WaitForScriptPort(std::chrono::seconds timeout);
    // Stops the program as Ctrl+C would and waits for it: its exit code (-1 when it did not end
    // by itself in time and was killed, or ended by a signal).
    int Stop(std::chrono::seconds timeout = std::chrono::seconds(20));
    // Kills the program at once (SIGKILL), as a crash would, and reaps it.
    void Kill();
    // Waits for the program to end by itself: its exit code (-1 as for Stop).
    int Wait(std::chrono::seconds timeout);

    std::string console() const;  // what it printed on its standard output so far
    std::string errors() const;   // and on its standard error

private:
    pid_t pid_ = -1;
    std::string consoleFile_;
    std::string errorFile_;
};

// Whether the tests run as root (file permissions do not stop root).
bool RunningAsRoot();

// A file's whole content; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace velmora::service::testing
