// The kinds of output, their file names, the recognition of a file's format
// and the refusal to join pages to output of another format.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "output/accumulated_outputs.h"
#include "output/file_format.h"
#include "output/frame_files.h"
#include "output/metafile_records.h"
#include "output/output_kind.h"
#include "output/postscript_pages.h"
#include "output/putmeta.h"
#include "output/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using namespace kestrel;
using kestrel::testing::ScopedEnv;
using kestrel::testing::slurp;
using kestrel::testing::spit;
using kestrel::testing::TempDir;

// One reading of NCAROUTPUT for the workstation and the merge: the first
// 20 characters, trailing blanks not counted, case-sensitive.
TEST(OutputKind, NcaroutputIsReadByItsFirstTwentyCharacters) {
  struct Case {
    std::optional<std::string> value;
    OutputKind kind;
  };
  // "PDF" followed by 17 blanks is exactly 20 characters (3 + 17), so the "X" at position 21 is
  // never read and the value stays "PDF". With 16 blanks the "X" becomes the 20th character and
  // the value no longer names a kind.
  const std::string blanks17(17, ' ');
  // Unset and empty values both give Metafile. Trailing blanks are dropped, but a leading blank,
  // lower case or a longer word such as "PSX" matches nothing and falls back to Metafile.
  const Case cases[] = {
      {std::nullopt, OutputKind::Metafile},
      {"", OutputKind::Metafile},
      {"PS", OutputKind::PostScript},
      {"PS ", OutputKind::PostScript},
      {"PS" + std::string(18, ' ') + "junk", OutputKind::PostScript},
      {"PDF", OutputKind::Pdf},
      {"PDF  ", OutputKind::Pdf},
      {"PDF" + blanks17 + "X", OutputKind::Pdf},
      {"PDF" + blanks17.substr(1) + "X", OutputKind::Metafile},
      {"PNG", OutputKind::Png},
      {"SVG", OutputKind::Svg},
      {"EPS", OutputKind::Eps},
      {"pdf", OutputKind::Metafile},
      {" PNG", OutputKind::Metafile},
      {"PSX", OutputKind::Metafile},
  };
  // Each value is checked through both readings: ncaroutput_kind on the raw pointer and drawn_kind
  // on what envstr_of makes of it. The two must give the same kind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.value_or("(unset)"));
    // nullptr is how an unset variable reaches both readers.
    const char* v = c.value ? c.value->c_str() : nullptr;
    EXPECT_EQ(ncaroutput_kind(v), c.kind);
    EXPECT_EQ(drawn_kind(envstr_of(v)), c.kind);
  }
}

// frame_file pads the number to six digits, and a seven-digit number keeps all seven. frame_number
// accepts a name only with the same prefix and extension, at least six digits and a nonzero
// number.
TEST(OutputKind, FrameFilesAreNumberedWithSixDigits) {
  EXPECT_EQ(frame_file("aaasput", OutputKind::Png, 1), "aaasput.000001.png");
  EXPECT_EQ(frame_file("gmeta", OutputKind::Svg, 1234567), "gmeta.1234567.svg");
  EXPECT_EQ(frame_number("aaasput.000012.png", "aaasput", OutputKind::Png), 12);
  EXPECT_EQ(frame_number("aaasput.1234567.eps", "aaasput", OutputKind::Eps),
            1234567);
  // Rejected in turn: another extension, too few digits, a non-digit, frame zero, another prefix,
  // and no number at all.
  for (const char* other : {"aaasput.000012.svg", "aaasput.12.png",
                            "aaasput.00001x.png", "aaasput.000000.png",
                            "gmeta.000001.png", "aaasput.png"})
    EXPECT_EQ(frame_number(other, "aaasput", OutputKind::Png), std::nullopt)
        << other;
  // The run writes gmeta and the accumulation is aaasput, each with the kind's extension.
  // PostScript gets no extension.
  EXPECT_EQ(run_file(OutputKind::Pdf), "gmeta.pdf");
  EXPECT_EQ(accumulated_file(OutputKind::Pdf), "aaasput.pdf");
  EXPECT_EQ(accumulated_file(OutputKind::PostScript), "aaasput");
}

// A metafile's first 6 bytes: a CGM record that begins the metafile, then
// BEGIN METAFILE (class 0, element 1, long form).
const std::string kMetafileHead("\x02\x2a\x34\x00\x00\x3f", 6);

