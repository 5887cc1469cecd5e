// The launcher's package update over https, unpacked off the main thread.
#include "frontend/FileDownloader.h"

#include "frontend/LauncherPackage.h"
#include "platform/Files.h"
#include "platform/Net.h"
#include "platform/System.h"

// Updates the launcher package in stages: a short reply is requested, the archive it names is
// downloaded, then unpacked, checked and swapped in. One shared object carries the state, and each
// stage's callback starts the next stage or ends in didFail. RequestForPackage does nothing while
// an update is under way. The worker gets copies of paths and limits and hands back only a string,
// from which the completion callback sets Done or Failed.
FileDownloader& FileDownloader::sharedDownloader() {
    static FileDownloader d;
    return d;
}

bool FileDownloader::busy() const {
    return state == State::Requesting || state == State::Downloading || state == State::Unpacking;
}

void FileDownloader::downloadFile(const std::string& url, const UString& destination) {
    downloadUrl = url;
    downloadDestination = destination;
    startDownloadingURL();
}

void FileDownloader::startDownloadingURL() {
    state = State::Downloading;
    failure.clear();
    // Written under another name and renamed only once complete, so a cut-off download never
    // stands as the archive.
    const UString part = downloadDestination + U".zip.part";
    // The package may not have been copied into the user folder yet: its folder is made here.
    plat::createDir(plat::extractDir(downloadDestination));
    plat::net::Limits limits{timeoutMs, maxArchiveBytes};
    plat::net::download(downloadUrl, part, limits, [this, part](const plat::net::Result& r) {
        if (!r.ok) return didFail(r.error);
        if (!plat::renamePath(part, downloadDestination + U".zip")) return didFail("cannot keep the archive");
        downloadDidFinish();
    });
}

void FileDownloader::didFail(const std::string& why) {
    // No retry and no message: the next start asks again.
    state = State::Failed;
    failure = why;
}

void FileDownloader::downloadDidFinish() { unzip(downloadDestination + U".zip"); }

void FileDownloader::unzip(const UString& archive) {
    state = State::Unpacking;
    // Copied to locals so that the worker captures values and reads no member of this object.
    const UString dest = downloadDestination;
    const UString fresh = dest + U".new";
    const UString old = dest + U".old";
    const UString id = appId;
    const plat::UnpackLimits limits = unpackLimits;
    // Shared by both callbacks, so it outlives this call. An empty string means success.
    auto result = std::make_shared<std::string>();
    // Unpacking and checking run on a worker thread; the old package stays in place until the new
    // one reads without an error, then the two are swapped by renames.
    plat::net::background(
        [archive, dest, fresh, old, id, limits, result] {
            plat::removeTree(fresh);  // left by an earlier run that was cut off
            plat::removeTree(old);
            std::string why;
            // A failure without a reason still gets a text, because an empty result would count as
            // success.
            if (!plat::unpackZip(archive, fresh, limits, &why)) {
                *result = why.empty() ? "cannot unpack" : why;
                return;
            }
            // The check joins file names directly to the folder, hence the added "/".
            const UString bad = checkLauncherPackage(fresh + U"/", id);
            if (!bad.empty()) {
                plat::removeTree(fresh);
                *result = "package refused: " + plat::toUtf8(bad);
                return;
            }
            // On a first install there is nothing to move aside, and later nothing to restore or
            // remove.
            const bool hadOld = plat::fileType(dest) != 0;
            if (hadOld && !plat::renamePath(dest, old)) {
                plat::removeTree(fresh);
                *result = "cannot move the old package";
                return;
            }
            // If the new folder cannot take the name, the old one is renamed back so that the game
            // keeps a package.
            if (!plat::renamePath(fresh, dest)) {
                if (hadOld) plat::renamePath(old, dest);
                plat::removeTree(fresh);
                *result = "cannot put the new package in place";
                return;
            }
            if (hadOld) plat::removeTree(old);  // never follows a link
        },
        [this, result] {
            if (result->empty())
                state = State::Done;
            else
                didFail(*result);
        });
}

// No archive comes back for a malformed reply or for a version that is not newer. With
// localVersion 7, a reply naming 7 therefore also ends in State::Failed.
void handlePackageReply(const std::string& body, int localVersion, const UString& destination) {
    const auto archive = launcherReplyArchive(body, localVersion);
    if (!archive) {
        FileDownloader::sharedDownloader().didFail("reply not taken");
        return;
    }
    FileDownloader::sharedDownloader().downloadFile(*archive, destination);
}

void RequestForPackage(const UString& address, int localVersion, const UString& destination) {
    const std::string url = plat::toUtf8(address);
    FileDownloader& d = FileDownloader::sharedDownloader();
    if (!plat::net::isHttpsUrl(url) || d.busy()) return;
    // Set before the request goes out, so a second call made before the reply finds the downloader
    // busy.
    d.state = FileDownloader::State::Requesting;
    d.failure.clear();
    plat::net::Limits limits{d.timeoutMs, d.maxReplyBytes};
    // The values are captured by copy because the reply arrives after this function has returned.
    plat::net::get(url, limits, [localVersion, destination](const plat::net::Result& r) {
        if (!r.ok) return FileDownloader::sharedDownloader().didFail(r.error);
        handlePackageReply(r.body, localVersion, destination);
    });
}

void DownloadPackage(const std::string& url, const UString& destination) {
    FileDownloader::sharedDownloader().downloadFile(url, destination);
}

void MyOpenURL2(const UString& address) {
    const std::string url = plat::toUtf8(address);
    if (!plat::net::isWebUrl(url))
        plat::print(U"Not opened: not a web address");
    else if (!plat::net::openUrl(url))
        plat::print(U"Not opened: xdg-open could not be started");
}
