/*
 * Builds an atlas, one record file and one deck per section, with the decks sharing a single plan
 * of levels. parse_each and each_positions turn an --each option into the positions it takes, and
 * member_name and default_list_name derive the per-section and list file names. write_atlas checks
 * the names first, then reads and settles every section through the caller's AtlasReader and holds
 * them all so that plan_deck sees the whole set, and only then writes each section and finally the
 * list. The notices of each section pass through AtlasNotices, which folds notices that differ
 * only in their digits into one.
 */
#include "ingest/atlas.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "ingest/axis_text.h"
#include "ingest/ingest_error.h"
#include "ingest/starting_deck.h"
#include "io/progress.h"
#include "io/whole_file.h"

namespace kestrel::ingest {

namespace {

// Parses one end of a range: strtod must consume the whole text and give a finite value in range;
// with `whole` the value must also be a non-negative integer, so "3" passes while "2.5" and "-1"
// are refused with status 2.
double range_end(const std::string& option, const std::string& text, bool whole) {
  char* end = nullptr;
  // strtod only sets errno on failure, so a leftover ERANGE from earlier code would otherwise
  // refuse a good number.
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  // The empty check is needed because strtod on "" returns 0 with `end` already at the terminator,
  // which would otherwise pass.
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v) ||
      (whole && (v < 0 || v != std::floor(v))))
    throw IngestError("kestrel-rec: " + option + ": '" + text + "' is not " +
                          (whole ? "an index from 0" : "a number"),
                      2);
  return v;
}

// A notice without its numbers: sections that differ only in counts
// ("142 of 15232 values are missing") give one notice.
std::string shape_of(const std::string& notice) {
  // Keeps every non-digit character, so "142 of 15232 values are missing" becomes " of  values are
  // missing" and matches the same notice with other counts.
  std::string shape;
  for (char c : notice)
    if (!std::isdigit(static_cast<unsigned char>(c))) shape += c;
  return shape;
}

// The notices of an atlas: each said once, with how many further sections
// gave the like.
class AtlasNotices {
 public:
  explicit AtlasNotices(std::vector<std::string>& out) : out_(out) {}
  // Flushing in the destructor means notices already taken still reach `out_` when write_atlas
  // throws and this object is unwound.
  ~AtlasNotices() { flush(); }
  AtlasNotices(const AtlasNotices&) = delete;
  AtlasNotices& operator=(const AtlasNotices&) = delete;

  // Takes the notices of one section, emptying `said`.
  void take(std::vector<std::string>& said) {
    for (std::string& n : said) {
      const std::string shape = shape_of(n);
      const auto seen =
          std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.shape == shape; });
      // The first notice of a shape is kept with its full text. A later notice of that shape with
      // different text adds to `others`, and an identical text is dropped without being counted.
      if (seen == kept_.end()) kept_.push_back({std::move(n), shape, 0});
      else if (seen->text != n) ++seen->others;
    }
    said.clear();
  }

  void flush() {
    // With `others` at 2 the notice reads "... (and the like in 2 more sections)". Moving the text
    // is harmless because kept_ is cleared right after.
    for (Kept& k : kept_)
      out_.push_back(k.others == 0 ? std::move(k.text)
                                   : k.text + " (and the like in " + std::to_string(k.others) +
                                         " more section" + (k.others == 1 ? "" : "s") + ")");
    kept_.clear();
  }

 private:
  struct Kept {
    std::string text, shape;
    std::size_t others;
  };
  std::vector<std::string>& out_;
  std::vector<Kept> kept_;
};

// The cuts of section k that not every section shares ("AT 120E"): what a
// title given with --title is followed by, so that each page says its value.
std::string own_cuts(const std::vector<std::vector<std::string>>& cuts, std::size_t k) {
  std::string t;
  for (const std::string& c : cuts[k]) {
    // A cut counts as shared only when there is more than one section and every section holds it.
    // For cuts {"AT 120E","T=0"} and {"AT 130E","T=0"}, section 0 gives " AT 120E". With a single
    // section nothing is shared, so all its cuts follow the title.
    const bool shared =
        cuts.size() > 1 && std::all_of(cuts.begin(), cuts.end(), [&](const auto& other) {
          return std::find(other.begin(), other.end(), c) != other.end();
        });
    if (!shared) t += " " + c;
  }
  return t;
}

std::string section_name(std::size_t k, std::size_t count, const std::vector<std::string>& cuts) {
  // k counts from 0 but is printed from 1, as in "section 3 of 10 (AT 120E)".
  std::string name = "section " + std::to_string(k + 1) + " of " + std::to_string(count);
  if (!cuts.empty()) {
    std::string c;
    for (const std::string& s : cuts) c += (c.empty() ? "" : " ") + s;
    name += " (" + c + ")";
  }
  return name;
}

}  // namespace