TEST(FileFormat, RecognisesEachKindByItsFirstBytes) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string content;
    FileFormat::Status status;
    OutputKind kind;
  };
  using S = FileFormat::Status;
  // An empty file is Empty rather than Unknown. An XML prolog counts as SVG only when an svg
  // element follows it. A head differing from kMetafileHead in its third byte is Unknown.
  const Case cases[] = {
      {"metafile", kMetafileHead + std::string(1434, ' '), S::Known,
       OutputKind::Metafile},
      {"PostScript", "%!PS-Adobe-2.0\n%%Pages: (atend)\n", S::Known,
       OutputKind::PostScript},
      {"EPS", "%!PS-Adobe-3.0 EPSF-3.0\n", S::Known, OutputKind::Eps},
      {"PDF", "%PDF-1.5\n", S::Known, OutputKind::Pdf},
      {"PNG", std::string("\x89PNG\r\n\x1a\n", 8) + "rest", S::Known,
       OutputKind::Png},
      {"SVG", "<?xml version=\"1.0\"?>\n<svg width=\"1\">", S::Known,
       OutputKind::Svg},
      {"empty", "", S::Empty, OutputKind::Metafile},
      {"text", "hello\n", S::Unknown, OutputKind::Metafile},
      {"XML without svg", "<?xml version=\"1.0\"?><html/>", S::Unknown,
       OutputKind::Metafile},
      {"record of another type", std::string("\x02\x2a\x54\x00\x00\x3f", 6),
       S::Unknown, OutputKind::Metafile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spit("f", c.content);
    const FileFormat f = recognise("f");
    EXPECT_EQ(f.status, c.status);
    // The kind is compared only for Known results; for the other statuses the Case's kind is not
    // checked.
    if (c.status == S::Known) {
      EXPECT_EQ(f.kind, c.kind);
    }
  }
  // A path that does not exist is Missing, which is kept apart from Empty.
  EXPECT_EQ(recognise("missing").status, S::Missing);
}

// Three 1440-byte records: the opening one, one frame, the closing one.
std::string metafile_records(int frames) {
  // Every record is padded with blanks to 1440 bytes: 6 + 1434 for the first, and 4 + 1436 for the
  // frame and the closing one.
  std::string first = kMetafileHead + std::string(1434, ' ');
  std::string frame("\x00\x68\x38\x00", 4);
  frame += std::string(1436, ' ');
  std::string last("\x00\x02\x32\x00", 4);
  last += std::string(1436, ' ');
  std::string s = first;
  // There are frames copies of the frame record between the opening and closing records, so
  // records = frames + 2.
  for (int i = 0; i < frames; ++i) s += frame;
  return s + last;
}

// A whole metafile gives its records and frames; a damaged one (cut short,
// two joined by cat, bytes of no metafile) the fault kestrel-pages names.
TEST(MetafileRecords, CountsFramesAndNamesTheFault) {
  // whole has 5 records of 1440 bytes each, 7200 bytes in all.
  const std::string whole = metafile_records(3);
  // Take the cut at 3000 bytes: 3000 = 2 × 1440 + 120, giving two whole records (one a frame) and
  // a 120-byte part record. Four whole records are the opening one and three frames, with no
  // closing record. When two metafiles are joined, counting stops at the first closing record,
  // giving 5 records and 3 frames.
  const struct {
    std::string bytes;
    std::string fault;
    std::size_t records, frames;
  } cases[] = {
      {whole, "", 5, 3},
      {whole.substr(0, 3000),
       "ends in a part record of 120 bytes (records are 1440 bytes): the metafile is truncated", 2,
       1},
      {whole.substr(0, 4 * 1440), "has no record that ends the metafile: it is truncated", 4, 3},
      {whole + metafile_records(1), "records follow the one that ends the metafile", 5, 3},
      {std::string(1440, ' ') + whole, "its first record does not begin a metafile", 0, 0},
      {"", "is empty", 0, 0},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    spit("m", c.bytes);
    // A whole metafile gives an empty fault string alongside its counts.
    const metafile::Shape s = metafile::shape_of("m");
    EXPECT_EQ(s.fault, c.fault);
    EXPECT_EQ(s.records, c.records);
    EXPECT_EQ(s.frames, c.frames);
  }
  EXPECT_EQ(metafile::shape_of("missing").fault, "cannot be opened");
}

