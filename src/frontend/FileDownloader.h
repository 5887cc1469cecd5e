// The launcher's package update: one request to the package address, the archive download, the
// unpacking on a worker thread into a fresh sibling folder, and the swap once it checks out.
// Also opening icon and banner addresses in the browser.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Archive.h"
#include "platform/UString.h"

class FileDownloader {
public:
    enum class State { Idle, Requesting, Downloading, Unpacking, Done, Failed };

    std::string downloadUrl;
    UString downloadDestination;  // the package folder, without a trailing "/"
    UString appId = U"quillmere"; // the package must read for this game
    long timeoutMs = 60000;       // of the request and of the download, each
    std::uint64_t maxReplyBytes = 4096;
    std::uint64_t maxArchiveBytes = 20ull << 20;
    plat::UnpackLimits unpackLimits;
    State state = State::Idle;
    std::string failure;  // why the last update stopped, "" when it did not

    static FileDownloader& sharedDownloader();

    void downloadFile(const std::string& url, const UString& destination);
    void startDownloadingURL();
    void didFail(const std::string& why);
    void downloadDidFinish();
    void unzip(const UString& archive);
    // Requesting, downloading or unpacking.
    bool busy() const;
};

// Sends the request for a newer package; the reply is handled during a later system poll. Only an
// https address is asked; "" or another address asks nothing.
void RequestForPackage(const UString& address, int localVersion, const UString& destination);
// The reply handler: downloads the archive the reply names when it is newer than localVersion.
void handlePackageReply(const std::string& body, int localVersion, const UString& destination);
void DownloadPackage(const std::string& url, const UString& destination);
// Opens an icon's or the banner's address with the desktop's browser: http and https only.
void MyOpenURL2(const UString& address);
