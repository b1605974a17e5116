/*
 * Runs the built program once on a one-isomer graph file and checks its exit status, standard
 * error and both files it leaves.
 */
#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

TEST(TypicalRun, DodecahedronMatchedWithItsOwnResult) {
  TempFolder folder;
  folder.copyData("C20.w0d");
  // The last file name is the run's own result, hence the pair 1 and 1.
  ProgramResult run = runProgram(
      folder.path(), answers({"C20.w0d", "20", "1", "0", "result.txt", ""}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(folder.read("result.txt"), crlf("           1  -31.5278640450004     \n"));
  EXPECT_EQ(folder.read("relat.txt"), crlf("           1           1\n"));
}

}  // namespace
}  // namespace kavenor::testing