TEST(PostScriptPages, OnePageOfAChainOfDocumentsStandsAlone) {
  TempDir dir;
  const std::string header1 =
      "%!PS-Adobe-2.0\n%%Pages: (atend)\n%%EndComments\n/a 1 def\n";
  const std::string header2 = "%!PS-Adobe-2.0\n%%Pages: (atend)\n/b 2 def\n";
  // Two documents are chained here: pages 1 and 2 belong to the first, page 3 to the second. The
  // chain's own "%%Pages: 3" trailer closes the whole file.
  spit("ps", header1 + "%%Page: 1 1\nA showpage\n%%Page: 2 2\nB showpage\n" +
                 "%%DocumentFonts: \n" + header2 +
                 "%%Page: 3 3\nC showpage\n%%Pages: 3\n%%EOF\n");
  PostScriptPages pages("ps");
  EXPECT_EQ(pages.fault(), "");
  // ASSERT stops the test here, so single_page is never asked for a page the count does not hold.
  ASSERT_EQ(pages.count(), 3);
  // Page 2 is rebuilt from its own document's header and renumbered "1 1". The "%%DocumentFonts"
  // line after it is kept, and a fresh trailer with a count of 1 is added.
  EXPECT_EQ(pages.single_page(2),
            header1 + "%%Page: 1 1\nB showpage\n%%DocumentFonts: \n" +
                "%%Trailer\n%%Pages: 1\n%%EOF\n");
  // Page 3 takes the second document's header, not the first. The chain's "%%Pages: 3" and "%%EOF"
  // are replaced by the new trailer.
  EXPECT_EQ(pages.single_page(3), header2 +
                                      "%%Page: 1 1\nC showpage\n"
                                      "%%Trailer\n%%Pages: 1\n%%EOF\n");

  // An EPS header's count is a final count: it becomes 1.
  spit("eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%Pages: 2\n%%EndComments\n"
              "%%Page: 1 1\nA\n%%Page: 2 2\nB\n%%Trailer\nend\n%%EOF\n");
  // The existing "%%Trailer" and its "end" line are kept, and "%%Pages: 1" and "%%EOF" follow
  // them.
  EXPECT_EQ(PostScriptPages("eps").single_page(2),
            "%!PS-Adobe-3.0 EPSF-3.0\n%%Pages: 1\n%%EndComments\n"
            "%%Page: 1 1\nB\n%%Trailer\nend\n%%Pages: 1\n%%EOF\n");

  spit("none", "%!PS-Adobe-2.0\nshowpage\n");
  // PostScript with no "%%Page:" comments cannot be split, and fault reports it.
  EXPECT_NE(PostScriptPages("none").fault().find("no page comments"),
            std::string::npos);
}

// A run of one format into a directory holding output of another: refused
// with 255, every file as it was.
TEST(FormatRefusal, AnotherFormatIsNeverJoined) {
  struct Case {
    const char* ncaroutput;
    const char* run_name;
    std::string run_content;
    const char* acc_name;
    std::string acc_content;
    const char* message;
  };
  const std::string ps = "%!PS-Adobe-2.0\n%%Page: 1 1\n%%Pages: 1\n%%EOF\n";
  const std::string pdf = "%PDF-1.5\n%%EOF\n";
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8);
  // In each case the run file matches NCAROUTPUT while the accumulated file holds another format.
  // Single files and numbered frames are both covered.
  const Case cases[] = {
      {nullptr, "gmeta", metafile_records(1), "aaasput", ps,
       "kestrel: 'aaasput' holds PostScript, this run wrote an NCAR metafile: "
       "the run's pages are not merged\n"},
      {"PS", "gmeta", ps, "aaasput", metafile_records(2),
       "kestrel: 'aaasput' holds an NCAR metafile, this run wrote PostScript: "
       "the run's pages are not merged\n"},
      {"PDF", "gmeta.pdf", pdf, "aaasput", ps,
       "kestrel: 'aaasput' holds PostScript, this run wrote PDF: the run's "
       "pages are not merged\n"},
      {"PS", "gmeta", ps, "aaasput.pdf", pdf,
       "kestrel: 'aaasput.pdf' holds PDF, this run wrote PostScript: the "
       "run's pages are not merged\n"},
      {"SVG", "gmeta.svg", "<svg/>", "aaasput.000001.png", png,
       "kestrel: 'aaasput.000001.png' holds PNG, this run wrote SVG: the "
       "run's pages are not merged\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A fresh TempDir for each case keeps one case's files out of the next.
    TempDir dir;
    // NCAROUTPUT is set, or unset for nullptr, only while env lives.
    ScopedEnv env("NCAROUTPUT",
                  c.ncaroutput ? std::optional<std::string>(c.ncaroutput)
                               : std::nullopt);
    spit(c.run_name, c.run_content);
    spit(c.acc_name, c.acc_content);
    ::testing::internal::CaptureStderr();
    // The refusal names the accumulated file, its format and the run's format on one stderr line.
    EXPECT_EQ(merge_output(kestrel::output_kind_from_environment()), 255);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
    // A refused merge changes neither file by a byte.
    EXPECT_EQ(slurp(c.run_name), c.run_content);
    EXPECT_EQ(slurp(c.acc_name), c.acc_content);
  }
}

