// HTTPS transfers polled from the game loop (nothing blocks a frame), jobs run on a worker thread
// with their completion back on the main thread, and opening web addresses in the browser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/UString.h"

namespace plat::net {

struct Limits {
    long timeoutMs = 60000;             // the whole transfer, connection included
    std::uint64_t maxBytes = 4096;      // a larger body fails the transfer
};

struct Result {
    bool ok = false;      // completed with an HTTP 2xx status and within the limits
    long status = 0;      // HTTP status, 0 when no reply came
    std::string body;     // the reply body (get only)
    std::string error;    // why it failed, for logs and tests
};
using Done = std::function<void(const Result&)>;

// True for an absolute "https://host..." address without blanks or control characters (at most
// 2048 bytes). Only such addresses are fetched.
bool isHttpsUrl(const std::string& url);
// The same for "http://" or "https://" (case-insensitive scheme): what may be opened in a browser.
bool isWebUrl(const std::string& url);

// Starts a GET of an https address; the certificate and host name are verified, redirects are
// followed only to https. `done` runs on the main thread inside a later plat::pollSystem. An
// address that is not https fails at once (still delivered through a poll). Returns an id.
int get(const std::string& url, const Limits& limits, Done done);
// The same, streaming the body into the file at `path` (created anew, never through a symlink;
// removed again when the transfer fails).
int download(const std::string& url, const UString& path, const Limits& limits, Done done);
// Transfers still running.
int running();

// Runs `work` on a worker thread; `done` runs afterwards on the main thread inside a later
// plat::pollSystem. `work` must not call the drawing, input or output functions of this layer.
void background(std::function<void()> work, std::function<void()> done);
// Background jobs not yet completed on the main thread.
int backgroundPending();

// Opens an http/https address with the desktop's handler ("xdg-open" found on PATH), the address
// passed as one argument, no shell. False (and nothing started) for any other address.
bool openUrl(const std::string& url);

}  // namespace plat::net
