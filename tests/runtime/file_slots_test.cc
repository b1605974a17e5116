// Opening, using and closing the file slots in the current working folder.
#include "runtime/file_slots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "inside_folder.h"
#include "support/temp_folder.h"
#include "records/free_form_read.h"
#include "records/run_stop.h"
#include "support/stop_of.h"

namespace kavenor {
namespace {

using testing::InsideFolder;
using testing::TempFolder;

// A fresh current working folder; every slot is empty again afterwards.
class FileSlots : public ::testing::Test {
 protected:
  // The slots outlive the fixture object, so they are emptied here even when a test ended early. A
  // RunStop has to be caught, since an exception leaving a destructor ends the process. The body
  // runs before the members are destroyed, so the files are closed while the folder is still the
  // working folder.
  ~FileSlots() override {
    try {
      closeAllSlots();
    } catch (const RunStop& stop) {
      ADD_FAILURE() << "closing the slots stopped: " << stop.message();
    }
  }

  std::string fullPath(const std::string& name) const { return here_ + "/" + name; }

  // The order of these three members matters: the folder is made, then entered, and only then is
  // its name read into here_. Destruction goes the other way, so the previous working folder is
  // back before folder_ is destroyed.
  TempFolder folder_;
  InsideFolder inside_{folder_.path()};
  std::string here_ = InsideFolder::current();
};

// The word struct is needed in the type because the function stat has the same name. If the call
// fails, the test is marked as failed and the zeroed structure is returned.
struct stat statOf(const std::string& name) {
  struct stat info {};
  EXPECT_EQ(::stat(name.c_str(), &info), 0) << name << ": " << std::strerror(errno);
  return info;
}

TEST_F(FileSlots, OldOnAMissingFileIsTheMissingFileStopWithTheFullPath) {
  folder_.write("plain.txt", "x\n");
  struct MissingCase {
    std::string typed;
    std::string reported;
  };
  // The first name is 11 characters and 69 blanks, a field of 80; outer blanks are dropped before
  // the path is built, while the blank inside "no folder" stays. A missing parent folder, and a
  // plain file used as a folder, count as a missing file too, not as an open failure.
  const MissingCase cases[] = {
      {"missing.w0d" + std::string(69, ' '), fullPath("missing.w0d")},
      {"  missing.w0d  ", fullPath("missing.w0d")},
      {"no folder/C60.w0d", fullPath("no folder/C60.w0d")},
      {"plain.txt/C60.w0d", fullPath("plain.txt/C60.w0d")},
      {fullPath("gone.txt"), fullPath("gone.txt")},
  };
  for (const MissingCase& c : cases) {
    std::optional<RunStop> stop = stopOf([&] { openSlot(Slot::kInput, c.typed, OpenStatus::kOld); });
    ASSERT_TRUE(stop) << c.typed;
    EXPECT_EQ(stop->code(), StopCode::kMissingFile) << c.typed;
    EXPECT_EQ(stop->message(), "file not found, unit 10, file " + c.reported);
    EXPECT_EQ(stop->systemText(), "") << c.typed;
    EXPECT_FALSE(folder_.exists("missing.w0d")) << "\"old\" created the file";
  }
}

TEST_F(FileSlots, OldReadsTheFileFromItsStartUnderItsFullPath) {
  folder_.write("C20.txt", "1 2\r\n3\r\n");
  // Two leading blanks, seven characters of name and 71 trailing blanks make a field of 80.
  openSlot(Slot::kInput, "  C20.txt" + std::string(71, ' '), OpenStatus::kOld);
  EXPECT_EQ(slotFileName(Slot::kInput), fullPath("C20.txt"));
  std::int32_t a = 0, b = 0, c = 0;
  // Each read takes a record of its own: the first takes 1 and 2, the second begins at the next
  // line and takes 3. The read without values further down still needs a record, so it meets the
  // end of the file.
  readFreeForm(slotSource(Slot::kInput), a, b);
  readFreeForm(slotSource(Slot::kInput), c);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  std::optional<RunStop> stop = stopOf([] { readFreeForm(slotSource(Slot::kInput)); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->message(), "end-of-file during read, unit 10, file " + fullPath("C20.txt"));
  closeSlot(Slot::kInput);
  EXPECT_EQ(folder_.read("C20.txt"), "1 2\r\n3\r\n");
}

TEST_F(FileSlots, ReplaceCreatesAMissingFileEmpty) {
  openSlot(Slot::kResult, "result.txt", OpenStatus::kReplace);
  ASSERT_TRUE(folder_.exists("result.txt"));
  EXPECT_EQ(statOf("result.txt").st_size, 0);
  EXPECT_EQ(slotFileName(Slot::kResult), fullPath("result.txt"));
}

TEST_F(FileSlots, ReplaceEmptiesAnExistingFileInPlace) {
  folder_.write("result.txt", "old contents\r\n");
  // The mode is set before the open so that the comparison of st_mode can tell an emptied file
  // from one made anew with other permissions. The equal inode and device numbers show that it is
  // the same file.
  ASSERT_EQ(::chmod("result.txt", 0640), 0);
  struct stat before = statOf("result.txt");
  openSlot(Slot::kResult, "result.txt", OpenStatus::kReplace);
  struct stat after = statOf("result.txt");
  EXPECT_EQ(after.st_size, 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was made anew";
  EXPECT_EQ(after.st_dev, before.st_dev);
  EXPECT_EQ(after.st_mode, before.st_mode);
}

// "keep" opens as "replace" does but leaves the bytes, which can be read
// and cut back; writing goes on after the cut.
TEST_F(FileSlots, KeepLeavesTheBytesUntilTheyAreCutBack) {
  folder_.write("result.txt", "first\r\nsecond\r\nthi");
  struct stat before = statOf("result.txt");
  openSlot(Slot::kResult, "result.txt", OpenStatus::kKeep);
  EXPECT_EQ(folder_.read("result.txt"), "first\r\nsecond\r\nthi");
  // Offsets count from 0 and include the line ends: "first" takes bytes 0 to 6, "second" 7 to 14,
  // and the unfinished "thi" 15 to 17, which gives 18. Asking for 10 bytes at 15 therefore returns
  // three. Cutting to 15 removes just the unfinished record, and the next one starts there, with
  // the leading blank of a free-form record.
  EXPECT_EQ(slotFileLength(Slot::kResult), 18u);
  EXPECT_EQ(slotBytes(Slot::kResult, 7, 8), "second\r\n");
  EXPECT_EQ(slotBytes(Slot::kResult, 15, 10), "thi") << "fewer bytes at the end";
  cutSlotTo(Slot::kResult, 15);
  slotSink(Slot::kResult).writeFreeForm({FreeText{"third"}});
  closeSlot(Slot::kResult);
  EXPECT_EQ(folder_.read("result.txt"), "first\r\nsecond\r\n third\r\n");
  EXPECT_EQ(statOf("result.txt").st_ino, before.st_ino);
}

TEST_F(FileSlots, KeepCreatesAMissingFileEmpty) {
  openSlot(Slot::kListing, "isomat.txt", OpenStatus::kKeep);
  EXPECT_EQ(slotFileLength(Slot::kListing), 0u);
  // Cutting an empty file to length 0 is allowed and leaves it empty.
  cutSlotTo(Slot::kListing, 0);
  closeSlot(Slot::kListing);
  EXPECT_EQ(folder_.read("isomat.txt"), "");
}

// The refusals of "replace" hold for "keep": the run's own input is not
// written through another slot.
TEST_F(FileSlots, KeepRefusesTheRunsOwnInput) {
  folder_.write("isomat.txt", "graph\n");
  // The input is opened first because the refusal depends on the input slot already holding this
  // file. It shows as a kWrite stop, not as kOpenFailure.
  openSlot(Slot::kInput, "isomat.txt", OpenStatus::kOld);
  const std::optional<RunStop> stop =
      stopOf([] { openSlot(Slot::kListing, "isomat.txt", OpenStatus::kKeep); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code(), StopCode::kWrite);
  EXPECT_EQ(folder_.read("isomat.txt"), "graph\n");
}

TEST_F(FileSlots, RecordsReachTheFileAsSoonAsTheyEnd) {
  openSlot(Slot::kListing, "isomat.txt", OpenStatus::kReplace);
  RecordSink& sink = slotSink(Slot::kListing);
  sink.writeFreeForm({FreeText{"first"}});
  EXPECT_EQ(folder_.read("isomat.txt"), " first\r\n");
  // The false leaves the record open, so its "1" is held back from the file. The writeFreeForm
  // call without values then ends that same record: the file gains "1" and a line end, with no
  // leading blank and no extra empty line.
  sink.writeFixedLayout({IntegerField{1, 1}}, false);
  EXPECT_EQ(folder_.read("isomat.txt"), " first\r\n") << "a pending record reached the file";
  sink.writeFreeForm();
  EXPECT_EQ(folder_.read("isomat.txt"), " first\r\n1\r\n");
  closeSlot(Slot::kListing);
  EXPECT_EQ(folder_.read("isomat.txt"), " first\r\n1\r\n");
}

TEST_F(FileSlots, ClosingAnEmptySlotDoesNothing) {
  for (Slot slot : {Slot::kInput, Slot::kListing, Slot::kResult}) {
    EXPECT_FALSE(stopOf([&] { closeSlot(slot); })) << unitOf(slot);
  }
  openSlot(Slot::kRelation, "relat.txt", OpenStatus::kReplace);
  closeSlot(Slot::kRelation);
  EXPECT_FALSE(stopOf([] { closeSlot(Slot::kRelation); })) << "second close";
  EXPECT_TRUE(folder_.exists("relat.txt")) << "closing deleted the file";
}

TEST_F(FileSlots, SlotIsEmptyAgainAfterAFailedOpen) {
  // The failed open must not leave the slot taken, as the same slot is opened again below without
  // a closeSlot between.
  ASSERT_TRUE(stopOf([] { openSlot(Slot::kInput, "missing.w0d", OpenStatus::kOld); }));
  folder_.write("there.w0d", "5\n");
  openSlot(Slot::kInput, "there.w0d", OpenStatus::kOld);
  std::int32_t value = 0;
  readFreeForm(slotSource(Slot::kInput), value);
  EXPECT_EQ(value, 5);
}

TEST_F(FileSlots, FolderNamedAsAFileIsTheOpenFailureStopWithSystemText) {
  std::filesystem::create_directory(folder_ / "folder");
  // Both ways of opening must end in the same stop. Unlike the missing-file stop, whose system
  // text is empty, this one carries the system's words for EISDIR.
  for (OpenStatus status : {OpenStatus::kOld, OpenStatus::kReplace}) {
    const char* mode = status == OpenStatus::kOld ? "old" : "replace";
    std::optional<RunStop> stop = stopOf([&] { openSlot(Slot::kInput, "folder", status); });
    ASSERT_TRUE(stop) << mode;
    EXPECT_EQ(stop->code(), StopCode::kOpenFailure) << mode;
    EXPECT_EQ(stop->message(), "open failure, unit 10, file " + fullPath("folder")) << mode;
    EXPECT_EQ(stop->systemText(), std::strerror(EISDIR)) << mode;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "folder"));
}

TEST_F(FileSlots, CloseAllSlotsKeepsEveryFile) {
  folder_.write("graph.w0d", "1\n");
  openSlot(Slot::kInput, "graph.w0d", OpenStatus::kOld);
  openSlot(Slot::kListing, "isomat.txt", OpenStatus::kReplace);
  openSlot(Slot::kResult, "result.txt", OpenStatus::kReplace);
  // The integer takes 12 columns and the real number the 24 after it, including five trailing
  // blanks.
  slotSink(Slot::kResult).writeFreeForm({1, 1.5});
  closeAllSlots();
  EXPECT_EQ(folder_.read("graph.w0d"), "1\n");
  EXPECT_EQ(folder_.read("isomat.txt"), "");
  EXPECT_EQ(folder_.read("result.txt"), "           1   1.50000000000000     \r\n");
  // Opening the slot again shows that closeAllSlots released it, and the file just written is
  // emptied by it.
  openSlot(Slot::kResult, "result.txt", OpenStatus::kReplace);
  EXPECT_EQ(folder_.read("result.txt"), "") << "slot 12 was still held";
}

}  // namespace
}  // namespace kavenor
