// Whole runs that draw the upright kinds (NCAROUTPUT "PDF", "PNG", "SVG",
// "EPS") through the library's cairo workstations, read back by qpdf,
// pdfinfo, libpng, xmllint and Ghostscript; their accumulation over runs;
// the refusal of a run of another format; and kestrel-pages, which merges
// runs made in directories of their own into what one directory would hold.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "output/scoped_env.h"
#include "support/keep_picture.h"
#include "support/temp_dir.h"
#include "system/output_checks.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrel::testing;

// The build supplies these directory prefixes. Every run reaches the program by absolute path
// while its working directory changes.
const std::string kProgram = KESTREL_BINARY_DIR "/kestrel";
const std::string kPages = KESTREL_BINARY_DIR "/kestrel-pages";
const std::string kRec = KESTREL_BINARY_DIR "/kestrel-rec";
const std::string kExamples = KESTREL_SOURCE_DIR "/examples";

// Every kind of plot the examples draw, one page each, in this order.
const std::vector<std::string> kDecks = {
    "lines", "zero-left-out", "colour-shaded", "pattern-shaded",
    "annotation-only", "upright-legend"};
// Pages follow kDecks one per plot, so "colour-shaded" at index 2 is page and frame 3.
constexpr int kColourShadedPage = 3;

// Card files are joined in the order given, and a name may repeat. For example, deck({r, r}) draws
// plot r twice, giving two pages.
std::string deck(const std::vector<std::string>& names) {
  std::string cards;
  for (const std::string& n : names)
    cards += slurp(kExamples + "/cards/" + n + ".cards");
  return cards;
}

// Runs the program in `dir` with NCAROUTPUT `kind` (nullopt: unset).
int run_in(const fs::path& dir, const std::optional<std::string>& kind,
           const std::string& cards) {
  // The program reads "../wave.rec", so `dir` must sit one level below the directory where SetUp
  // packed wave.rec. The run's output is discarded; only the exit status comes back.
  fs::create_directories(dir);
  spit(dir / "cards", cards);
  const std::string env =
      kind ? "NCAROUTPUT=" + *kind + " " : std::string("env -u NCAROUTPUT ");
  std::string out;
  return run_command("cd " + dir.string() + " && " + env + kProgram +
                         " ../wave.rec cards listing",
                     out);
}

// The command's exit status is ignored. A tool that fails just yields whatever it printed, and the
// checks on that text then fail.
std::string output_of(const std::string& command) {
  std::string out;
  run_command(command, out);
  return out;
}

// pdfinfo's page count and whether every page is portrait.
struct PdfPages {
  int count = -1;
  bool portrait = false;
};
// `count` stays -1 when pdfinfo prints no "Pages:" line. `portrait` needs one size line per
// counted page, each with width below height, so a square page fails. For example, 6 pages all 612
// x 792 give portrait true. If pdfinfo fails, 0 size lines never equal -1, so portrait is false.
PdfPages pdf_pages(const fs::path& pdf) {
  PdfPages p;
  // "-l 1000" makes pdfinfo print a size line for each page up to 1000, not just the first.
  const std::string info = output_of("pdfinfo -l 1000 " + pdf.string());
  std::smatch m;
  if (std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")))
    p.count = std::stoi(m[1]);
  static const std::regex kSize(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+))");
  int portrait = 0, pages = 0;
  for (auto it = std::sregex_iterator(info.begin(), info.end(), kSize);
       it != std::sregex_iterator(); ++it, ++pages)
    if (std::stod((*it)[1]) < std::stod((*it)[2])) ++portrait;
  p.portrait = pages == p.count && portrait == pages;
  return p;
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};
// This uses libpng's simplified API. The format is set to RGB after the header is read, so
// finishing converts any PNG to packed 3-byte pixels. A row stride of 0 means rows lie back to
// back, which matches the PNG_IMAGE_SIZE buffer. A failure at either step yields nullopt.
std::optional<Image> decode_png(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  Image out{static_cast<int>(image.width), static_cast<int>(image.height),
            std::vector<unsigned char>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr))
    return {};
  return out;
}

