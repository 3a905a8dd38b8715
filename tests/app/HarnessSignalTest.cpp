#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Runs the harness on a script of an hour's frames with `signal` already pending: it is held
// blocked across exec, so it arrives the moment the harness takes the signal, with no waiting
// on the clock. The harness must then end by itself, between frames, with the shell's status.
int statusAfterPending(int signal) {
    const pid_t child = fork();
    if (child == 0) {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, signal);
        sigprocmask(SIG_BLOCK, &held, nullptr);
        kill(getpid(), signal);
        const int devNull = ::open("/dev/null", 0);
        dup2(devNull, STDOUT_FILENO);
        execl(LINES_HARNESS, LINES_HARNESS, LINES_SIGNAL_SCRIPT, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return -1;  // ended by the signal itself, not by its own hand
    return WEXITSTATUS(status);
}

TEST(HarnessSignals, TermAndInterruptEndTheRunWithTheirShellStatus) {
    EXPECT_EQ(statusAfterPending(SIGTERM), 143);
    EXPECT_EQ(statusAfterPending(SIGINT), 130);
}

}  // namespace
