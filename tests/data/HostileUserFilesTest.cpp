// The player's own files when they are damaged, unreadable, not files at all, huge, or have a
// link planted beside them: nothing hangs, and nothing a player had is lost at the next save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <thread>

#include "DataFixture.h"
#include "framework/TKVTFile.h"
#include "screen/TOptions.h"
#include "platform/System.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

// Runs body in a child process that gives up after a time-out (a read that blocks for ever
// fails the test instead of hanging it). The child reports a failure as text; "" is success.
// With asNobody the child first drops to the unprivileged user, who must own the HOME tree;
// "skip: ..." is returned when that cannot be done.
std::string inChild(const std::function<std::string()>& body, bool asNobody = false, int seconds = 20) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        close(fds[0]);
        std::string r;
        if (asNobody && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            r = "skip: cannot become an unprivileged user";
        if (r.empty()) r = body();
        if (write(fds[1], r.data(), r.size()) < 0) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        pollfd pf{fds[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            close(fds[0]);
            return "timed out: the child hung";
        }
        if (poll(&pf, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[512];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child ended abnormally: " + out;
    return out;
}

// Gives the whole tree to the unprivileged user (when root), so a process running as that user
// can write there but not read a file made unreadable.
bool handTo(const std::string& root) {
    if (geteuid() != 0) return true;
    std::error_code ec;
    for (fs::path p = root; !p.empty() && p != p.root_path(); p = p.parent_path())
        if (p == fs::path(qmtest::tempHome()).parent_path()) break;
        else if (::lchown(p.c_str(), kNobody, kNobody) != 0) return false;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (::lchown(it->path().c_str(), kNobody, kNobody) != 0) return false;
    return !ec;
}

class HostileUserFiles : public qmtest::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        plat::headless::clearRecords();
        settings = TOptions::settingsPath();
        std::remove(plat::toUtf8(settings).c_str());
        std::remove(plat::toUtf8(settings + U".bad").c_str());
        std::remove(plat::toUtf8(TProfileManager::mainFile + U".bad").c_str());
        profileManager = std::make_unique<TProfileManager>();
    }
    void TearDown() override {
        profileManager.reset();
        DataFixture::TearDown();
    }
    static bool printed(const std::string& what) {
        for (const auto& l : plat::headless::printedLines())
            if (plat::toUtf8(l).find(what) != std::string::npos) return true;
        return false;
    }
    static std::string kind(const UString& path) {
        struct stat st;
        if (lstat(plat::toUtf8(path).c_str(), &st) != 0) return "none";
        if (S_ISLNK(st.st_mode)) return "link";
        if (S_ISFIFO(st.st_mode)) return "fifo";
        return S_ISREG(st.st_mode) ? "file" : "other";
    }
    UString settings;
    const std::string twoPlayers =
        "Profiles {\n\ti = 2\n\tActProfile = \"65-78-78-\"\n\tProfile1 = \"Ann\", \"65-78-78-\"\n"
        "\tProfile2 = \"Bob\", \"66-79-66-\"\n}\n\n";
};

// Damaged files come back with what can be had, and the next save keeps the old bytes beside
// the new file once.
TEST_F(HostileUserFiles, DamagedProfileListIsKeptBesideTheNewOne) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t listed;  // players still listed after the load
    } cases[] = {
        {"unbalanced braces", twoPlayers.substr(0, twoPlayers.size() - 3), 0},
        {"a player line cut short", "Profiles {\n\ti = 2\n\tProfile1 = \"Ann\", \"65-78-78-\"\n\tProfile2 =\n}\n", 1},
        {"no count", "Profiles {\n\tProfile1 = \"Ann\", \"65-78-78-\"\n}\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::headless::clearRecords();
        std::remove(plat::toUtf8(TProfileManager::mainFile + U".bad").c_str());
        writeFile(TProfileManager::mainFile, c.bytes);
        profileManager = std::make_unique<TProfileManager>();
        profileManager->loadProfiles();
        EXPECT_EQ(profileManager->profiles.size(), c.listed);
        profileManager->save();
        EXPECT_EQ(bytes(TProfileManager::mainFile + U".bad"), c.bytes);
        EXPECT_TRUE(printed("profiles.dat.bad"));
        // The new list is whole, and a second save leaves the kept copy alone.
        TKVTFile f = loadKVTFile(TProfileManager::mainFile);
        EXPECT_EQ(f.getInt(U"Profiles::i"), static_cast<int>(c.listed));
        profileManager->save();
        EXPECT_EQ(bytes(TProfileManager::mainFile + U".bad"), c.bytes);
    }
    // A sound list is never set aside.
    std::remove(plat::toUtf8(TProfileManager::mainFile + U".bad").c_str());
    writeFile(TProfileManager::mainFile, twoPlayers);
    profileManager = std::make_unique<TProfileManager>();
    profileManager->loadProfiles();
    EXPECT_EQ(profileManager->profiles.size(), 2u);
    profileManager->save();
    EXPECT_EQ(kind(TProfileManager::mainFile + U".bad"), "none");
}

