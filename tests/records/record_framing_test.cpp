// The framing walk that tells a data file cut short from a whole one.
#include "records/record_framing.h"

#include <gtest/gtest.h>

#include <string>

#include "records/record_writer.h"
#include "support/temp_dir.h"

namespace kestrel {
namespace {

TEST(RecordFraming, CountsWholeRecordsAndTellsAFileCutShort) {
  testing::TempDir dir;
  RecordLabel label{.kind = "GRID", .name = "TEMP", .lx = 3, .ly = 1, .npack = 1};
  write_record_file("whole", {{label, {1, 2, 3}}, {label, {4, 5, 6}}});
  const std::string whole = testing::slurp("whole");
  // The bytes one framed label takes. Both records are the same size, so half the whole file plus
  // this ends the cut just after the second label.
  const std::size_t label_frame = 8 + 64;
  const struct {
    const char* what;
    std::string bytes;
    int64_t records;
    bool cut_short;
  } cases[] = {
      {"whole", whole, 2, false},
      {"empty", "", 0, false},
      {"inside the last data record", whole.substr(0, whole.size() - 5), 1, true},
      {"a label without its data record", whole.substr(0, whole.size() / 2 + label_frame), 1,
       true},
      {"inside a length word", whole.substr(0, whole.size() / 2 + 2), 1, true},
  };
  // records counts whole label-and-data pairs: two for the whole file, and one once the second
  // pair is cut anywhere, even inside its label's length word.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::spit("data", c.bytes);
    const RecordFraming f = scan_record_framing("data");
    // readable stays true even for the empty file, and size always equals the bytes written; only
    // a file that cannot be opened, as below, is unreadable.
    EXPECT_TRUE(f.readable);
    EXPECT_EQ(f.size, static_cast<int64_t>(c.bytes.size()));
    EXPECT_EQ(f.records, c.records);
    EXPECT_EQ(f.cut_short, c.cut_short);
  }
  EXPECT_FALSE(scan_record_framing("missing").readable);
}

}  // namespace
}  // namespace kestrel
