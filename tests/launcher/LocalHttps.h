// A local https server for the launcher update checks (tests and the benchmark): a certificate
// authority and a server certificate for 127.0.0.1 made with openssl in a temporary folder, and
// https_server.py serving a folder of files on a free port until this object goes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace qmlaunch {

class LocalHttps {
public:
    std::string dir;   // certificates
    std::string root;  // the served files
    std::string caFile, otherCaFile;
    int port = 0;

    // Makes the certificates and starts the server; ok() tells whether it runs.
    explicit LocalHttps(const std::string& tmp) : dir(tmp + "/tls"), root(tmp + "/www") {
        // A proxy set in the environment must not carry the requests to 127.0.0.1.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        // Programs differ in which spelling they read, so both are set.
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        std::filesystem::create_directories(dir);
        std::filesystem::create_directories(root);
        caFile = dir + "/ca.pem";
        otherCaFile = dir + "/other-ca.pem";
        // On failure port stays 0, so ok() is false and the destructor has nothing to stop.
        if (!makeCertificates()) return;
        start();
    }
    ~LocalHttps() {
        if (toServer_ >= 0) ::close(toServer_);  // the server ends when its input closes
        if (pid_ > 0) {
            int st = 0;
            for (int i = 0; i < 50 && ::waitpid(pid_, &st, WNOHANG) == 0; ++i) ::usleep(20000);
            // The loop gives the server about a second (50 times 20 ms) to end by itself. If it
            // was reaped there, this call returns -1 instead of 0, so the signal goes only to a
            // child that still exists.
            if (::waitpid(pid_, &st, WNOHANG) == 0) {
                ::kill(pid_, SIGTERM);
                ::waitpid(pid_, &st, 0);
            }
        }
    }
    bool ok() const { return port > 0; }
    std::string url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port) + "/" + path;
    }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // caller sends a request. An existing file is replaced.
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(root + "/" + name, std::ios::binary) << bytes;
    }

    // The bare name is looked up in PATH, both by the shell and by posix_spawnp.
    static std::string python() { return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

private:
    pid_t pid_ = -1;
    int toServer_ = -1;

    bool run(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }

    // The order matters: the server certificate is signed with the first authority's key, and &&
    // stops at the first failure. The other authority signs nothing, so a client trusting only
    // that one must refuse the server. The address in ext.cnf has to match the one url() uses.
    bool makeCertificates() {
        const std::string d = dir;
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        std::ofstream(d + "/ext.cnf") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                         "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
        return run("openssl req -x509" + ec + " -keyout " + d + "/ca.key -out " + d +
                   "/ca.pem -days 2 -subj /CN=QuillmereTestCA") &&
               run("openssl req -x509" + ec + " -keyout " + d + "/other-ca.key -out " + d +
                   "/other-ca.pem -days 2 -subj /CN=SomeOtherCA") &&
               run("openssl req" + ec + " -keyout " + d + "/srv.key -out " + d + "/srv.csr -subj /CN=127.0.0.1") &&
               run("openssl x509 -req -in " + d + "/srv.csr -CA " + d + "/ca.pem -CAkey " + d +
                   "/ca.key -CAcreateserial -out " + d + "/srv.pem -days 2 -extfile " + d + "/ext.cnf");
    }

    void start() {
        int in[2], out[2];
        if (::pipe(in) != 0) return;
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        // If the child kept the writing end of its own input, it would never see that input close,
        // and the destructor's close would not end it.
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::string py = python();
        std::string script = std::string(QM_SOURCE_DIR) + "/tests/launcher/https_server.py";
        std::string cert = dir + "/srv.pem", key = dir + "/srv.key";
        char* argv[] = {py.data(), script.data(), cert.data(), key.data(), root.data(), nullptr};
        const int rc = ::posix_spawnp(&pid_, py.c_str(), &fa, nullptr, argv, environ);
        // The parent also drops its copies of the child's ends. With out[1] still open here, the
        // read below would wait forever if the server died without printing a line.
        posix_spawn_file_actions_destroy(&fa);
        ::close(in[0]);
        ::close(out[1]);
        // Held open for the life of this object. Close-on-exec keeps later child processes from
        // inheriting it and so keeping the server alive.
        toServer_ = in[1];
        ::fcntl(toServer_, F_SETFD, FD_CLOEXEC);
        if (rc != 0) {
            // The pid is not meaningful after a failed spawn; -1 keeps the destructor from waiting
            // for it or signalling it.
            pid_ = -1;
            ::close(out[0]);
            return;
        }
        // The server reports its port as its first line, so this blocks until it has done so. If
        // it ends early the line is empty, atoi gives 0 and ok() stays false.
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        port = std::atoi(line.c_str());
    }
};

}  // namespace qmlaunch