TEST_F(HostileUserFiles, DamagedSettingsTakeFirstStartValuesAndAreKept) {
    struct Case {
        const char* what;
        std::string bytes;
        int full, music, sound;
    } cases[] = {
        {"cut short", "settings {\n\tfullScreen = 0\n\tmusicVolume = 3\n", 1, 5, 5},
        {"lost entries", "settings {\n\tmusicVolume = 3\n}\n", 1, 3, 5},
        {"binary noise", std::string("\x7f\x00\x13{\xff", 5), 1, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(plat::toUtf8(settings + U".bad").c_str());
        writeFile(settings, c.bytes);
        TOptions o;
        o.loadOptions();
        EXPECT_EQ(o.fullScreen, c.full);
        EXPECT_EQ(o.musicVol, c.music);
        EXPECT_EQ(o.soundVol, c.sound);
        o.saveOptions();
        EXPECT_EQ(bytes(settings + U".bad"), c.bytes);
        TOptions again;
        again.loadOptions();
        EXPECT_EQ(again.musicVol, c.music);
    }
}

TEST_F(HostileUserFiles, DamagedProfileFileIsKeptBesideTheNewOne) {
    writeFile(TProfileManager::mainFile, twoPlayers);
    profileManager->loadProfiles();
    ASSERT_TRUE(profileManager->profile);
    const UString url = profileManager->profile->url;
    const std::string damaged = "profile {\n\tname = \"Ann\"\n\tstars = 412\n";  // cut short
    writeFile(url, damaged);
    profileManager->loadProfiles();
    ASSERT_TRUE(profileManager->profile);
    profileManager->save();
    EXPECT_EQ(bytes(url + U".bad"), damaged);
}

// After a damaged list the player types the same name again: the profile its folder still holds
// comes back whole, and one that cannot be read is kept beside the new one.
TEST_F(HostileUserFiles, APlayerCreatedAgainAfterADamagedListIsTakenBack) {
    auto ann = newProfile(U"Ann");
    ann->nrZestawuQuest = 2;
    ann->nrLeveluQuest = 5;
    ann->stars = 37;
    ann->score = 4321;
    auto bauble = std::make_shared<TChoinkaItem>();
    bauble->id = 3;
    bauble->typ = U"BOMBKA";
    bauble->pos = {120, 240};
    ann->addObject(bauble);
    ann->save();
    const std::string kept = bytes(ann->url);
    writeFile(TProfileManager::mainFile, twoPlayers.substr(0, twoPlayers.size() - 3));
    profileManager->loadProfiles();
    ASSERT_TRUE(profileManager->profiles.empty());
    profileManager->askFirstName = [](const UString&) { return UString(U"ann"); };
    profileManager->createNewProfile();
    ASSERT_TRUE(profileManager->profile);
    const TProfile& p = *profileManager->profile;
    EXPECT_EQ(p.name, U"Ann");
    EXPECT_EQ(profileManager->profiles.at(0)->name, U"Ann");
    EXPECT_EQ(std::vector<int>({p.stars, p.score, p.nrZestawuQuest, p.nrLeveluQuest}),
              std::vector<int>({37, 4321, 2, 5}));
    ASSERT_EQ(p.all.size(), 1u);
    EXPECT_EQ(p.all[0]->id, 3);
    EXPECT_EQ(bytes(ann->url), kept);
    EXPECT_EQ(kind(ann->url + U".bad"), "none");

    const UString bob = newProfile(U"Bob")->url;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut short", "profile {\n\tname = \"Bob\"\n\tstars = 412\n"},
        {"no name", "profile {\n\tstars = 412\n}\n\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(plat::toUtf8(bob + U".bad").c_str());
        writeFile(bob, c.bytes);
        profileManager = std::make_unique<TProfileManager>();
        ASSERT_TRUE(profileManager->createFirstProfile(U"Bob"));
        EXPECT_EQ(profileManager->profile->stars, 10);
        EXPECT_EQ(profileManager->profile->name, U"Bob");
        EXPECT_EQ(bytes(bob + U".bad"), c.bytes);
        EXPECT_EQ(loadKVTFile(bob).getInt(U"Profile::stars"), 10);
    }
}

// Pipes, devices and huge files are never read (a pipe would block start-up for ever, a device
// or a huge file would fill the memory or take minutes); they count as damaged and stay beside
// the new file.
TEST_F(HostileUserFiles, WhatIsNoRegularFileOrFarTooBigIsNotReadAndIsKept) {
    const std::string path = plat::toUtf8(settings);
    struct Case {
        const char* what;
        std::function<bool()> make;
        const char* keptAs;
    } cases[] = {
        {"a pipe", [&] { return mkfifo(path.c_str(), 0644) == 0; }, "fifo"},
        {"a link to an endless device", [&] { return symlink("/dev/zero", path.c_str()) == 0; }, "link"},
        {"a 100 MB file",
         [&] {
             const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
             const bool ok = fd >= 0 && ftruncate(fd, 100 << 20) == 0 && pwrite(fd, "settings {", 10, 0) == 10;
             if (fd >= 0) close(fd);
             return ok;
         },
         "file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(path.c_str());
        std::remove((path + ".bad").c_str());
        ASSERT_TRUE(c.make());
        const std::string r = inChild([&]() -> std::string {
            TOptions o;
            o.musicVol = 0;
            o.loadOptions();
            if (o.fullScreen != 1 || o.musicVol != 5 || o.soundVol != 5) return "not the first-start values";
            o.saveOptions();
            return "";
        });
        EXPECT_EQ(r, "");
        EXPECT_EQ(kind(settings), "file");
        EXPECT_EQ(kind(settings + U".bad"), c.keptAs);
        TOptions o;
        o.loadOptions();
        EXPECT_EQ(o.musicVol, 5);
    }
    std::remove((path + ".bad").c_str());
    std::remove(path.c_str());
    // Text readers in general refuse them the same way.
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    EXPECT_EQ(inChild([&] { return plat::loadText(settings) ? std::string("read a pipe") : std::string(); }), "");
}

// Root reads anything, so the unreadable case runs as an unprivileged user owning the folders.
TEST_F(HostileUserFiles, UnreadableFilesAreKeptBesideTheNewOnes) {
    const std::string docs = plat::toUtf8(myDocsFolder);
    writeFile(TProfileManager::mainFile, twoPlayers);
    const std::string settingsBytes = "settings {\n\tfullScreen = 0\n\tmusicVolume = 2\n}\n\n";
    writeFile(settings, settingsBytes);
    for (const UString& f : {TProfileManager::mainFile, settings}) chmod(plat::toUtf8(f).c_str(), 0);
    if (!handTo(docs)) GTEST_SKIP() << "cannot give the user folder to an unprivileged user";
    const std::string r = inChild(
        [&]() -> std::string {
            if (access(plat::toUtf8(settings).c_str(), R_OK) == 0) return "skip: the file stays readable";
            profileManager->loadProfiles();
            if (!profileManager->profiles.empty()) return "read an unreadable list";
            profileManager->save();
            TOptions o;
            o.loadOptions();
            if (o.fullScreen != 1 || o.musicVol != 5) return "not the first-start values";
            o.saveOptions();
            return "";
        },
        true);
    if (r.rfind("skip:", 0) == 0) GTEST_SKIP() << r;
    ASSERT_EQ(r, "");
    for (const UString& f : {TProfileManager::mainFile, settings}) chmod(plat::toUtf8(f + U".bad").c_str(), 0644);
    EXPECT_EQ(bytes(TProfileManager::mainFile + U".bad"), twoPlayers);
    EXPECT_EQ(bytes(settings + U".bad"), settingsBytes);
    EXPECT_EQ(kind(TProfileManager::mainFile), "file");
    EXPECT_EQ(kind(settings), "file");
}

// A link planted where a save used to put its temporary file receives nothing, and the saved
// file never becomes that link.
TEST_F(HostileUserFiles, PlantedTemporaryLinkIsNeverFollowed) {
    const std::string victim = plat::toUtf8(TProfileManager::path) + "victim.txt";
    writeFile(plat::fromUtf8(victim), "untouched");
    for (const UString& file : {settings, TProfileManager::mainFile}) {
        SCOPED_TRACE(plat::toUtf8(file));
        const std::string tmp = plat::toUtf8(file) + ".tmp";
        ASSERT_EQ(symlink(victim.c_str(), tmp.c_str()), 0);
        if (file == settings) {
            TOptions o;
            o.musicVol = 7;
            o.saveOptions();
        } else {
            profileManager->save();
        }
        EXPECT_EQ(bytes(plat::fromUtf8(victim)), "untouched");
        EXPECT_EQ(kind(file), "file");
        EXPECT_EQ(kind(plat::fromUtf8(tmp)), "link");
        std::remove(tmp.c_str());
    }
    TOptions o;
    o.loadOptions();
    EXPECT_EQ(o.musicVol, 7);
}

// The list is read and written in one pass: names in any letter case of the keys, the first of
// two equal keys, and the writer's bytes stay as they were.
TEST_F(HostileUserFiles, LongListReadsAndWritesAsBefore) {
    std::string text = "Profiles {\n\ti = 3000\n\tActProfile = \"NULL\"\n";
    for (int k = 1; k <= 3000; ++k) {
        std::string name = "P" + std::to_string(k);
        std::string id;
        for (char ch : name) id += std::to_string(static_cast<unsigned char>(std::toupper(ch))) + "-";
        text += "\tProfile" + std::to_string(k) + " = \"" + name + "\", \"" + id + "\"\n";
    }
    text += "}\n\n";
    writeFile(TProfileManager::mainFile, text);
    profileManager->loadProfiles();
    ASSERT_EQ(profileManager->profiles.size(), 3000u);
    EXPECT_EQ(profileManager->profiles[2999]->name, U"P3000");
    profileManager->save();
    EXPECT_EQ(bytes(TProfileManager::mainFile), text);

    writeFile(TProfileManager::mainFile,
              "profiles {\n\tI = 2\n\tPROFILE1 = \"Ann\", \"65-78-78-\"\n\tprofile2 = \"Bob\", \"x\"\n"
              "\tProfile2 = \"Cy\", \"67-89-\"\n}\n");
    profileManager->loadProfiles();
    ASSERT_EQ(profileManager->profiles.size(), 2u);
    EXPECT_EQ(profileManager->profiles[1]->name, U"Bob");
}

}  // namespace
