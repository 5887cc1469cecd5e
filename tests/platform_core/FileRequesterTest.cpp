// The desktop file requester through a stand-in "zenity" on PATH: the arguments it is given
// (each file name one argument, never a shell line), a chosen path, a cancel, and no requester.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "platform/FileRequester.h"
#include "support/TestEnv.h"

namespace {

class FileRequesterTest : public ::testing::Test {
protected:
    std::string dir, oldPath, oldNoDialogs;
    void SetUp() override {
        dir = qmtest::makeTempDir("qm-zenity-");
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        oldNoDialogs = std::getenv("QM_NO_DIALOGS") ? std::getenv("QM_NO_DIALOGS") : "";
        unsetenv("QM_NO_DIALOGS");
        setenv("PATH", dir.c_str(), 1);  // only the stand-in can be found
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        if (!oldNoDialogs.empty()) setenv("QM_NO_DIALOGS", oldNoDialogs.c_str(), 1);
    }
    // A stand-in that writes each argument on its own line to args.txt, prints out and exits.
    void standIn(const std::string& out, int code) {
        const std::string p = dir + "/zenity";
        std::ofstream f(p);
        f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << dir << "/args.txt'\n";
        if (!out.empty()) f << "printf '%s\\n' '" << out << "'\n";
        f << "exit " << code << "\n";
        f.close();
        chmod(p.c_str(), 0755);
    }
    std::string args() {
        std::ifstream f(dir + "/args.txt");
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(FileRequesterTest, ChosenFileAndItsArguments) {
    standIn("/levels/my level.lvl", 0);
    const auto r = plat::requestFile(U"Save level", U"Level files (*.lvl) :lvl", U"/res/data/levels; rm -rf x", true);
    ASSERT_EQ(r.result, plat::FileRequest::Result::Chosen);
    EXPECT_EQ(plat::toUtf8(r.path), "/levels/my level.lvl");
    EXPECT_EQ(args(),
              "--file-selection\n--title=Save level\n--filename=/res/data/levels; rm -rf x/\n"
              "--file-filter=Level files (*.lvl) | *.lvl\n--save\n--confirm-overwrite\n");
}

TEST_F(FileRequesterTest, CancelNoRequesterAndDialogsOff) {
    standIn("", 1);
    EXPECT_EQ(plat::requestFile(U"Open level", U"Level files (*.lvl) :lvl", U"/tmp", false).result,
              plat::FileRequest::Result::Cancelled);
    EXPECT_EQ(args().find("--save"), std::string::npos);
    setenv("QM_NO_DIALOGS", "1", 1);
    EXPECT_EQ(plat::requestFile(U"Open level", U"", U"/tmp", false).result, plat::FileRequest::Result::Unavailable);
    unsetenv("QM_NO_DIALOGS");
    std::remove((dir + "/zenity").c_str());
    EXPECT_EQ(plat::requestFile(U"Open level", U"", U"/tmp", false).result, plat::FileRequest::Result::Unavailable);
}

}  // namespace
