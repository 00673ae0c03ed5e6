/*
 * Drives jclpnt, which binds the program's arguments to the requested units and echoes the command
 * line, then checks what it leaves behind: the records it fills, the files it opens or creates,
 * the card feed from "Input_Cards" to unit 5, and the status and lines of each fatal end. The
 * fixture resets the unit table and machtyp around every test. It runs jclpnt with standard output
 * and standard error captured, and turns a thrown RunEnd into a recorded status. Arguments bind by
 * place to units 11, 5 and 6 by default, or by an "input=" or "output=" prefix. Stored arguments
 * are 128-character fields, and the echo line is held to 512 characters.
 */
#include "run/jclpnt.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "io/ends.h"
#include "io/units.h"
#include "records/host.h"
#include "run/termination.h"
#include "support/temp_dir.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using kestrel::testing::slurp;
using kestrel::testing::spit;
using kestrel::testing::TempDir;

constexpr int kNotEnded = -1;

// A card image as the feed writes it: 80 columns and a line end.
std::string card(const std::string& text) {
  // Longer text is cut to 80 columns and shorter text padded with blanks, so card("A") is "A", 79
  // blanks and a newline.
  std::string s = text.substr(0, 80);
  s.resize(80, ' ');
  return s + "\n";
}

// Stored arguments in jclpnta.ARG are 128-character fields; padding with blanks to 128 matches
// them, and resize cuts longer text to 128.
std::string padded(const std::string& text) {
  std::string s = text;
  s.resize(128, ' ');
  return s;
}

// nf starts as the number of units requested and comes back as how many jclpnt bound, for example
// 2 when unit 11 gets no argument.
struct Outcome {
  int status = kNotEnded;  // exit status of a RunEnd, kNotEnded on return
  int nf = 0;
  std::string out, err;
};

class Jclpnt : public ::testing::Test {
 protected:
  void SetUp() override {
    units::reset_for_tests();
    // machtyp starts zeroed so each test can see jclpnt fill it; a run sets MACHINE 2 and INTSIZE
    // 1.
    machtyp = Machtyp{0, 0};
  }
  void TearDown() override {
    units::reset_for_tests();
    machtyp = Machtyp{};
  }