// The distinct strong colours (not grey) that cover at least 0.1% of the
// middle of the picture, where the curve window lies.
int window_colours(const Image& img) {
  // Only the middle 40% of each side is scanned. For a 1000 x 1000 image that is x and y from 300
  // to 699, or 160000 pixels, so a colour must cover at least 160 of them.
  std::map<int, int> counts;
  int pixels = 0;
  for (int y = img.height * 3 / 10; y < img.height * 7 / 10; ++y)
    for (int x = img.width * 3 / 10; x < img.width * 7 / 10; ++x, ++pixels) {
      const unsigned char* p = &img.rgb[3 * (y * img.width + x)];
      // A pixel counts as strong when its highest and lowest channels differ by more than 60, so
      // greys and near-greys are left out.
      const int hi = std::max({p[0], p[1], p[2]}),
                lo = std::min({p[0], p[1], p[2]});
      // The key packs the three channels into one int. Colours differing in any channel are
      // counted apart, and antialiased edge shades mostly stay under the 0.1% cut.
      if (hi - lo > 60) ++counts[(p[0] << 16) | (p[1] << 8) | p[2]];
    }
  return static_cast<int>(std::count_if(
      counts.begin(), counts.end(),
      [&](auto& c) { return c.second * 1000 >= pixels; }));
}

// Paths in these tests are relative to the working directory. SetUp packs wave.rec there from the
// example grid, and a failed pack stops the test before any run.
class Publish : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
    std::string out;
    ASSERT_EQ(run_command(kRec + " pack --kind GRID --name WAVE " + kExamples +
                              "/data/wave.txt wave.rec",
                          out),
              0)
        << out;
  }
  TempDir dir;
};

// ---- Whole runs of every plot kind ------------------------------------------

TEST_F(Publish, PdfRunsArePortraitPagesThatQpdfAccepts) {
  // ScopedEnv holds KESTREL_PAGE at "full" only for this test's lifetime.
  ScopedEnv whole("KESTREL_PAGE", "full");  // the upright letter page, not cut
  ASSERT_EQ(run_in("run", "PDF", deck(kDecks)), 0) << slurp("run/listing");
  // A single run leaves gmeta.pdf and aaasput.pdf with the same six pages, and both must pass
  // qpdf's structural check.
  for (const char* f : {"run/gmeta.pdf", "run/aaasput.pdf"}) {
    SCOPED_TRACE(f);
    std::string out;
    EXPECT_EQ(run_command("qpdf --check " + std::string(f), out), 0) << out;
    const PdfPages p = pdf_pages(f);
    EXPECT_EQ(p.count, 6);
    EXPECT_TRUE(p.portrait);
  }
  EXPECT_EQ(output_of(kPages + " count run/aaasput.pdf"), "6\n");
  std::string out;
  // Only page 3, the colour-shaded plot, is rendered, at 30 dpi, to keep as a picture.
  ASSERT_EQ(run_command("pdftoppm -r 30 -png -f 3 -l 3 run/aaasput.pdf page",
                        out), 0) << out;
  keep_picture("page-3.png", "pdf-colour-shaded.png");
}

TEST_F(Publish, PngRunsAreUprightFramesWithTheBandColours) {
  ScopedEnv whole("KESTREL_PAGE", "full");  // the upright square, not cut
  ASSERT_EQ(run_in("run", "PNG", deck(kDecks)), 0) << slurp("run/listing");
  // Frames are numbered from 1 with six digits. Exactly six must exist, which the check for frame
  // 7 confirms.
  for (int frame = 1; frame <= 6; ++frame) {
    char name[32];
    std::snprintf(name, sizeof name, "run/aaasput.%06d.png", frame);
    SCOPED_TRACE(name);
    const std::optional<Image> img = decode_png(name);
    ASSERT_TRUE(img.has_value());
    // A square frame passes, since only a landscape one is refused.
    EXPECT_GE(img->height, img->width);
    if (frame == kColourShadedPage) {
      // Frame 3 needs at least six strong colours in its window, while frame 1 of plain lines must
      // have none.
      EXPECT_GE(window_colours(*img), 6);
      keep_picture(name, "png-colour-shaded.png");
    }
    if (frame == 1) {
      EXPECT_EQ(window_colours(*img), 0);  // lines only
    }
  }
  EXPECT_FALSE(fs::exists("run/aaasput.000007.png"));
}