EachSpec parse_each(const std::string& option, const std::string& text) {
  EachSpec spec;
  // Only the option's spelling decides indexing: "--each-index" compares positions, and any other
  // option compares coordinates.
  spec.by_index = option == "--each-index";
  const auto eq = text.find('=');
  // With no '=', substr(0, npos) takes the whole text as the name.
  spec.name = text.substr(0, eq);
  if (spec.name.empty())
    throw IngestError("kestrel-rec: " + option + " takes a name, not '" + text + "'", 2);
  // Without a range, --each takes every value, but --each-index always needs I:J.
  if (eq == std::string::npos) {
    if (spec.by_index)
      throw IngestError("kestrel-rec: --each-index takes DIM=I:J, not '" + text + "'", 2);
    return spec;
  }
  const std::string range = text.substr(eq + 1);
  const auto colon = range.find(':');
  if (colon == std::string::npos)
    throw IngestError("kestrel-rec: " + option + " takes " + spec.name + "=" +
                          (spec.by_index ? "I:J" : "A:B") + ", a range, not '" + text + "'",
                      2);
  const double a = range_end(option + " " + text, range.substr(0, colon), spec.by_index);
  const double b = range_end(option + " " + text, range.substr(colon + 1), spec.by_index);
  // The ends are ordered, so "5:1" takes the same values as "1:5".
  spec.range = std::pair{std::min(a, b), std::max(a, b)};
  return spec;
}

std::vector<std::size_t> each_positions(const EachSpec& spec, const std::vector<double>& values,
                                        const std::string& where) {
  std::vector<std::size_t> out;
  // The range is inclusive at both ends. With no range, every position is taken.
  for (std::size_t k = 0; k < values.size(); ++k) {
    const double v = spec.by_index ? static_cast<double>(k) : values[k];
    if (!spec.range || (v >= spec.range->first && v <= spec.range->second)) out.push_back(k);
  }
  if (!out.empty()) return out;
  // With values present and no range, every position would have been taken above, so reaching here
  // means a range was given and `spec.range` is set.
  if (values.empty()) throw IngestError(where + ": " + spec.name + " has no values");
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  throw IngestError(where + ": --each" + (spec.by_index ? "-index " : " ") + spec.name + "=" +
                    number_text(spec.range->first) + ":" + number_text(spec.range->second) +
                    " takes no value of " + spec.name + " (" +
                    (spec.by_index
                         ? "its indices run from 0 to " + std::to_string(values.size() - 1)
                         : "its values run from " + number_text(*lo) + " to " + number_text(*hi)) +
                    ")");
}

std::string member_name(const std::string& path, std::size_t number, std::size_t count) {
  // The padding is at least three digits and grows with `count`: a count of 1200 pads number 7 to
  // "0007".
  const std::size_t digits = std::max<std::size_t>(3, std::to_string(count).size());
  std::string n = std::to_string(number);
  // The min keeps the subtraction from wrapping when the number is longer than the padding; such a
  // number is left unpadded.
  n.insert(0, digits - std::min(digits, n.size()), '0');
  const std::size_t slash = path.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  // A dot at or before the start of the base name belongs to a directory or a leading dot, so
  // "out.d/t" becomes "out.d/t-007".
  const std::size_t dot = path.rfind('.');
  // A name's leading dot (".rec") is no extension.
  if (dot == std::string::npos || dot <= base) return path + "-" + n;
  return path.substr(0, dot) + "-" + n + path.substr(dot);
}

std::string default_list_name(const std::string& out) {
  const std::size_t slash = out.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = out.rfind('.');
  // "run.rec" gives "run.list", and "run" or ".rec" gives the name with ".list" appended.
  if (dot == std::string::npos || dot <= base) return out + ".list";
  return out.substr(0, dot) + ".list";
}

void check_atlas_options(const OutputOptions& o, const std::string& out) {
  if (!o.deck_path)
    throw IngestError(
        "kestrel-rec: --each writes a deck for every section, with levels shared by all: give "
        "--deck FILE (FILE-001, FILE-002, ... are written)",
        2);
  // The list name defaults here exactly as in write_atlas, so the name checked is the one that
  // will be written.
  const std::string list = o.list_path.value_or(default_list_name(out));
  std::vector<std::pair<std::string, std::string>> names = {
      {"OUT", out}, {"--deck", *o.deck_path}, {"the list", list}};
  if (o.card2_path) names.emplace_back("--card2", *o.card2_path);
  // Every pair of names is compared as plain strings; a clash such as OUT equal to --deck would
  // make one set of member files overwrite the other.
  for (std::size_t a = 0; a < names.size(); ++a)
    for (std::size_t b = a + 1; b < names.size(); ++b)
      if (names[a].second == names[b].second)
        throw IngestError("kestrel-rec: " + names[a].first + " and " + names[b].first +
                              " are both '" + names[a].second + "'",
                          2);
}

