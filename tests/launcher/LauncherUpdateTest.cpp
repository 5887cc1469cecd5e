// The package update: hostile archives never write outside the package's sibling folders and
// leave the old package in place and shown; over a local https server with its own certificate
// authority, only a newer version with a good https archive replaces the package, read at the
// next start.
#include <gtest/gtest.h>

#include <cstdarg>
#include <fstream>
#include <set>

#include "launcher/LauncherFixture.h"
#include "launcher/LocalHttps.h"
#include "platform/Headless.h"
#include "platform/detail/NetLibraries.h"

namespace {

using namespace qmlaunch;

// The archives of make_archives.py, made once per process.
const std::string& archives() {
    // The folder is made at the first call and shared by later ones, so tests copy archives out of
    // it and must not change them in place. A failing script is reported as a test failure, yet
    // the path is still returned.
    static const std::string dir = [] {
        const std::string d = qmtest::makeTempDir("qm-archives-");
        const std::string cmd = LocalHttps::python() + " " + std::string(QM_SOURCE_DIR) +
                                "/tests/launcher/make_archives.py " + d + "/zip " + d + "/outside";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
        // fs::is_empty throws for a path that does not exist, so the folder the tests check has to
        // be there.
        fs::create_directories(d + "/outside");
        return d;
    }();
    return dir;
}

class LauncherUpdate : public ::testing::Test {
protected:
    Sandbox box;
    FileDownloader& d = FileDownloader::sharedDownloader();
    void SetUp() override {
        plat::headless::enable();
        box.start();  // the shipped package, version 1, in the user folder
        // d is a reference, so this assignment resets the shared downloader itself and drops the
        // state, failure and limits an earlier test left. appId is wiped with them and has to be
        // set afterwards.
        d = FileDownloader();
        d.appId = U"quillmere";
    }
    UString dest() const { return plat::fromUtf8(box.package().string()); }
    // What the next start reads.
    std::pair<int, std::vector<std::string>> nextStart() const {
        // A new launcher takes the package from disk, so it sees an update only through the files.
        // The ids are copied out because the launcher goes when this returns.
        auto l = box.start();
        std::vector<std::string> apps;
        for (auto& i : l->icons) apps.push_back(plat::toUtf8(i->appId));
        return {l->version, apps};
    }
};

// The download is bypassed: each zip is laid beside the package as package.zip and
// downloadDidFinish is called by hand, which runs the unpacking and its checks without a server.
TEST_F(LauncherUpdate, HostileArchivesChangeNothing) {
    const std::string zips = archives() + "/zip/";
    const std::string outside = archives() + "/outside";
    for (const char* name : {"dotdot", "absolute", "symlink", "bomb", "many", "damaged", "loadererror", "gfx_parent",
                             "gfx_absolute", "missingpic", "empty", "hugepic"}) {
        SCOPED_TRACE(name);
        fs::copy_file(zips + name + ".zip", box.package().string() + ".zip", fs::copy_options::overwrite_existing);
        // Taken with the zip already in place, so the zip is expected content and anything the
        // unpacking leaves under the root shows as a difference. The comparison comes before
        // nextStart, which starts a launcher on the same tree.
        const auto before = snapshot(box.root);
        d.downloadDestination = dest();
        d.downloadDidFinish();
        // The call returns with the work still pending; the outcome and the files may be looked at
        // only after waitForUpdate.
        EXPECT_EQ(d.state, FileDownloader::State::Unpacking);
        waitForUpdate();
        EXPECT_EQ(d.state, FileDownloader::State::Failed);
        EXPECT_FALSE(d.failure.empty());
        EXPECT_EQ(snapshot(box.root), before);
        EXPECT_TRUE(fs::is_empty(outside));
        const auto [version, apps] = nextStart();
        EXPECT_EQ(version, 1);
        EXPECT_EQ(apps.size(), 7u);
    }
    // The same way, a good archive replaces the package and leaves only it and the archive.
    fs::copy_file(zips + "good.zip", box.package().string() + ".zip", fs::copy_options::overwrite_existing);
    // downloadDestination still holds the value from the loop and d was not reset, so this also
    // shows that a downloader in the Failed state takes a new archive.
    d.downloadDidFinish();
    waitForUpdate();
    EXPECT_EQ(d.state, FileDownloader::State::Done) << d.failure;
    EXPECT_EQ(nextStart(), (std::pair<int, std::vector<std::string>>{5, {"alpha", "beta"}}));
    std::set<std::string> top;
    for (auto& e : fs::directory_iterator(box.package().parent_path())) top.insert(e.path().filename().string());
    EXPECT_EQ(top, (std::set<std::string>{"package", "package.zip"}));
}

// A link planted where the unpack puts its fresh folder is removed, never followed.
TEST_F(LauncherUpdate, LeftoverSiblingLinksAreNotFollowed) {
    // This folder lies outside the package's own tree. Writing or deleting through either planted
    // link would reach it, and keep.txt tells whether its content survived. The update must still
    // end in Done: leftovers may not block it.
    const std::string victim = qmtest::makeTempDir("qm-victim-");
    std::ofstream(victim + "/keep.txt") << "keep";
    fs::create_directory_symlink(victim, box.package().string() + ".new");
    fs::create_directory_symlink(victim, box.package().string() + ".old");
    fs::copy_file(archives() + "/zip/good.zip", box.package().string() + ".zip");
    d.downloadDestination = dest();
    d.downloadDidFinish();
    waitForUpdate();
    EXPECT_EQ(d.state, FileDownloader::State::Done) << d.failure;
    EXPECT_EQ(readFile(victim + "/keep.txt"), "keep");
    EXPECT_EQ(nextStart().first, 5);
    fs::remove_all(victim);
}

// One server and its root folder serve the whole suite, so each test puts the reply.txt it needs
// before it asks.
class LauncherHttps : public LauncherUpdate {
protected:
    static LocalHttps* server;
    static void SetUpTestSuite() {
        server = new LocalHttps(qmtest::makeTempDir("qm-https-"));
        if (!server->ok()) return;
        for (const char* z : {"good", "good7"})
            fs::copy_file(archives() + "/zip/" + z + ".zip", server->root + "/" + z + ".zip");
        // A good package padded to 200 KiB: sent slowly it outlasts the time-out.
        std::string pad(200 * 1024, 'x');
        // 7919 leaves 15 when divided by 26, so the letters step by 15 (a, p, e, t) and run
        // through the whole alphabet before repeating. ZIP_STORED below keeps all 204800 bytes
        // uncompressed.
        for (std::size_t i = 0; i < pad.size(); ++i) pad[i] = static_cast<char>('a' + (i * 7919 % 26));
        std::ofstream(server->root + "/pad.bin") << pad;
        fs::copy_file(server->root + "/good.zip", server->root + "/big.zip");
        const std::string add = LocalHttps::python() +
                                " -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'a',zipfile.ZIP_STORED);"
                                " z.write(sys.argv[2],'pad.bin'); z.close()\" " +
                                server->root + "/big.zip " + server->root + "/pad.bin";
        if (std::system(add.c_str()) != 0) ADD_FAILURE() << add;
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        // This override replaces the base SetUp, which therefore has to be called here. After a
        // skip gtest leaves out the test body but still runs TearDown, where unsetenv on an unset
        // name does nothing.
        LauncherUpdate::SetUp();
        if (!server || !server->ok()) GTEST_SKIP() << "no local https server (openssl and python3 needed)";
        setenv("QM_TLS_CA_FILE", server->caFile.c_str(), 1);
    }
    void TearDown() override { unsetenv("QM_TLS_CA_FILE"); }
};
LocalHttps* LauncherHttps::server = nullptr;

TEST_F(LauncherHttps, OnlyANewerGoodPackageReplacesTheOldOne) {
    // The defaults describe a refused update: version 1 stays. Rows fill the fields in order, so
    // one that needs a late field such as otherCa must spell out those before it.
    struct Case {
        const char* name;
        std::string reply;  // the server's reply ("" for no reply file: 404)
        int local;
        int version = 1;  // read at the next start
        long timeoutMs = 60000;
        std::uint64_t maxArchive = 20u << 20;
        bool otherCa = false;
        std::string address = {};  // the package address when not the reply's
    };
    const std::string good = server->url("good.zip");
    const std::string tag = "TolvaroLauncherPackage|";
    // The expected version is the one inside the installed package, not the number in the reply:
    // in the last row the reply's 1 beats local 0, and good.zip then reads as 5. The x7 row uses
    // local 0, so any reading above 0 would let the archive in.
    const std::vector<Case> cases = {
        {"newer version", tag + "5|" + good, 4, 5},
        {"further fields ignored", tag + "5|" + good + "|x|y", 4, 5},
        {"equal version", tag + "5|" + good, 5},
        {"older version", tag + "5|" + good, 6},
        {"tag in another case", "tolvarolauncherpackage|5|" + good, 4},
        {"version 7a reads 7", tag + "7a|" + server->url("good7.zip"), 4, 7},
        {"version x7", tag + "x7|" + good, 0},
        {"two fields", tag + "5", 4},
        {"reply not UTF-8", tag + "5|" + good + "|\xff", 4},
        {"archive address not https", tag + "5|http://127.0.0.1:" + std::to_string(server->port) + "/good.zip", 4},
        {"archive redirected to http", tag + "5|" + server->url("redirect/good.zip"), 4},
        {"archive missing", tag + "5|" + server->url("gone.zip"), 4},
        {"archive too large", tag + "5|" + good, 4, 1, 60000, 300},
        {"archive too slow", tag + "5|" + server->url("slow/big.zip"), 4, 1, 1500},
        {"reply too large", tag + "5|" + good + "|" + std::string(5000, 'x'), 4},
        {"no reply", "", 4},
        {"certificate of another authority", tag + "5|" + good, 4, 1, 60000, 20u << 20, true},
        {"package address not https", tag + "5|" + good, 4, 1, 60000, 20u << 20, false,
         "http://127.0.0.1:" + std::to_string(server->port) + "/reply.txt"},
        {"local package broken (version 0): any newer one", tag + "1|" + good, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the folder gone, box.start() copies the shipped package anew. The zip is removed
        // too, because an accepted row leaves it behind.
        fs::remove_all(box.package());
        fs::remove(box.package().string() + ".zip");
        box.start();
        fs::remove(server->root + "/reply.txt");
        if (!c.reply.empty()) server->put("reply.txt", c.reply);
        d = FileDownloader();
        d.timeoutMs = c.timeoutMs;
        d.maxArchiveBytes = c.maxArchive;
        setenv("QM_TLS_CA_FILE", (c.otherCa ? server->otherCaFile : server->caFile).c_str(), 1);
        const auto before = snapshot(box.root);
        const std::string address = c.address.empty() ? server->url("reply.txt") : c.address;
        // The local version is passed in and need not match the package on disk, which is 1. That
        // lets one archive be newer, equal and older: 5 against 4, 5 and 6.
        RequestForPackage(plat::fromUtf8(address), c.local, dest());
        waitForUpdate();
        EXPECT_EQ(nextStart().first, c.version) << d.failure;
        // The version alone would not reveal a stray archive or a half-changed folder, so after a
        // refusal the whole tree is compared.
        if (c.version == 1) {
            EXPECT_EQ(snapshot(box.root), before) << d.failure;
        }
    }
}

// libcurl as an older library would be: it refuses one option and forwards the rest; every
// transfer handed to it is counted.
struct RefusingCurl {
    static inline const plat::detail::CurlApi* real = nullptr;
    static inline CURLoption refused{};
    static inline int added = 0;
    static CURLcode setopt(CURL* e, CURLoption o, ...) {
        va_list ap;
        // The option is an enumeration, taken the way libcurl's own setopt takes it.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif
        va_start(ap, o);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
        CURLcode r;
        if (o == refused)
            r = CURLE_UNKNOWN_OPTION;
        else if (o < CURLOPTTYPE_OBJECTPOINT)
            r = real->easy_setopt(e, o, va_arg(ap, long));
        else if (o >= CURLOPTTYPE_OFF_T && o < CURLOPTTYPE_BLOB)
            r = real->easy_setopt(e, o, va_arg(ap, curl_off_t));
        else
            r = real->easy_setopt(e, o, va_arg(ap, void*));
        va_end(ap);
        return r;
    }
    static CURLMcode add(CURLM* m, CURL* e) {
        ++added;
        return real->multi_add_handle(m, e);
    }
};

// A library that cannot keep the transfer to verified https runs none: the update ends with the
// network error and the package stays as it was.
TEST_F(LauncherHttps, NoTransferWhenAnHttpsLimitCannotBeSet) {
    server->put("reply.txt", "TolvaroLauncherPackage|5|" + server->url("good.zip"));
    RefusingCurl::real = plat::detail::curlApi();
    ASSERT_TRUE(RefusingCurl::real);
    plat::detail::CurlApi api = *RefusingCurl::real;
    api.easy_setopt = &RefusingCurl::setopt;
    api.multi_add_handle = &RefusingCurl::add;
    auto l = box.start();
    l->packageUrl = plat::fromUtf8(server->url("reply.txt"));
    for (CURLoption o : {CURLOPT_PROTOCOLS_STR, CURLOPT_REDIR_PROTOCOLS_STR, CURLOPT_SSL_VERIFYPEER,
                         CURLOPT_SSL_VERIFYHOST, CURLOPT_CAINFO}) {
        SCOPED_TRACE(static_cast<int>(o));
        RefusingCurl::refused = o;
        RefusingCurl::added = 0;
        d = FileDownloader();
        plat::detail::overrideCurlApi(&api);
        l->Request();
        waitForUpdate();
        plat::detail::overrideCurlApi(nullptr);
        EXPECT_EQ(RefusingCurl::added, 0);
        EXPECT_EQ(d.state, FileDownloader::State::Failed);
        EXPECT_EQ(d.failure.rfind("network unavailable", 0), 0u) << d.failure;
    }
    EXPECT_EQ(nextStart().first, 1);
    // The same library taking every option downloads the package.
    RefusingCurl::refused = CURLOPT_LASTENTRY;
    d = FileDownloader();
    plat::detail::overrideCurlApi(&api);
    l->Request();
    waitForUpdate();
    plat::detail::overrideCurlApi(nullptr);
    EXPECT_EQ(RefusingCurl::added, 2);  // the request and the download
    EXPECT_EQ(d.state, FileDownloader::State::Done) << d.failure;
    EXPECT_EQ(nextStart().first, 5);
}

// The launcher asks once, for its own version, and only while it is not reading its package.
TEST_F(LauncherHttps, RequestOffersTheLocalVersion) {
    server->put("reply.txt", "TolvaroLauncherPackage|1|" + server->url("good.zip"));
    auto l = box.start();
    l->packageUrl = plat::fromUtf8(server->url("reply.txt"));
    l->Request();
    waitForUpdate();
    EXPECT_EQ(nextStart().first, 1);  // version 1 is not newer than the shipped 1
    server->put("reply.txt", "TolvaroLauncherPackage|2|" + server->url("good.zip"));
    // The reply now offers 2, but loading keeps Request from asking. The Failed checked below is
    // what the first request left; one let through would have ended in Done.
    l->loading = 1;
    l->Request();
    waitForUpdate();
    EXPECT_EQ(d.state, FileDownloader::State::Failed);
    l->loading = 0;
    l->Request();
    waitForUpdate();
    EXPECT_EQ(d.state, FileDownloader::State::Done) << d.failure;
    EXPECT_EQ(nextStart().first, 5);
    // Without an address nothing is asked.
    d = FileDownloader();
    // d has just been reset, so Idle shows that Request returned without starting anything.
    l->packageUrl.clear();
    l->Request();
    EXPECT_EQ(d.state, FileDownloader::State::Idle);
}

}  // namespace