TEST_F(Publish, SvgRunsAreXmlThatAParserReads) {
  ASSERT_EQ(run_in("run", "SVG", deck(kDecks)), 0) << slurp("run/listing");
  for (int frame = 1; frame <= 6; ++frame) {
    char name[32];
    std::snprintf(name, sizeof name, "run/aaasput.%06d.svg", frame);
    std::string out;
    EXPECT_EQ(run_command(std::string("xmllint --noout ") + name, out), 0)
        << name << out;
    EXPECT_NE(slurp(name).find("<svg"), std::string::npos) << name;
  }
  EXPECT_FALSE(fs::exists("run/aaasput.000007.svg"));
}

// gmeta.eps holds all six pages behind one bounding box. Each frame file must be a single page
// that Ghostscript finds drawn on.
TEST_F(Publish, EpsRunsHaveABoundingBoxAndOnePagePerFrameFile) {
  ASSERT_EQ(run_in("run", "EPS", deck(kDecks)), 0) << slurp("run/listing");
  const std::string eps = slurp("run/gmeta.eps");
  EXPECT_TRUE(eps.starts_with("%!PS-Adobe-3.0 EPSF-3.0"));
  EXPECT_EQ(lines_beginning(eps, "%%BoundingBox:").size(), 1u);
  EXPECT_EQ(lines_beginning(eps, "%%Page:").size(), 6u);
  for (int frame = 1; frame <= 6; ++frame) {
    char name[32];
    std::snprintf(name, sizeof name, "run/aaasput.%06d.eps", frame);
    SCOPED_TRACE(name);
    EXPECT_EQ(lines_beginning(slurp(name), "%%BoundingBox:").size(), 1u);
    const std::vector<std::string> boxes = gs_bounding_boxes(name);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(all_drawn(boxes));
  }
}

// ---- Accumulation over runs and the refusal of another format -----------------

// Three runs of different plots into one directory, then a run of another
// format, refused with every accumulated file as it was.
struct Accumulation {
  // These are the NCAROUTPUT of the three accumulating runs and of the refused run that follows.
  const char* kind;
  const char* foreign;  // nullptr: the metafile
};

class Accumulates : public Publish,
                    public ::testing::WithParamInterface<Accumulation> {};

// The lines of page `n` of an EPS text, after its "%%Page:" line and up to
// the next page or the trailer.
std::string eps_page_body(const std::string& text, int n) {
  // `at` lands on the newline that ends page n's "%%Page:" line. The text runs from there to the
  // next page or trailer, or to the end when neither follows. For example, n = 2 skips past the
  // first page's header line, then the second. Fewer than n pages yields an empty string.
  std::size_t at = 0;
  for (int p = 0; p < n; ++p) {
    at = text.find("\n%%Page:", at);
    if (at == std::string::npos) return {};
    at = text.find('\n', at + 1);
  }
  std::size_t end = std::min(text.find("\n%%Page:", at),
                             text.find("\n%%Trailer", at));
  return text.substr(at, end - at);
}

// The map is keyed and sorted by file name. Comparing two maps therefore compares the set of names
// and every file's bytes.
std::map<std::string, std::string> files_in(const fs::path& dir,
                                            const std::string& prefix) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with(prefix))
      files[e.path().filename().string()] = slurp(e.path());
  return files;
}

