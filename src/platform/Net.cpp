// HTTPS over libcurl's multi interface, pumped from plat::pollSystem; worker-thread jobs; the
// browser started through posix_spawnp.
#include "platform/Net.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/System.h"
#include "platform/detail/Internal.h"
#include "platform/detail/NetLibraries.h"

// Handed to posix_spawnp so that the browser inherits this process's environment.
extern char** environ;

namespace plat::net {

namespace {

constexpr std::size_t kMaxUrl = 2048;

// Only once ensureCurl succeeded (every handle exists only then).
const detail::CurlApi& curl() { return *detail::curlApi(); }

bool startsNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Printable ASCII only, a scheme of the list, and a non-empty host.
bool urlWithScheme(const std::string& url, bool httpToo) {
    if (url.empty() || url.size() > kMaxUrl) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return false;
    std::size_t start = 0;
    if (startsNoCase(url, "https://"))
        start = 8;
    else if (httpToo && startsNoCase(url, "http://"))
        start = 7;
    else
        return false;
    const std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos) authority = authority.substr(at + 1);
    std::string host = authority;
    // A bracketed IPv6 address contains colons itself, so it is handled before the port is cut
    // off. "[]" puts the closing bracket at 1 and is refused as empty.
    if (!host.empty() && host[0] == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string::npos || close == 1) return false;
        return true;
    }
    const std::size_t colon = host.find(':');
    if (colon != std::string::npos) host = host.substr(0, colon);
    return !host.empty();
}

// libcurl holds raw pointers to this object and its errbuf, so it lives on the heap and must stay
// there until its easy handle is cleaned up.
struct Transfer {
    int id = 0;
    CURL* easy = nullptr;
    Done done;
    Limits limits;
    std::string body;
    // -1 means the data is collected in `body` instead of a file.
    int fd = -1;
    std::string path;  // download target, "" for a get
    std::uint64_t bytes = 0;
    // This flag and the next record why onData stopped; libcurl itself reports both cases as the
    // same write error.
    bool tooLarge = false;
    bool writeFailed = false;
    char errbuf[CURL_ERROR_SIZE] = {};
};

// The flag is shared with the worker, so the Job can move within its vector while the thread runs.
struct Job {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
    std::function<void()> done;
};

struct State {
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    std::vector<std::pair<Done, Result>> immediate;  // failures decided before any transfer
    std::vector<Job> jobs;
    std::vector<pid_t> children;
    int nextId = 1;
    int hook = 0;
    bool curlReady = false;

    // Joins the workers first, since destroying a joinable std::thread ends the program. Easy
    // handles then leave the multi handle before it is cleaned up, and the global cleanup comes
    // last. Outstanding completions are not called.
    ~State() {
        for (auto& j : jobs)
            if (j.thread.joinable()) j.thread.join();
        for (auto& [easy, t] : transfers) {
            curl().multi_remove_handle(multi, easy);
            curl().easy_cleanup(easy);
            if (t->fd >= 0) ::close(t->fd);
        }
        if (multi) curl().multi_cleanup(multi);
        if (curlReady) curl().global_cleanup();
    }
};

State& state() {
    static State s;
    return s;
}

void pump();

// The hook is registered at the first use and stays; 0 means not yet registered.
void ensureHook() {
    State& s = state();
    if (s.hook == 0) s.hook = detail::addPollHook(pump);
}

