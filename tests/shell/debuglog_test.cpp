// The developer's debug log: created with its header, lines appended and cut
// to the buffer, and nothing at all where the file cannot be opened.
#include "shell/debuglog.h"

#include "tests/filetext.h"
#include "tests/scratchfolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using zelk::test::fileText;

void out(const fs::path& path, const char* format, ...) __attribute__((format(printf, 2, 3)));
void out(const fs::path& path, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    Zelk::debugLogOut(path.c_str(), format, args);
    va_end(args);
}

class DebugLog : public ::testing::Test {
protected:
    zelk::test::ScratchFolder scratch;
    const fs::path& dir = scratch.path();
};

TEST_F(DebugLog, InitEmptiesTheFileAndLinesAreAppended)
{
    const fs::path log = dir / "debug.txt";
    std::ofstream(log) << "old text";
    Zelk::debugLogInit(log.c_str());
    EXPECT_EQ(fileText(log), "DEBUG:\n");

    out(log, "block %d of %s\n", 3, "Main");
    out(log, "%.2f", 0.5);
    EXPECT_EQ(fileText(log), "DEBUG:\nblock 3 of Main\n0.50");
}

TEST_F(DebugLog, ALongLineIsCutTo255Characters)
{
    const fs::path log = dir / "debug.txt";
    Zelk::debugLogInit(log.c_str());
    const std::string line(600, 'x');
    out(log, "%s", line.c_str());
    EXPECT_EQ(fileText(log), "DEBUG:\n" + std::string(255, 'x'));
}

TEST_F(DebugLog, NothingHappensWhereTheFileCannotBeOpened)
{
    const fs::path missing = dir / "no folder" / "debug.txt";
    Zelk::debugLogInit(missing.c_str());
    out(missing, "text %d", 1);
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    // a link planted where the log goes is not followed
    const fs::path target = dir / "target.txt";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, dir / "link.txt");
    Zelk::debugLogInit((dir / "link.txt").c_str());
    out(dir / "link.txt", "text");
    EXPECT_EQ(fileText(target), "keep");

    // the fixed path of the log is no folder here
    ASSERT_FALSE(fs::exists(fs::path(Zelk::kDebugLogPath).parent_path()));
    MessageInit();
    MessageOut("%d", 7);
    EXPECT_FALSE(fs::exists(Zelk::kDebugLogPath));
}

} // namespace