// Each run draws two pages of one plot. Its gmeta holds only that run's pages, while aaasput
// gathers all six in run order.
TEST_P(Accumulates, EveryPageInRunOrderAndAnotherFormatRefused) {
  const std::string kind = GetParam().kind;
  const std::vector<std::string> runs = {"lines", "colour-shaded",
                                         "annotation-only"};
  // What each run drew, page by page, to compare with what accumulated.
  std::vector<std::string> drawn;
  for (const std::string& r : runs) {
    ASSERT_EQ(run_in("acc", kind, deck({r, r})), 0) << slurp("acc/listing");
    if (kind == "PDF") {
      // PDF bytes are not compared directly. Pages are rendered at 20 dpi to PPM, and the pixels
      // are compared.
      ASSERT_EQ(pdf_pages("acc/gmeta.pdf").count, 2);
      output_of("pdftoppm -r 20 acc/gmeta.pdf acc/run");
      for (const char* p : {"acc/run-1.ppm", "acc/run-2.ppm"})
        drawn.push_back(slurp(p));
    } else if (kind == "EPS") {
      // For EPS, only page bodies are compared, leaving out the header and trailer around them.
      for (int p = 1; p <= 2; ++p)
        drawn.push_back(eps_page_body(slurp("acc/gmeta.eps"), p));
    } else {
      for (const char* f : {"acc/gmeta.000001.", "acc/gmeta.000002."})
        drawn.push_back(slurp(f + std::string(kind == "PNG" ? "png" : "svg")));
    }
  }
  std::vector<std::string> kept;
  if (kind == "PDF") {
    EXPECT_EQ(pdf_pages("acc/aaasput.pdf").count, 6);
    output_of("pdftoppm -r 20 acc/aaasput.pdf acc/all");
    for (int p = 1; p <= 6; ++p)
      kept.push_back(slurp("acc/all-" + std::to_string(p) + ".ppm"));
  } else {
    const std::string ext = kind == "PNG" ? "png" : kind == "SVG" ? "svg" : "eps";
    for (int f = 1; f <= 6; ++f) {
      char name[40];
      std::snprintf(name, sizeof name, "acc/aaasput.%06d.%s", f, ext.c_str());
      kept.push_back(kind == "EPS" ? eps_page_body(slurp(name), 1)
                                   : slurp(name));
      if (kind == "EPS") {
        EXPECT_TRUE(all_drawn(gs_bounding_boxes(name)));
      }
    }
    char seventh[40];
    std::snprintf(seventh, sizeof seventh, "acc/aaasput.000007.%s", ext.c_str());
    EXPECT_FALSE(fs::exists(seventh));
  }
  // The six pages taken from aaasput must equal, in order, the six drawn by the three runs.
  EXPECT_EQ(kept, drawn);
  // The lines plot and the colour bands differ, so the order shows.
  EXPECT_NE(drawn[0], drawn[2]);

  const auto before = files_in("acc", "aaasput");
  const std::optional<std::string> foreign =
      GetParam().foreign ? std::optional<std::string>(GetParam().foreign)
                         : std::nullopt;
  // A run whose format differs from the accumulated files must exit with 255 and leave every
  // aaasput file byte for byte as before.
  EXPECT_EQ(run_in("acc", foreign, deck({"lines"})), 255);
  EXPECT_EQ(files_in("acc", "aaasput"), before);
}

// The pairs are PDF refused by a PostScript run, PNG by a metafile run, SVG by a PNG run, and EPS
// by a PDF run. Each test is named by its accumulated kind.
INSTANTIATE_TEST_SUITE_P(
    UprightKinds, Accumulates,
    ::testing::Values(Accumulation{"PDF", "PS"}, Accumulation{"PNG", nullptr},
                      Accumulation{"SVG", "PNG"}, Accumulation{"EPS", "PDF"}),
    [](const auto& info) { return std::string(info.param.kind); });