// Steps that succeeded are remembered, so a failed global or multi initialisation is tried again
// by the next transfer without repeating the earlier ones.
bool ensureCurl() {
    State& s = state();
    if (!s.curlReady) {
        if (!detail::curlApi()) return false;
        if (curl().global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
        s.curlReady = true;
    }
    if (!s.multi) s.multi = curl().multi_init();
    return s.multi != nullptr;
}

// The write callback of libcurl: returning anything other than `len` aborts the transfer.
std::size_t onData(char* data, std::size_t size, std::size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t len = size * n;
    // Tested before anything is stored. With a limit of 4096 and 4000 bytes received, a block of
    // 96 is taken and one of 97 aborts.
    if (t->bytes + len > t->limits.maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->bytes += len;
    if (t->fd < 0) {
        t->body.append(data, len);
        return len;
    }
    std::size_t off = 0;
    // write may accept only part of the block, so the rest is offered again from `off`.
    while (off < len) {
        const ssize_t w = ::write(t->fd, data + off, len - off);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            t->writeFailed = true;
            return 0;
        }
        off += static_cast<std::size_t>(w);
    }
    return len;
}

// Takes the transfer over after it has left the multi handle. The callback comes last, when the
// file is closed and the handle freed, so it may use the file or start another transfer.
void finish(std::unique_ptr<Transfer> t, CURLcode code) {
    Result r;
    curl().easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (t->fd >= 0) {
        // No fsync: it would hold the frame, and a download cut off by a crash is only a ".part"
        // file that nothing reads.
        if (::close(t->fd) != 0 && code == CURLE_OK) t->writeFailed = true;
        t->fd = -1;
    }
    // The layer's own reasons are tested first, otherwise an aborted write would show up as a
    // general libcurl error.
    if (t->tooLarge)
        r.error = "reply larger than allowed";
    else if (t->writeFailed)
        r.error = "cannot write the file";
    else if (code != CURLE_OK)
        r.error = t->errbuf[0] ? t->errbuf : curl().easy_strerror(code);
    else if (r.status < 200 || r.status > 299)
        r.error = "HTTP status " + std::to_string(r.status);
    r.ok = r.error.empty();
    if (r.ok)
        r.body = std::move(t->body);
    else if (!t->path.empty())
        ::unlink(t->path.c_str());
    curl().easy_cleanup(t->easy);
    if (t->done) t->done(r);
}

void pump() {
    State& s = state();
    if (!s.immediate.empty()) {
        // The list is moved out first because a callback may start a transfer that fails at once
        // and appends here; that failure waits for the next poll.
        auto list = std::move(s.immediate);
        s.immediate.clear();
        for (auto& [done, r] : list)
            if (done) done(r);
    }
    if (s.multi && !s.transfers.empty()) {
        int still = 0;
        curl().multi_perform(s.multi, &still);
        int left = 0;
        while (CURLMsg* m = curl().multi_info_read(s.multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            CURL* easy = m->easy_handle;
            // Copied before the handle is removed, as removal invalidates the message `m` points
            // to.
            const CURLcode code = m->data.result;
            curl().multi_remove_handle(s.multi, easy);
            auto it = s.transfers.find(easy);
            if (it == s.transfers.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            s.transfers.erase(it);
            finish(std::move(t), code);  // may start new transfers
        }
    }
    // Walks by index because a callback may add jobs and reallocate the vector. After an erase the
    // next job sits at `i`, so `i` does not advance.
    for (std::size_t i = 0; i < s.jobs.size();) {
        if (!s.jobs[i].finished->load()) {
            ++i;
            continue;
        }
        Job j = std::move(s.jobs[i]);
        s.jobs.erase(s.jobs.begin() + static_cast<std::ptrdiff_t>(i));
        // The flag is the last thing the worker sets, so this wait is short.
        j.thread.join();
        if (j.done) j.done();  // may add jobs
    }
    for (std::size_t i = 0; i < s.children.size();) {
        int status = 0;
        // WNOHANG returns 0 while the child runs. An exited child, or an error, takes the entry
        // off the list.
        const pid_t r = ::waitpid(s.children[i], &status, WNOHANG);
        if (r == 0) {
            ++i;
            continue;
        }
        s.children.erase(s.children.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Queues the failure for the next pump, so a caller never sees its callback run before it has the
// id.
int failLater(Done done, const std::string& why) {
    State& s = state();
    ensureHook();
    Result r;
    r.error = why;
    s.immediate.emplace_back(std::move(done), std::move(r));
    return s.nextId++;
}

// An empty path means a get into memory, any other a download. Failures on the way go through
// failLater, which hands out an id of its own.
int start(const std::string& url, const std::string& path, const Limits& limits, Done done) {
    if (!isHttpsUrl(url)) return failLater(std::move(done), "not an https address");
    if (!ensureCurl()) return failLater(std::move(done), "network unavailable");
    State& s = state();
    auto t = std::make_unique<Transfer>();
    t->id = s.nextId++;
    t->done = std::move(done);
    t->limits = limits;
    if (!path.empty()) {
        t->path = path;
        ::unlink(path.c_str());  // a link left there is removed, never written through
        // O_EXCL makes the open fail if something has appeared at the path since the unlink, and
        // O_CLOEXEC keeps the descriptor from a browser started meanwhile.
        t->fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (t->fd < 0) return failLater(std::move(t->done), "cannot create the file");
    }
    CURL* e = curl().easy_init();
    if (!e) {
        if (t->fd >= 0) ::close(t->fd);
        return failLater(std::move(t->done), "network unavailable");
    }
    t->easy = e;
    // Gives the transfer up before it has started; nothing of it stays behind.
    const auto abandon = [&](const char* why) {
        curl().easy_cleanup(e);
        if (t->fd >= 0) {
            ::close(t->fd);
            ::unlink(path.c_str());
        }
        return failLater(std::move(t->done), why);
    };
    // The limits that keep a transfer to verified https must all be taken: a library that
    // refuses one (an older libcurl without the protocol lists would allow http) runs nothing.
    const auto limit = [&](CURLoption option, auto value) { return curl().easy_setopt(e, option, value) == CURLE_OK; };
    // Tests point the layer at their own certificate authority; verification stays on.
    const std::string ca = envVar("QM_TLS_CA_FILE");
    const bool limited = limit(CURLOPT_PROTOCOLS_STR, "https") && limit(CURLOPT_REDIR_PROTOCOLS_STR, "https") &&
                         limit(CURLOPT_SSL_VERIFYPEER, 1L) && limit(CURLOPT_SSL_VERIFYHOST, 2L) &&
                         (ca.empty() || limit(CURLOPT_CAINFO, ca.c_str()));
    if (!limited) return abandon("network unavailable: the https limits cannot be set");
    curl().easy_setopt(e, CURLOPT_URL, url.c_str());
    curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.timeoutMs);
    curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.timeoutMs);
    // Lets libcurl refuse early when the server announces a larger size; onData enforces the limit
    // when no size is announced.
    curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    // Keeps libcurl from using signals for timeouts, which do not go well with several threads.
    curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    // The pointer stays good when `t` moves into the map, because only the unique_ptr moves and
    // not the Transfer.
    curl().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
    curl().easy_setopt(e, CURLOPT_USERAGENT, "Quillmere");
    // Read before `t` is moved away below.
    const int id = t->id;
    if (curl().multi_add_handle(s.multi, e) != CURLM_OK) return abandon("network unavailable");
    s.transfers.emplace(e, std::move(t));
    ensureHook();
    return id;
}

}  // namespace

bool isHttpsUrl(const std::string& url) { return urlWithScheme(url, false); }
bool isWebUrl(const std::string& url) { return urlWithScheme(url, true); }

int get(const std::string& url, const Limits& limits, Done done) { return start(url, "", limits, std::move(done)); }

int download(const std::string& url, const UString& path, const Limits& limits, Done done) {
    const std::string p = toUtf8(path);
    // start would take an empty path for a get, so it is refused here.
    if (p.empty()) return failLater(std::move(done), "no file");
    return start(url, p, limits, std::move(done));
}

// Failures awaiting delivery count too, so a caller that polls until this is 0 has had their
// callbacks started.
int running() { return static_cast<int>(state().transfers.size() + state().immediate.size()); }

void background(std::function<void()> work, std::function<void()> done) {
    State& s = state();
    ensureHook();
    Job j;
    j.finished = std::make_shared<std::atomic<bool>>(false);
    j.done = std::move(done);
    auto flag = j.finished;
    j.thread = std::thread([w = std::move(work), flag] {
        if (w) w();
        // Must stay last: once it is set, pump joins the thread and runs `done`, which may rely on
        // what `work` wrote.
        flag->store(true);
    });
    s.jobs.push_back(std::move(j));
}

// pump takes a job off the list before calling its `done`, so that job is no longer counted inside
// its own completion.
int backgroundPending() { return static_cast<int>(state().jobs.size()); }

bool openUrl(const std::string& url) {
    if (!isWebUrl(url)) return false;
    // posix_spawnp takes pointers to non-const characters, so the program name and the address are
    // copied into writable strings.
    std::string prog = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // Returns an error number directly. Success means the handler was started, not that it opened
    // the page.
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    state().children.push_back(pid);  // reaped by later polls
    ensureHook();
    return true;
}

}  // namespace plat::net
