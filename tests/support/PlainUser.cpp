/*
 * Does a piece of a test's work without root's powers, by forking when the tests run as root: the
 * child becomes `nobody`, runs the body and sends its string back through a pipe, which the parent
 * reads to the end before it reaps the child.
 */
#include "support/PlainUser.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>

namespace {
const passwd* Nobody() {
    return getpwnam("nobody");
}

bool BecomeNobody() {
    const passwd* user = Nobody();
    // The order matters: after setuid the process has lost the right to change its groups, so
    // those go first.
    return user && setgroups(0, nullptr) == 0 && setgid(user->pw_gid) == 0 && setuid(user->pw_uid) == 0;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    return text;
}
}  // namespace

std::string PlainUser::Unavailable() {
    if (geteuid() != 0) return {};
    if (!Nobody()) return "running as root and there is no user 'nobody' to drop to";
    return {};
}

void PlainUser::Own(const std::filesystem::path& path) {
    const passwd* user = Nobody();
    if (geteuid() != 0 || !user) return;
    std::error_code error;
    // lchown changes a symbolic link itself, not the file it points to.
    if (lchown(path.c_str(), user->pw_uid, user->pw_gid) != 0) return;
    if (!std::filesystem::is_directory(path, error)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error))
        [[maybe_unused]] const int ignored = lchown(entry.path().c_str(), user->pw_uid, user->pw_gid);
}

std::string PlainUser::Run(const std::function<std::string()>& body) {
    if (geteuid() != 0) return body();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const std::string answer = BecomeNobody() ? body() : "no user";
        [[maybe_unused]] const ssize_t written = write(pipeEnds[1], answer.data(), answer.size());
        _exit(0);  // no destructors of the parent's objects in the child
    }
    // ReadAll ends only when every write end is closed, so the parent must drop its own copy
    // first.
    close(pipeEnds[1]);
    const std::string answer = child > 0 ? ReadAll(pipeEnds[0]) : "no fork";
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    // Had the fork failed, status is still 0, which reads as a clean exit, so "no fork" gets
    // through.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "crashed";
}