// This is the converse case: PostScript is accumulated first, then a metafile run is refused. The
// listing still ends with the program's closing line.
TEST_F(Publish, AMetafileRunAfterPostScriptIsRefused) {
  ASSERT_EQ(run_in("acc", "PS", deck({"lines"})), 0);
  const std::string ps = slurp("acc/aaasput");
  EXPECT_EQ(run_in("acc", std::nullopt, deck({"lines"})), 255);
  EXPECT_EQ(slurp("acc/aaasput"), ps);
  EXPECT_NE(slurp("acc/listing").find("END  KESTREL"), std::string::npos);
}

// ---- Many runs in many directories, merged --------------------------------------

// The creation date or time a library writes into a file, blanked.
std::string without_dates(std::string text) {
  // The rest of each "%%CreationDate:" line is removed, so runs made at different moments compare
  // equal. Text without such lines passes through unchanged.
  static const std::regex kDate(R"(%%CreationDate:[^\n]*)");
  return std::regex_replace(text, kDate, "%%CreationDate:");
}

class ManyMachines : public Publish,
                     public ::testing::WithParamInterface<const char*> {};

// "META" stands for a run with NCAROUTPUT unset, which writes the metafile.
TEST_P(ManyMachines, EightParallelRunsMergeAsOneDirectoryOfSerialRuns) {
  const std::string kind = GetParam();
  const std::optional<std::string> env =
      kind == "META" ? std::nullopt : std::optional<std::string>(kind);
  // Eight decks of one or two plots, every one different.
  std::vector<std::string> decks;
  for (int i = 0; i < 8; ++i) {
    // Decks 0, 3 and 6 get a second plot. The eight decks therefore draw 8 + 3 = 11 pages, the
    // count checked at the end.
    decks.push_back(deck({kDecks[i % 6]}) +
                    (i % 3 == 0 ? deck({kDecks[(i + 2) % 6]}) : ""));
    spit("deck" + std::to_string(i), decks.back());
  }
  // The serial runs share one directory, so its aaasput accumulates all eleven pages in deck
  // order.
  for (const std::string& d : decks)
    ASSERT_EQ(run_in("serial", env, d), 0) << slurp("serial/listing");

  const std::string setenv =
      env ? "NCAROUTPUT=" + *env + " " : std::string("env -u NCAROUTPUT ");
  std::string out;
  // GNU parallel runs two at a time, each in its own part directory. It reaches wave.rec and the
  // deck through "../", so finishing order does not matter.
  ASSERT_EQ(run_command("parallel --will-cite -j 2 'mkdir -p part{} && cd part{} && " +
                            setenv + kProgram +
                            " ../wave.rec ../deck{} listing' ::: 0 1 2 3 4 5 6 7",
                        out),
            0)
      << out;
  std::string parts;
  for (int i = 0; i < 8; ++i) parts += " part" + std::to_string(i) + "/aaasput";
  // Parts are merged in index order 0 to 7, the same order as the serial runs. The merge must then
  // equal the serial aaasput apart from creation dates.
  ASSERT_EQ(run_command(kPages + " merge merged" + parts, out), 0) << out;
  EXPECT_EQ(without_dates(slurp("merged")), without_dates(slurp("serial/aaasput")));
  EXPECT_EQ(output_of(kPages + " count merged"), "11\n");
}

INSTANTIATE_TEST_SUITE_P(Formats, ManyMachines, ::testing::Values("PS", "META"));

// ---- kestrel-pages ----------------------------------------------------------

