// One splice joining file after file to one stream, as kestrel-pages merges
// the outputs of many runs, gives the bytes that runs one after another in
// one directory give, without reading the joined stream again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "output/metafile_splice.h"
#include "output/postscript_splice.h"
#include "output/putmeta.h"
#include "output/scoped_env.h"
#include "output/splice.h"
#include "support/temp_dir.h"

namespace {

using kestrel::testing::ScopedEnv;
using kestrel::testing::slurp;
using kestrel::testing::spit;
using kestrel::testing::TempDir;

// What runs one after another build: each file merged as a run's "gmeta".
std::string merged_by_runs(const std::vector<std::string>& files) {
  std::filesystem::remove("aaasput");
  for (const std::string& f : files) {
    spit("gmeta", f);
    EXPECT_EQ(kestrel::merge_output(kestrel::output_kind_from_environment()), 0);
  }
  return slurp("aaasput");
}

// What one splice builds from the same files in one stream.
std::string merged_by_one_splice(const std::vector<std::string>& files,
                                 std::unique_ptr<kestrel::Splice> splice) {
  std::FILE* acc = std::fopen("joined", "w+b");
  EXPECT_NE(acc, nullptr);
  for (const std::string& f : files) {
    spit("in", f);
    std::FILE* in = std::fopen("in", "rb");
    EXPECT_EQ(kestrel::splice_streams(*splice, in, acc), 0);
    std::fclose(in);
  }
  std::fclose(acc);
  return slurp("joined");
}

std::string pages(int first, int count) {
  std::string s;
  for (int p = first; p < first + count; ++p)
    s += "%%Page: " + std::to_string(p) + " x\n" + std::to_string(p) +
         " 0 moveto showpage\n";
  return s;
}
const std::string kHead = "%!PS-Adobe-3.0\n%%Pages: (atend)\n%%EndProlog\n";
const std::string kLong = "% " + std::string(9000, 'L') + "\n";

TEST(SpliceStreams, PostScriptJoinedInOneStreamAsRunsJoinThem) {
  TempDir dir;
  ScopedEnv env{"NCAROUTPUT", "PS"};
  // Documents whose ends the old file's scan treats in its own ways: a
  // trailer, a placeholder just before the final lines (overwritten by the
  // next document), lines longer than the line buffer, "%%EOF" alone.
  const std::vector<std::string> files = {
      kHead + pages(1, 2) + "%%Trailer\n%%Pages: 2\n%%EOF\n",
      kHead + pages(1, 1) + "%%Pages: (at end)\n%%EOF\n",
      kHead + kLong + pages(1, 3) + kLong + "%%Trailer\n%%Pages: 3\n%%EOF\n",
      kHead + pages(1, 1) + "%%Trailer\n%%Pages: (atend)\n%%EOF\n",
      kHead + pages(1, 2) + "%%EOF\n",
  };
  const std::string by_runs = merged_by_runs(files);
  EXPECT_EQ(merged_by_one_splice(files, kestrel::postscript_splice()), by_runs);
  EXPECT_NE(by_runs.find("%%Page: 9 9\n"), std::string::npos);
  EXPECT_EQ(by_runs.substr(by_runs.size() - 17), "%%Pages: 9\n%%EOF\n");
}

TEST(SpliceStreams, MetafileJoinedInOneStreamAsRunsJoinThem) {
  TempDir dir;
  ScopedEnv env{"NCAROUTPUT", std::nullopt};
  // Records that tell their file and place: opening, frames, closing (their
  // headers say so, as a merge into an accumulated metafile checks).
  auto metafile = [](char tag, int records) {
    std::string s;
    for (int r = 0; r < records; ++r) {
      std::string record(1440, static_cast<char>(tag + r));
      record[2] = r == 0 ? 0x34 : r == records - 1 ? 0x32 : 0x30;
      record[4] = 0;
      record[5] = r == 0 ? 0x20 : r == records - 1 ? 0x40 : 0x00;
      s += record;
    }
    return s;
  };
  const std::vector<std::string> files = {metafile('a', 3), metafile('k', 4),
                                          metafile('u', 2)};
  EXPECT_EQ(merged_by_one_splice(files, kestrel::metafile_splice()),
            merged_by_runs(files));
}

}  // namespace