void write_atlas(std::size_t count, const AtlasReader& read, const OutputOptions& o,
                 const std::string& out, std::vector<std::string>& notices) {
  // Checked before any section is read, so a naming error costs no reading.
  check_atlas_options(o, out);
  std::vector<std::string> said;
  // Declared before the loops so that its destructor passes the folded notices on to `notices` on
  // every exit, including a throw.
  AtlasNotices told(notices);

  // Every section read and settled before anything is written. The plan
  // looks at every point of every section (its extremes, and the highs and
  // lows of each), so the settled sections are held until they are written.
  std::vector<AtlasSection> held;
  std::vector<std::vector<std::string>> cuts;
  std::optional<io::Progress> progress;
  progress.emplace("reading atlas", count, "sections");
  for (std::size_t k = 0; k < count; ++k) {
    progress->advance(k);
    try {
      AtlasSection a = read(k, said);
      OutputOptions untitled = a.options;
      untitled.title.reset();  // a given title is followed by the section's own cuts (below)
      // The cuts are recorded from the section as read, before settle_section takes the section by
      // move.
      cuts.push_back(a.section.field.cuts);
      a.section = settle_section(std::move(a.section), untitled, a.source, said);
      held.push_back(std::move(a));
    } catch (const IngestError& e) {
      // The notices said before the failure are kept alongside the refusal.
      told.take(said);
      throw IngestError(std::string(e.what()) + "\nkestrel-rec: " + section_name(k, count, {}) +
                            " is refused: nothing is written",
                        e.status);
    }
    told.take(said);
  }
  std::vector<const Section*> set;
  // These pointers stay valid because `held` is not resized after this point.
  for (const AtlasSection& a : held) set.push_back(&a.section);
  const DeckPlan plan = plan_deck(set, o.shaded);

  // All titles are built and measured before any file is touched, so a title over 80 characters
  // refuses the whole atlas with nothing written.
  std::vector<std::string> titles(count);
  if (o.title)
    for (std::size_t k = 0; k < count; ++k) {
      titles[k] = *o.title + own_cuts(cuts, k);
      if (titles[k].size() > 80)
        throw IngestError("kestrel-rec: --title '" + *o.title + "' followed by the value of " +
                              section_name(k, count, {}) + " has " +
                              std::to_string(titles[k].size()) +
                              " characters; card 3 has 80 columns",
                          2);
    }

  // The list is emptied before the first section is written: a run that
  // fails part way leaves no list naming decks of two different plans.
  const std::string list_path = o.list_path.value_or(default_list_name(out));
  if (const std::string failure = write_text_whole(list_path, ""); !failure.empty())
    throw IngestError(list_path + ": cannot write: " + failure);

  progress.emplace("writing atlas", count, "sections");
  std::string list;
  for (std::size_t k = 0; k < count; ++k) {
    progress->advance(k);
    const std::size_t number = k + 1;
    // Each section's data and deck names carry the same number, so list line k pairs files of the
    // same section.
    const std::string data = member_name(out, number, count);
    const std::string deck = member_name(*o.deck_path, number, count);
    try {
      AtlasSection& a = held[k];
      a.options.deck_path = deck;
      // Without --card2, the card-2 path in the section's own options is left as it was read.
      if (o.card2_path) a.options.card2_path = member_name(*o.card2_path, number, count);
      if (o.title) a.section.field.title = titles[k];
      write_settled(a.section, a.options, plan, a.source, data, said);
      a.section = Section{};  // written: its memory goes back
    } catch (const IngestError& e) {
      told.take(said);
      // Sections 0 to k-1 were written before section k failed, and they are numbered 1 to k in
      // the message.
      const std::string done =
          k == 0 ? "no section was written" : "sections 1 to " + std::to_string(k) + " are written";
      throw IngestError(std::string(e.what()) + "\nkestrel-rec: " +
                            section_name(k, count, cuts[k]) + " failed: " + done + ", and " +
                            list_path + " is left empty until a whole atlas is written",
                        e.status);
    }
    told.take(said);
    // One "DECK<TAB>DATA" line per section, in section order. The list is written only after every
    // section succeeds.
    list += deck + "\t" + data + "\n";
  }
  // Progress is ended before the list is written and the summaries are added.
  progress.reset();
  if (const std::string failure = write_text_whole(list_path, list); !failure.empty())
    throw IngestError(list_path + ": cannot write: " + failure);
  // Flushed before the plan notice, so the section notices come first, then the plan, then the
  // summary.
  told.flush();
  notices.push_back(deck_notice(plan, o.shaded));
  notices.push_back("wrote " + std::to_string(count) + " sections, " + member_name(out, 1, count) +
                    " to " + member_name(out, count, count) + " with the decks " +
                    member_name(*o.deck_path, 1, count) + " to " +
                    member_name(*o.deck_path, count, count) +
                    " (one plan of levels for all), and the list " + list_path);
}

}  // namespace kestrel::ingest