TEST_F(Publish, PagesCountsExtractsAndSplitsEachFormat) {
  // The three directories hold 3 PostScript pages, 2 metafile frames and 2 PDF pages.
  ASSERT_EQ(run_in("ps", "PS", deck({"lines", "colour-shaded", "lines"})), 0);
  ASSERT_EQ(run_in("meta", std::nullopt, deck({"lines", "colour-shaded"})), 0);
  ASSERT_EQ(run_in("pdf", "PDF", deck({"lines", "colour-shaded"})), 0);
  EXPECT_EQ(output_of(kPages + " count ps/aaasput"), "3\n");
  EXPECT_EQ(output_of(kPages + " count meta/aaasput"), "2\n");
  EXPECT_EQ(med_frames("meta/aaasput"), 2);

  std::string out;
  ASSERT_EQ(run_command(kPages + " extract ps/aaasput 2 page2.ps", out), 0) << out;
  EXPECT_EQ(gs_pages("page2.ps", "p2"), 1);
  // The extracted page must have the same Ghostscript bounding box as the second page, index 1, of
  // the whole file.
  EXPECT_EQ(gs_bounding_boxes("page2.ps"),
            std::vector<std::string>{gs_bounding_boxes("ps/aaasput").at(1)});

  ASSERT_EQ(run_command(kPages + " split meta/aaasput frame", out), 0) << out;
  // split prints the name of each file it writes, numbered from 1 with six digits.
  EXPECT_EQ(out, "frame.000001.ncgm\nframe.000002.ncgm\n");
  EXPECT_EQ(med_frames("frame.000002.ncgm"), 1);
  EXPECT_TRUE(all_drawn(ctrans_page_boxes("frame.000002.ncgm")));

  ASSERT_EQ(run_command(kPages + " extract pdf/aaasput.pdf 2 two.pdf", out), 0)
      << out;
  EXPECT_EQ(pdf_pages("two.pdf").count, 1);
  // The PDF merge joins 2 + 1 + 2 pages, so four.pdf holds 5 despite its name.
  ASSERT_EQ(run_command(kPages + " merge four.pdf pdf/aaasput.pdf two.pdf pdf/gmeta.pdf", out), 0) << out;
  EXPECT_EQ(pdf_pages("four.pdf").count, 5);
}

TEST_F(Publish, PagesRefusesBadInputNamingTheFileAndWritesNothing) {
  ASSERT_EQ(run_in("meta", std::nullopt, deck({"lines"})), 0);
  ASSERT_EQ(run_in("ps", "PS", deck({"lines"})), 0);
  const std::string meta = slurp("meta/aaasput");
  // These are two truncations of a good metafile, cut by different lengths, each expected to give
  // its own message.
  spit("cut.ncgm", meta.substr(0, meta.size() - 100));
  spit("cut-record.ncgm", meta.substr(0, meta.size() - 1440));
  spit("nopages.ps", "%!PS-Adobe-2.0\n0 0 moveto showpage\n");
  spit("junk", "not a picture\n");
  struct Case {
    std::string args;
    std::string message;  // a part of the message
  };
  // Every case must exit nonzero, print the given text with the file's name, and leave no out.ps.
  const Case cases[] = {
      {"merge out.ps ps/aaasput missing.ps", "missing.ps: no such file"},
      {"merge out.ps meta/aaasput cut.ncgm", "cut.ncgm: ends in a part record"},
      {"merge out.ps meta/aaasput cut-record.ncgm",
       "cut-record.ncgm: has no record that ends the metafile"},
      {"merge out.ps ps/aaasput nopages.ps", "nopages.ps: has no page comments"},
      {"merge out.ps ps/aaasput meta/aaasput",
       "meta/aaasput: holds an NCAR metafile, but 'ps/aaasput' holds PostScript"},
      {"merge out.ps junk", "junk: is of no format KESTREL writes"},
      {"count cut.ncgm", "cut.ncgm: ends in a part record"},
      {"extract ps/aaasput 2 out.ps", "ps/aaasput: has no page 2 (it has 1)"},
      {"extract ps/aaasput two out.ps", "not a page number: two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string out;
    EXPECT_NE(run_command(kPages + " " + c.args, out), 0);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_FALSE(fs::exists("out.ps"));
  }
  // Nothing half-written beside the output either.
  for (const auto& e : fs::directory_iterator("."))
    EXPECT_EQ(e.path().filename().string().find("partial"), std::string::npos);
}

}  // namespace