TEST(FrameFiles, RunFramesComeInOrderAndAccumulateOnFromTheLast) {
  TempDir dir;
  // The frames are written out of order, so the listing must come back in frame order rather than
  // creation order.
  spit("gmeta.000002.png", "2");
  spit("gmeta.000001.png", "1");
  spit("gmeta.000010.png", "10");
  EXPECT_EQ(run_frames(OutputKind::Png),
            (std::vector<std::string>{"gmeta.000001.png", "gmeta.000002.png",
                                      "gmeta.000010.png"}));
  // clear_run_files returns an empty string here and leaves no run frames behind.
  EXPECT_EQ(clear_run_files(OutputKind::Png), "");
  EXPECT_TRUE(run_frames(OutputKind::Png).empty());
  // A whole PNG of one grey pixel: frames are checked before they merge.
  const std::string only(
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
      "\x00\x01\x00\x00\x00\x01\x08\x00\x00\x00\x00\x3a\x7e\x9b\x55\x00\x00\x00"
      "\x0a\x49\x44\x41\x54\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01\x48\xaf\xa4"
      "\x71\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
      67);
  spit("gmeta.png", only);
  // With no numbered frames present, a lone gmeta.png is the run's single frame.
  EXPECT_EQ(run_frames(OutputKind::Png), std::vector<std::string>{"gmeta.png"});

  spit("aaasput.000007.png", "7");
  spit("aaasput.000003.svg", "3");
  // The SVG frame 3 is not counted for PNG, so the last PNG frame is 7.
  EXPECT_EQ(last_accumulated_frame(OutputKind::Png), 7);
  ScopedEnv env("NCAROUTPUT", "PNG");
  spit("aaasput.000003.svg", "");
  std::filesystem::remove("aaasput.000003.svg");
  // The run frame is appended as 7 + 1 = 8, and gmeta.png itself is left in place.
  EXPECT_EQ(merge_output(kestrel::output_kind_from_environment()), 0);
  EXPECT_EQ(slurp("aaasput.000008.png"), only);
  EXPECT_EQ(slurp("gmeta.png"), only);

  // A frame cut short (a full disk, a file-size limit) is not merged.
  spit("gmeta.png", only.substr(0, 40));
  // The SVG element is never closed.
  spit("gmeta.svg", "<svg width=\"10\"><path d=\"M0 0\"/>");
  for (const char* kind : {"PNG", "SVG"}) {
    SCOPED_TRACE(kind);
    // The PNG frames are removed first so the SVG pass reaches the cut-short check rather than a
    // refusal for another format.
    if (std::string(kind) == "SVG")  // a directory accumulates one kind
      for (const char* png : {"aaasput.000007.png", "aaasput.000008.png"})
        std::filesystem::remove(png);
    ScopedEnv cut("NCAROUTPUT", kind);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(merge_output(kestrel::output_kind_from_environment()), 255);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("is cut short"), std::string::npos);
  }
  // No cut-short frame was added in either format.
  EXPECT_FALSE(std::filesystem::exists("aaasput.000009.png"));
  EXPECT_FALSE(std::filesystem::exists("aaasput.000001.svg"));
}

}  // namespace
