// The file requester through "zenity", started without a shell so no file or folder name can
// change what runs.
#include "platform/FileRequester.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/System.h"

// Runs zenity as a child process and reads the chosen path from its standard output. requestFile
// builds the arguments, using zenityFilter for the file filter, starts the child, reads until its
// output ends and then collects its exit status. The call blocks until the dialog closes. Early
// returns hand back an untouched FileRequest; once the dialog has run, the result is Chosen or
// Cancelled.
extern char** environ;

namespace plat {

namespace {
// "Level files (*.lvl) :lvl" -> "Level files (*.lvl) | *.lvl"; a filter without the ":ext"
// part shows every file.
std::string zenityFilter(const std::string& f) {
    const auto colon = f.rfind(':');
    if (colon == std::string::npos || colon + 1 >= f.size()) return {};
    std::string name = f.substr(0, colon);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    std::string patterns;
    std::string ext;
    // Runs one step past the end so that the last extension is added too. Example: "Pictures
    // :png;jpg" gives "Pictures | *.png *.jpg".
    for (std::size_t i = colon + 1; i <= f.size(); ++i) {
        if (i == f.size() || f[i] == ';' || f[i] == ',') {
            if (!ext.empty()) patterns += (patterns.empty() ? "*." : " *.") + ext;
            ext.clear();
        } else if (f[i] != ' ') {
            ext += f[i];
        }
    }
    if (patterns.empty()) return {};
    return (name.empty() ? patterns : name) + " | " + patterns;
}
}  // namespace

FileRequest requestFile(const UString& title, const UString& filter, const UString& folder, bool save) {
    FileRequest out;
    if (!envVar("QM_NO_DIALOGS").empty()) return out;  // tests and scripted runs never block here
    std::vector<std::string> args = {"zenity", "--file-selection", "--title=" + toUtf8(title)};
    std::string start = toUtf8(folder);
    // The trailing slash makes the dialog open inside the folder instead of preselecting it as a
    // name.
    if (!start.empty() && start.back() != '/') start += '/';
    if (!start.empty()) args.push_back("--filename=" + start);
    if (const std::string zf = zenityFilter(toUtf8(filter)); !zf.empty()) args.push_back("--file-filter=" + zf);
    if (save) {
        args.push_back("--save");
        args.push_back("--confirm-overwrite");
    }
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must stay unchanged until the child
    // has been started.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFd[2];
    if (pipe(pipeFd) != 0) return out;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipeFd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, pipeFd[0]);
    posix_spawn_file_actions_addclose(&fa, pipeFd[1]);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "zenity", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent must drop its own write end, or the read loop would never see the end of the
    // output.
    close(pipeFd[1]);
    if (rc != 0) {
        close(pipeFd[0]);
        return out;  // not installed
    }
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(pipeFd[0], buf, sizeof buf);
        if (n > 0) {
            // Past the limit, output is still read but dropped, so the child cannot block on a
            // full pipe.
            if (text.size() < 65536) text.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeFd[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // 127: the program was found but could not run (a broken install): no requester.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return out;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Only a single line counts as a path; output with an inner line break ends as Cancelled.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty() && text.find('\n') == std::string::npos) {
        out.result = FileRequest::Result::Chosen;
        out.path = fromUtf8(text);
    } else {
        out.result = FileRequest::Result::Cancelled;
    }
    return out;
}

}  // namespace plat
