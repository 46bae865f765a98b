// The main of every test program: GoogleTest with the leak check after each test, in a temporary folder
// of the program's own.
#include <gtest/gtest.h>

#include "ktest/KFileTesting.h"
#include "ktest/KLeakCheck.h"
#include "ruvofoundation/KFiles.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Whatever a test, the library or a child process leaves in the temporary folder lands here, where
  // no other program's files come and go.
  const ktest::TempDir programTemp;
  // Others may pass through but neither list nor write: a test whose child gives up its rights still
  // reaches the files it made.
  ktest::LetOthersPassThrough(programTemp.path());
  const ktest::TempFolderOverride useProgramTemp(programTemp.path());
  // The foundation library's folder is there from the start, as on any machine that ran the host once,
  // so only what tests leave inside it counts.
  ruvo::RuvoGetTempFolder();
  ::testing::UnitTest::GetInstance()->listeners().Append(new ktest::LeakCheck(programTemp.path()));
  return RUN_ALL_TESTS();
}