  // jclpnt(NF, iu...) with the program name "kestrel" and `args`.
  Outcome run(const std::vector<std::string>& args,
              std::vector<int> iu = {11, 5, 6}) {
    // The program name comes first, as argv[0] would, and the echo shows it before the
    // parenthesised arguments.
    std::vector<std::string> argv{"kestrel"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_argv(argv, iu);
  }

  Outcome run_argv(const std::vector<std::string>& argv,
                   const std::vector<int>& iu) {
    Outcome o;
    o.nf = static_cast<int>(iu.size());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // A fatal end is thrown as RunEnd. Catching it keeps the test process alive and records the
    // exit status instead.
    try {
      jclpnt(jclpnta, jclpntd, jclpntp, jclpntr, o.nf, iu, argv);
    } catch (const RunEnd& e) {
      o.status = e.exit_status;
    }
    // Unit 6 may buffer its lines, so it and stdout are flushed before the captures end; otherwise
    // the echo could be missing from o.out.
    if (units::is_connected(6)) units::flush(6);
    std::fflush(stdout);
    o.err = ::testing::internal::GetCapturedStderr();
    o.out = ::testing::internal::GetCapturedStdout();
    return o;
  }

  // read_line returns lines without their ends, so a newline is added back after each.
  std::string read_unit5() {
    std::string all, line;
    while (units::read_line(5, line) == units::Status::Ok) all += line + "\n";
    return all;
  }

  TempDir dir;
  // The binding's records of a fresh run.
  Jclpnta jclpnta;
  Jclpntd jclpntd;
  Jclpntp jclpntp;
  Jclpntr jclpntr;
};

// ---- Binding by place and by prefix ------------------------------------

TEST_F(Jclpnt, DataCardsAndListingByPlace) {
  spit("cards", "CARD ONE\n");
  spit("listing", "earlier run\n");
  // By place, the second argument binds unit 5 and the third unit 6, each stored with the prefix
  // its place implies. The listing is appended to, and a file echo sits between " ** " and " **".
  const Outcome o = run({"data", "cards", "listing"});
  ASSERT_EQ(o.status, kNotEnded) << o.err;
  EXPECT_EQ(o.nf, 3);
  EXPECT_EQ(jclpnta.ARG[0], padded("data"));
  EXPECT_EQ(jclpnta.ARG[1], padded("input=cards"));
  EXPECT_EQ(jclpnta.ARG[2], padded("output=listing"));
  EXPECT_FALSE(jclpntr.stdout_listing);
  EXPECT_EQ(machtyp.MACHINE, 2);
  EXPECT_EQ(machtyp.INTSIZE, 1);

  EXPECT_EQ(units::file_name(11), "data");
  EXPECT_TRUE(fs::exists("data"));  // created empty
  EXPECT_EQ(read_unit5(), "CARD ONE\n");
  EXPECT_EQ(slurp("listing"),
            "earlier run\n ** kestrel(data,input=cards,output=listing) **\n");
  EXPECT_EQ(o.out, "");
  EXPECT_FALSE(fs::exists("Ftn_Unit_5"));  // no card feed
}

TEST_F(Jclpnt, DataAloneTakesCardsFromTheSharedCardFile) {
  // With no card argument, unit 5 reads "Ftn_Unit_5", fed from "Input_Cards" as 80-column cards.
  // The cards taken are removed from the shared file, "Scratch" is left behind, and the echo goes
  // to stdout starting with "0**".
  spit("Input_Cards", "FIRST\nSECOND\n");
  const Outcome o = run({"data"});
  ASSERT_EQ(o.status, kNotEnded) << o.err;
  EXPECT_EQ(o.nf, 3);
  EXPECT_TRUE(units::is_connected(11));
  EXPECT_EQ(o.out, "0** kestrel(data)\n");
  EXPECT_TRUE(jclpntr.stdout_listing);
  EXPECT_EQ(units::file_name(5), "Ftn_Unit_5");
  EXPECT_EQ(read_unit5(), card("FIRST") + card("SECOND"));
  EXPECT_EQ(slurp("Input_Cards"), "");
  EXPECT_TRUE(fs::exists("Scratch"));
}

TEST_F(Jclpnt, UnderscoreSkipsAPlaceAndOutputPrefix) {
  spit("Input_Cards", "DECK\n");
  // "_" holds unit 5's place without naming a file, so unit 5 is fed from the shared card file;
  // the echo keeps "_" as given.
  const Outcome o = run({"data", "_", "output=list"});
  ASSERT_EQ(o.status, kNotEnded) << o.err;
  EXPECT_EQ(slurp("list"), " ** kestrel(data,_,output=list) **\n");
  EXPECT_EQ(read_unit5(), card("DECK"));
  EXPECT_EQ(o.out, "");
}

TEST_F(Jclpnt, PrefixedArgumentsInAnyPlace) {
  // Prefixes bind by prefix rather than place, so unit 5 reads "cards" directly and no feed file
  // is made.
  const Outcome o = run({"output=list", "input=cards"});
  ASSERT_EQ(o.status, kNotEnded) << o.err;
  EXPECT_EQ(o.nf, 2);  // 5 and 6; unit 11 is left unbound
  EXPECT_FALSE(units::is_connected(11));
  EXPECT_EQ(units::file_name(5), "cards");
  EXPECT_EQ(slurp("list"), " ** kestrel(output=list,input=cards) **\n");
  EXPECT_FALSE(fs::exists("Ftn_Unit_5"));
}

TEST_F(Jclpnt, OutputTestComesBeforeInputTest) {
  // In the place of unit 6 any argument names the listing, even "input=".
  const Outcome o = run({"data", "output=list", "input=cards"});
  ASSERT_EQ(o.status, kNotEnded) << o.err;
  // The argument in unit 6's place is taken whole as a file name and stored with "output=" in
  // front; unit 5, left without a file, is fed.
  EXPECT_EQ(units::file_name(6), "input=cards");
  EXPECT_EQ(jclpnta.ARG[2], padded("output=input=cards"));
  EXPECT_EQ(units::file_name(5), "Ftn_Unit_5");  // unit 5 is fed
  EXPECT_EQ(slurp("input=cards"),
            " ** kestrel(data,output=list,output=input=cards) **\n");
  // The prefixed argument in unit 5's place had already bound "list". The later binding of unit 6
  // leaves "list" empty, and the echo goes to "input=cards".
  EXPECT_EQ(slurp("list"), "");
}

TEST_F(Jclpnt, NoArgumentsAtAll) {
  // With no arguments, unit 11 is unbound, nf is 2, and the echo is just the program name on
  // stdout; "Input_Cards" is created empty, so unit 5 gets nothing.
  const Outcome o = run({});
  ASSERT_EQ(o.status, kNotEnded) << o.err;
  EXPECT_EQ(o.nf, 2);
  EXPECT_EQ(o.out, "0** kestrel\n");
  EXPECT_FALSE(units::is_connected(11));
  EXPECT_EQ(units::file_name(5), "Ftn_Unit_5");
  EXPECT_TRUE(fs::exists("Input_Cards"));  // created empty
  EXPECT_EQ(read_unit5(), "");
}

TEST_F(Jclpnt, ThroughMainsArgv) {
  const char* argv[] = {"./kestrel", "data", "input=cards", nullptr};
  int nf = 3;
  ::testing::internal::CaptureStdout();
  // This form takes a C argc and argv pair, and argv[0] is echoed as given, path included.
  jclpnt(jclpnta, jclpntd, jclpntp, jclpntr, nf, {11, 5, 6}, 3, argv);
  units::flush(6);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "0** ./kestrel(data,input=cards)\n");
  EXPECT_EQ(nf, 3);
}

