/*
 * Checks that a FolderLock keeps a second holder out, in this process and in a forked one, until
 * the first is destroyed.
 */
#include "platform/file/FolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "tests/platform/TempFolder.h"
#include "tests/support/BrowserBuildSkip.h"

namespace engine {
namespace {
using testing::TempFolder;

TEST(FolderLock, ASecondHolderFindsTheFolderInUseUntilTheFirstGoes) {
  ZA_SKIP_IN_BROWSER_BUILD("fork");
  TempFolder temp;
  auto first = std::make_unique<FolderLock>(temp.path());
  EXPECT_TRUE(first->held());
  {
    FolderLock second(temp.path());
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.inUse());
    EXPECT_NE(second.problem().find(temp.path().string()), std::string::npos) << second.problem();
  }
  // Another process sees it too.
  const pid_t child = ::fork();
  // Exit code 0 means in use; _exit skips the destructors, so the child's copies of temp and first
  // clean up nothing.
  if (child == 0) ::_exit(FolderLock(temp.path()).inUse() ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  first.reset();
  EXPECT_TRUE(FolderLock(temp.path()).held());
  // The temporary lock above ended with its statement, so nothing holds the folder here.
  EXPECT_TRUE(std::filesystem::is_empty(temp.path())) << "no lock file is left behind";
}

}  // namespace
}  // namespace engine