TEST_F(Jclpnt, FormattedDataUnitAndAppendSwitch) {
  spit("data", "old\n");
  jclpntp.append = true;
  // A negative unit number asks for a formatted unit. With append set, lines written follow the
  // file's old contents.
  const Outcome o = run({"data"}, {-11, 5, 6});
  ASSERT_EQ(o.status, kNotEnded) << o.err;
  units::write_line(11, "new");
  units::flush(11);
  EXPECT_EQ(slurp("data"), "old\nnew\n");
}

// ---- Fatal conditions --------------------------------------------------

struct FatalCase {
  const char* what;
  std::vector<int> iu;
  std::vector<std::string> args;
  // The status that JCLPNT's termination line must carry for this case.
  int code;
};

TEST_F(Jclpnt, FatalConditionsEndTheRunWithTheirCode) {
  // The codes are: -1 for over 90 units, -2 for more arguments than units, -3 for unit 97 or 98
  // beside unit 5 in either order, -4 for equal arguments, -5 for an input= binding that cannot
  // apply, and -6 for a file in unit 0's place.
  const FatalCase cases[] = {
      {"more than 90 units", std::vector<int>(91, 11), {}, -1},
      {"more arguments than units", {11, 5, 6}, {"a", "b", "c", "d"}, -2},
      {"unit 97 with unit 5", {5, 97}, {}, -3},
      {"unit 98 with unit 5", {98, 5}, {}, -3},
      {"two equal arguments", {11, 5, 6}, {"a", "a"}, -4},
      {"input binding when unit 5 is bound", {11, 5, 6},
       {"input=cards", "data"}, -5},
      {"input binding when unit 5 is not requested", {11, 6},
       {"input=cards"}, -5},
      {"file in the place of unit 0", {0, 5, 6}, {"data"}, -6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    units::reset_for_tests();
    const Outcome o = run(c.args, c.iu);
    // Every one of these ends with status 134, and stdout holds the termination line with the
    // case's code.
    EXPECT_EQ(o.status, 134);
    EXPECT_NE(o.out.find(termination_line("JCLPNT", c.code)),
              std::string::npos)
        << o.out;
  }
}

TEST_F(Jclpnt, EqualArgumentEndsTheRunBeforeOpeningAnything) {
  const Outcome o = run({"a", "a"});
  EXPECT_EQ(o.status, 134);
  // Nothing precedes the termination line, so equal arguments are caught before the echo is
  // written.
  EXPECT_EQ(o.out, termination_line("JCLPNT", -4) + "\n");
  // Unit 11 got "a"; nothing was opened for the second one (unit 5).
  EXPECT_FALSE(units::is_connected(5));
  EXPECT_FALSE(fs::exists("Ftn_Unit_5"));
}

TEST_F(Jclpnt, StoredPrefixesCountInTheEqualityTest) {
  // "cards" in the place of unit 5 is kept as "input=cards".
  const Outcome o = run({"data", "cards", "input=cards"});
  EXPECT_EQ(o.status, 134);
  EXPECT_EQ(o.out, termination_line("JCLPNT", -4) + "\n");
}

TEST_F(Jclpnt, FileThatCannotBeOpenedEndsTheRunNamingIt) {
  // An unopenable data file ends with 134, and stderr names both the path and the system's error
  // text.
  const Outcome o = run({"no/such/dir/data"});
  EXPECT_EQ(o.status, 134);
  EXPECT_NE(o.err.find("no/such/dir/data"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find(std::strerror(ENOENT)), std::string::npos) << o.err;
}

TEST_F(Jclpnt, ListingThatCannotBeOpenedEndsTheRunNamingIt) {
  fs::create_directory("folder");
  spit("locked", "an earlier listing\n");
  fs::permissions("locked", fs::perms::owner_read);
  spit("plain", "");
  const struct {
    const char* what;
    std::string arg, name;
    int err;
    bool denied_by_mode;  // root writes whatever the mode says
  } cases[] = {
      {"missing folder", "no/dir/list", "no/dir/list", ENOENT, false},
      {"missing folder, prefixed", "output=no/dir/list", "no/dir/list", ENOENT, false},
      {"a directory", "folder", "folder", EISDIR, false},
      {"below a plain file", "plain/list", "plain/list", ENOTDIR, false},
      {"a file the user may not write", "locked", "locked", EACCES, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.denied_by_mode && ::geteuid() == 0) continue;
    units::reset_for_tests();
    const Outcome o = run({"data", "input=cards", c.arg});
    // A listing that cannot be opened ends with 255, not 134. The message goes only to stderr and
    // names the file without its "output=" prefix.
    EXPECT_EQ(o.status, 255);
    EXPECT_EQ(o.out, "");  // nothing goes to the standard output instead
    EXPECT_EQ(o.err, "kestrel: cannot open \"" + c.name +
                         "\" for unit 6 (the listing): " + std::strerror(c.err) + "\n");
  }
  // The read-only listing keeps its earlier contents.
  EXPECT_EQ(slurp("locked"), "an earlier listing\n");
}

// ---- The echo line ------------------------------------------------------

const std::string kCutWarning =
    "\n*** WARNING: RECONSTRUCTED COMMAND LINE TRUNCATED TO 512 "
    "CHARACTERS.\n";

// The warning shows the stored argument padded to 128, so a longer name appears as its first 128
// characters.
std::string name_warning(const std::string& stored) {
  return "\n*** WARNING: FILE NAME \n    " + padded(stored) +
         "\n*** TRUNCATED ON RECONSTRUCTED COMMAND LINE.\n";
}

// The echo would be 300 + "(" + 127 + "," + "input=" + 120 = 555 characters. It is cut at 512
// before the listing argument, and the cut warning follows.
TEST_F(Jclpnt, EchoLongerThan512IsCutWithAWarning) {
  const std::string program(300, 'p');
  const std::string data(127, 'd'), cards(120, 'c'), list(120, 'l');
  const Outcome o = run_argv({program, data, cards, "output=" + list},
                             {11, 5, 6});
  ASSERT_EQ(o.status, kNotEnded) << o.err;
  std::string echo = program + "(" + data + "," + "input=" + cards;
  echo.resize(512);
  EXPECT_EQ(slurp(list), "0** " + echo + "\n" + kCutWarning);
}

TEST_F(Jclpnt, ArgumentEndingAtColumn512IsEchoedWholeAndCut) {
  // 384 + "(" + 127 = 512: no room is left for the closing parenthesis.
  const std::string program(384, 'p'), data(127, 'd');
  const Outcome o = run_argv({program, data}, {11, 5, 6});
  ASSERT_EQ(o.status, kNotEnded) << o.err;
  // Cut at exactly 512 characters, so the warning is still written.
  EXPECT_EQ(o.out, "0** " + program + "(" + data + "\n" + kCutWarning);
}

TEST_F(Jclpnt, EchoJustFittingIsWhole) {
  // 383 + "(" + 127 + ")" is exactly 512, so the closing parenthesis fits and no warning follows.
  const std::string program(383, 'p'), data(127, 'd');
  const Outcome o = run_argv({program, data}, {11, 5, 6});
  ASSERT_EQ(o.status, kNotEnded) << o.err;
  EXPECT_EQ(o.out, "0** " + program + "(" + data + ")\n");
}

TEST_F(Jclpnt, EchoIntoAFileKeepsWithin512Characters) {
  const std::string list(120, 'l');
  // For 380, the echo 380 + "(output=" + 120 + ")" is 509 characters and the closing " **" brings
  // it to 512. The leading " ** " does not count.
  for (int length : {380, 383}) {
    SCOPED_TRACE(length);
    units::reset_for_tests();
    fs::remove(list);
    const std::string program(static_cast<std::size_t>(length), 'p');
    const Outcome o = run_argv({program, "output=" + list}, {11, 5, 6});
    ASSERT_EQ(o.status, kNotEnded) << o.err;
    // With 383, the echo fills the 512 characters: no room for " **".
    const std::string marks = length == 380 ? " **" : "";
    EXPECT_EQ(slurp(list), " ** " + program + "(output=" + list + ")" +
                               marks + "\n");
  }
}

TEST_F(Jclpnt, CutNameWithBlanksBeyondColumn128StillEnds) {
  // Only 128 characters are stored: 127 letters and a blank. The run still ends, and no file
  // appears under the 127 letters.
  const std::string name = std::string(127, 'n') + " tail";
  const Outcome o = run({name});
  EXPECT_EQ(o.status, 134);
  EXPECT_FALSE(fs::exists(std::string(127, 'n')));
}

TEST_F(Jclpnt, NameOf128CharactersWarnsAndEnds) {
  // A 128-character name fills the stored field, so jclpnt warns that it may be cut and ends with
  // code -7.
  const std::string name(128, 'n');
  const Outcome o = run({name});
  EXPECT_EQ(o.status, 134);
  EXPECT_EQ(o.out,
            name_warning(name) + termination_line("JCLPNT", -7) + "\n");
  EXPECT_TRUE(fs::exists(name));  // bound under its whole name first
}

TEST_F(Jclpnt, LongerNameIsNeverOpenedUnderItsCutForm) {
  // A 200-character name warns with its first 128 characters, and no file appears under that cut
  // name.
  const std::string name(200, 'n');
  const Outcome o = run({name});
  EXPECT_EQ(o.status, 134);
  EXPECT_EQ(o.out, name_warning(name.substr(0, 128)) +
                       termination_line("JCLPNT", -7) + "\n");
  EXPECT_FALSE(fs::exists(name.substr(0, 128)));
}

TEST_F(Jclpnt, PrefixMakingTheStoredArgument128Long) {
  const std::string list(121, 'l');  // "output=" + 121 = 128
  // The listing's stored form reaches 128, so the warning and the -7 termination line are written
  // into the listing itself.
  const Outcome o = run({"data", "input=cards", list});
  EXPECT_EQ(o.status, 134);
  // The listing was bound under its whole name and gets the lines.
  EXPECT_EQ(slurp(list), name_warning("output=" + list) +
                             termination_line("JCLPNT", -7) + "\n");
}

TEST_F(Jclpnt, LongNameBeyondACutEchoStillEndsTheRun) {
  // 508 + "(" + "data" is 513, so "data" falls past the cut. The 200-character third argument is
  // still checked and ends the run with -7.
  const std::string program(508, 'p');  // "data" no longer fits
  const Outcome o = run_argv({program, "data", std::string(200, 'c')},
                             {11, 5, 6});
  EXPECT_EQ(o.status, 134);
  EXPECT_NE(o.out.find(termination_line("JCLPNT", -7)), std::string::npos);
}

// ---- The card feed -------------------------------------------------------

struct FeedCase {
  const char* what;
  std::string input_cards;  // "Input_Cards" before the run
  std::string deck;         // "Ftn_Unit_5" after it
  std::string rest;         // "Input_Cards" after it
};

TEST_F(Jclpnt, CardFeedTakesTheFirstDeck) {
  const std::string long_card = std::string(80, 'x') + "beyond column 80";
  // A deck ends at a line starting "*EOR" or "+W 00". The separator is dropped, and the rest stays
  // in "Input_Cards" as 80-column cards, later separators included. " *EOR", "+W 0" and "*EO" are
  // ordinary cards.
  const FeedCase cases[] = {
      {"*EOR separates", "A\nB\n*EOR\nC\nD\n", card("A") + card("B"),
       card("C") + card("D")},
      {"+W 00 separates", "A\n+W 00 NEXT\nC\n", card("A"), card("C")},
      {"no separator", "A\nB\n", card("A") + card("B"), ""},
      {"separator first", "*EOR\nC\n", "", card("C")},
      {"separator last", "A\n*EOR\n", card("A"), ""},
      {"two separators", "A\n*EOR\nB\n*EOR\nC\n", card("A"),
       card("B") + card("*EOR") + card("C")},
      {"look-alikes are cards", "+W 0\n *EOR\n*EO\n",
       card("+W 0") + card(" *EOR") + card("*EO"), ""},
      {"longer card cut to 80", long_card + "\n", card(long_card), ""},
      {"empty", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    units::reset_for_tests();
    // Removing "Scratch" keeps a file from one case out of the next.
    fs::remove("Scratch");
    spit("Input_Cards", c.input_cards);
    const Outcome o = run({"data"});
    ASSERT_EQ(o.status, kNotEnded) << o.err;
    EXPECT_EQ(read_unit5(), c.deck);
    // Closing every unit flushes it, so the files on disk can be compared.
    units::close_all();
    EXPECT_EQ(slurp("Ftn_Unit_5"), c.deck);
    EXPECT_EQ(slurp("Input_Cards"), c.rest);
  }
}

TEST_F(Jclpnt, CardFeedReplacesOlderFiles) {
  // Older "Ftn_Unit_5" and "Scratch" contents are replaced, not added to: unit 5 gets only NEW,
  // and "Input_Cards" keeps only REST.
  spit("Ftn_Unit_5", "OLD 1\nOLD 2\nOLD 3\nOLD 4\n");
  spit("Scratch", "STALE 1\nSTALE 2\nSTALE 3\n");
  spit("Input_Cards", "NEW\n*EOR\nREST\n");
  const Outcome o = run({"data"});
  ASSERT_EQ(o.status, kNotEnded) << o.err;
  units::close_all();
  EXPECT_EQ(slurp("Ftn_Unit_5"), card("NEW"));
  EXPECT_EQ(slurp("Input_Cards"), card("REST"));
  EXPECT_FALSE(fs::exists("Scratch"));  // moved to "Input_Cards"
}

TEST_F(Jclpnt, CardFeedKeepsNoStaleCardsOfAnEarlierScratch) {
  // Whether or not cards follow the separator, no line of the earlier "Scratch" reaches
  // "Input_Cards".
  for (const char* shared : {"NEW\n*EOR\n", "NEW\n*EOR\nREST\n"}) {
    SCOPED_TRACE(shared);
    units::reset_for_tests();
    spit("Scratch", "STALE 1\nSTALE 2\n");
    spit("Input_Cards", shared);
    ASSERT_EQ(run({"data"}).status, kNotEnded);
    units::close_all();
    EXPECT_EQ(slurp("Input_Cards"),
              std::string(shared).ends_with("REST\n") ? card("REST") : "");
  }
}

// A card file that cannot be written ends the run (255) and leaves the
// job's cards in "Input_Cards" as they were.
TEST_F(Jclpnt, CardFeedThatCannotWriteKeepsTheJobsCards) {
  for (const char* unwritable : {"Ftn_Unit_5", "Scratch"}) {
    SCOPED_TRACE(unwritable);
    units::reset_for_tests();
    fs::remove("Ftn_Unit_5");
    fs::remove("Scratch");
    // /dev/full fails every write, so writing through this link fails. The run ends with 255, the
    // error names the file, and "Input_Cards" keeps the whole job.
    fs::create_symlink("/dev/full", unwritable);
    spit("Input_Cards", "NEW\n*EOR\nREST\n");
    const Outcome o = run({"data"});
    EXPECT_EQ(o.status, 255);
    EXPECT_NE(o.err.find("Could not write '" + std::string(unwritable) +
                         "' file"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(slurp("Input_Cards"), "NEW\n*EOR\nREST\n");
    // Removing the link lets the next name start with neither file present.
    fs::remove(unwritable);
  }
}

// Two names of one file, or a unit on a file the run writes itself, end
// the run before anything is written.
TEST_F(Jclpnt, OneFileUnderTwoNamesEndsTheRun) {
  spit("deck", "CARD\n");
  spit("data", "");
  spit("gmeta", "");
  fs::create_hard_link("deck", "deck-link");
  // Code -4 marks two arguments naming one file, by path or by hard link. Code -8 marks a unit on
  // a file the run itself writes, "gmeta" or "Input_Cards".
  const struct {
    std::vector<std::string> args;
    std::string code;
    bool listing;  // the listing is one of the two: its line goes nowhere
  } cases[] = {{{"data", "deck", "./deck"}, "-4", true},
               {{"data", "deck", "deck-link"}, "-4", true},
               {{"deck", "input=./deck"}, "-4", false},
               {{"data", "deck", "gmeta"}, "-8", true},
               {{"gmeta", "deck"}, "-8", false},
               {{"data", "_", "output=Input_Cards"}, "-8", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    units::reset_for_tests();
    spit("Input_Cards", "FEED\n");
    const Outcome o = run(c.args);
    EXPECT_EQ(o.status, 134);
    EXPECT_NE(o.err.find("are the same file"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("JCLPNT with status " + c.code), std::string::npos)
        << o.err;
    if (!c.listing) {
      // When the listing is not one of the pair, the end also reaches stdout as "  END  JCLPNT".
      EXPECT_NE(o.out.find("  END  JCLPNT"), std::string::npos) << o.out;
    }
    units::close_all();
    EXPECT_EQ(slurp("deck"), "CARD\n");
    EXPECT_EQ(slurp("data"), "");
    EXPECT_EQ(slurp("gmeta"), "");
    // Every file stays as it was, including the card feed's source.
    EXPECT_EQ(slurp("Input_Cards"), "FEED\n");
  }
}

TEST_F(Jclpnt, CardFeedWithoutSeparatorLeavesScratchAsItWas) {
  // With no separator, the whole feed goes to unit 5 and "Input_Cards" is emptied, while "Scratch"
  // is left alone.
  spit("Scratch", "UNTOUCHED\n");
  spit("Input_Cards", "ONLY\n");
  ASSERT_EQ(run({"data"}).status, kNotEnded);
  units::close_all();
  EXPECT_EQ(slurp("Scratch"), "UNTOUCHED\n");
  EXPECT_EQ(slurp("Input_Cards"), "");
}

// ---- The directory test ------------------------------------------------

TEST_F(Jclpnt, DirtstAsksTheFileSystem) {
  // dirtst answers through sw, len and path. Trailing blanks in the name are ignored, path is the
  // normalised path of the directory padded to 128, and len is its unpadded length.
  fs::create_directory("adir");
  spit("afile", "");
  bool sw = false;
  int len = 0;
  std::string path;
  dirtst("adir   ", sw, len, path);
  EXPECT_TRUE(sw);
  const std::string expected = (dir.path() / "adir").lexically_normal();
  EXPECT_EQ(path, padded(expected));
  EXPECT_EQ(len, static_cast<int>(expected.size()));

  // A plain file, a missing name, a name holding a shell command and an empty name all give false.
  // The command is never run, so "pwned" must not appear.
  for (const char* name : {"afile", "missing", "adir; touch pwned", ""}) {
    SCOPED_TRACE(name);
    dirtst(name, sw, len, path);
    EXPECT_FALSE(sw);
  }
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(Jclpnt, DirectoryModeLeavesADirectoryUnopened) {
  // In directory mode a directory argument is left unopened: unit 11 stays unconnected, while nf
  // stays 3 and DIRSW stays set.
  fs::create_directory("adir");
  jclpntd.DIRSW = true;
  const Outcome o = run({"adir", "input=cards"});
  ASSERT_EQ(o.status, kNotEnded) << o.err;
  EXPECT_TRUE(jclpntd.DIRSW);
  EXPECT_FALSE(units::is_connected(11));
  EXPECT_EQ(o.nf, 3);
}

}  // namespace
}  // namespace kestrel
