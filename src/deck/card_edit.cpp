/*
 * Edits a card deck by field name and lists a plot's fields. The text is split into lines that
 * keep their ends, check_deck locates the plot's cards, fields_of reads their fields by the card
 * rules, and columns_for renders a value into the field's exact columns. Each edit is made on a
 * copy and kept only if re-checking the edited deck keeps its card structure and adds no refusal
 * or warning. The first refused edit discards every edit; the two int functions give the command
 * line status 0, 1 or 2.
 */
#include "deck/card_edit.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "deck/card_rules.h"
#include "deck/deck_check.h"
#include "deck/deck_check_fields.h"
#include "io/whole_file.h"

namespace kestrel {
namespace {

using deck_check::Field;

// A line of the deck with its end ("\n", "\r\n", or "" for a last line
// without one), so that the deck is written back as it was.
struct Line {
  std::string body, end;
};

// Empty text gives no lines, and a final "\n" gives no empty last Line, so join(split(t)) equals t
// byte for byte. Example: "A\r\nB" becomes {"A","\r\n"} and {"B",""}.
std::vector<Line> split(const std::string& text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) {
      lines.push_back({text.substr(at), ""});
      break;
    }
    Line l{text.substr(at, nl - at), "\n"};
    // Only a '\r' directly before '\n' is taken as part of the end; a '\r' anywhere else stays in
    // the body.
    if (!l.body.empty() && l.body.back() == '\r') {
      l.body.pop_back();
      l.end = "\r\n";
    }
    lines.push_back(std::move(l));
    at = nl + 1;
  }
  return lines;
}

std::string join(const std::vector<Line>& lines) {
  std::string s;
  for (const Line& l : lines) s += l.body + l.end;
  return s;
}

// The lines as the checker reads a deck file (a carriage return kept).
std::vector<std::string> as_read(const std::vector<Line>& lines) {
  std::vector<std::string> v;
  // Putting the '\r' back gives the checker the same bodies as the file, so its columns and
  // warnings line up with the deck's lines.
  for (const Line& l : lines) v.push_back(l.end == "\r\n" ? l.body + "\r" : l.body);
  return v;
}

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

std::string trimmed(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return "";
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

std::string columns(const Field& f) {
  return f.first == f.last ? "column " + std::to_string(f.first)
                           : "columns " + std::to_string(f.first) + "-" + std::to_string(f.last);
}

// A field of a plot's cards with its line and its rule.
struct Found {
  std::size_t line = 0;
  Field field;
  const card_rules::FieldRule* rule = nullptr;
};

// Each card's line is read by its kind's layout, with names numbered from the card's first
// numbered field. A field past the end of the rule table takes the last rule, the repeating rule
// of a numbered card: every field of a card with the lone IPAT rule maps to that rule.
std::vector<Found> fields_of(const std::vector<std::string>& lines,
                             const std::vector<CardAt>& cards) {
  std::vector<Found> all;
  for (const CardAt& c : cards) {
    const auto& rules = *c.rules;
    const deck_check::Card card = deck_check::read_card_fields(
        rules.kind.layout, card_rules::field_names(rules, c.first), lines[c.line]);
    for (std::size_t k = 0; k < card.fields.size(); ++k)
      all.push_back({c.line, card.fields[k], &rules.fields[std::min(k, rules.fields.size() - 1)]});
  }
  return all;
}

// The value as the field's columns, read back by the card reader as given:
// "" or why it cannot be.
std::string columns_for(const Found& at, const std::string& value, std::string& why) {
  const Field& f = at.field;
  const auto width = static_cast<std::size_t>(f.last - f.first + 1);
  const std::string where = " (" + columns(f) + ", " + std::to_string(width) + " wide)";
  if (f.op == Layout::Op::A) {
    for (const char c : value)
      if (c < 0x20 || c > 0x7e) {
        why = "holds a character outside printable ASCII, which would shift the columns";
        return "";
      }
    if (value.size() > width) {
      why = "'" + value + "' has " + std::to_string(value.size()) + " characters, more than fit" +
            where;
      return "";
    }
    return value + std::string(width - value.size(), ' ');
  }
  std::string v = trimmed(value);
  std::string text;
  if (f.op == Layout::Op::I) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(v.c_str(), &end, 10);
    // Refuses an empty value, trailing text, overflow of long, and any space or '+', so "+5" is
    // refused.
    if (v.empty() || *end != '\0' || errno != 0 || v.find_first_of(" +") != std::string::npos) {
      why = "'" + value + "' is not a whole number";
      return "";
    }
    const auto& r = *at.rule;
    // Rules keeping the default least 1, most 0 skip this check. Example: IANN, -9 to 5, refuses 7
    // as "7 is outside -9 to 5".
    if (r.least <= r.most && (n < r.least || n > r.most)) {
      why = std::to_string(n) + " is outside " + std::to_string(r.least) + " to " +
            std::to_string(r.most);
      return "";
    }
    text = std::to_string(n);
  } else {
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    if (v.empty() || *end != '\0' || !std::isfinite(d) ||
        v.find_first_of("xXpPnNiI") != std::string::npos) {
      why = "'" + value + "' is not a number";
      return "";
    }
    // Written with its point, so that no implied decimals apply.
    text = v;
    // Example: "3e2" becomes "3.e2" and "7" becomes "7.".
    if (text.find('.') == std::string::npos) {
      const std::size_t e = text.find_first_of("eE");
      text.insert(e == std::string::npos ? text.size() : e, ".");
    }
  }
  if (text.size() > width) {
    why = "'" + text + "' does not fit" + where;
    return "";
  }
  return std::string(width - text.size(), ' ') + text;
}

// The cards of the deck as a list of (line, kind), to see that an edit
// leaves every plot reading the cards it read.
std::vector<std::pair<std::size_t, const card_rules::CardRules*>> structure(const DeckCheck& c) {
  std::vector<std::pair<std::size_t, const card_rules::CardRules*>> s;
  for (const auto& plot : c.plots)
    for (const CardAt& card : plot) s.emplace_back(card.line, card.rules);
  return s;
}

// What an edit of the deck changes that the rules refuse: "" or why.
std::string refused_change(const DeckCheck& before, const DeckCheck& after) {
  if (after.refused &&
      !(before.refused && before.end == after.end && before.refusal == after.refusal))
    return "a run would end on the deck: " + after.refusal;
  const auto was = structure(before), is = structure(after);
  const bool same = before.refused
                        ? is.size() >= was.size() && std::equal(was.begin(), was.end(), is.begin())
                        : is == was;
  if (!same)
    return "the deck would then be read as other cards than it holds (a plot kind, NPATS or a "
           "FINC that changes which cards follow): add or remove the cards, then set the field";
  std::vector<std::pair<std::size_t, std::string>> old = before.warned;
  for (const auto& w : after.warned) {
    // Erasing a matched warning counts duplicates: two equal warnings after the edit need two
    // equal ones before.
    const auto it = std::find(old.begin(), old.end(), w);
    if (it != old.end()) {
      old.erase(it);
      continue;
    }
    return "line " + std::to_string(w.first + 1) + ": " + w.second;
  }
  return "";
}

// One edit of `lines`: "" or why it is refused.
std::string apply(std::vector<Line>& lines, const FieldEdit& edit, std::string& done) {
  const DeckCheck before = check_deck(as_read(lines), "deck");
  const std::string what = "plot " + std::to_string(edit.plot) + ", " + edit.name;
  if (edit.plot < 1 || static_cast<std::size_t>(edit.plot) > before.plots.size())
    return what + ": the deck holds " + std::to_string(before.plots.size()) + " plot" +
           (before.plots.size() == 1 ? "" : "s");
  const auto fields =
      fields_of(as_read(lines), before.plots[static_cast<std::size_t>(edit.plot - 1)]);
  const auto at = std::find_if(fields.begin(), fields.end(),
                               [&](const Found& f) { return f.field.name == upper(edit.name); });
  if (at == fields.end()) {
    std::string names;
    for (const Found& f : fields)
      if (f.field.name.front() != '(') names += (names.empty() ? "" : " ") + f.field.name;
    return what + ": no such field; plot " + std::to_string(edit.plot) + " has " + names;
  }
  std::string why;
  const std::string text = columns_for(*at, edit.value, why);
  if (!why.empty()) return what + ": " + why;
  std::vector<Line> edited = lines;
  std::string& body = edited[at->line].body;
  // A line shorter than the field is padded with spaces to its last column. Example: a
  // 60-character body and a field 77-78 become 78 characters before the write, which replaces
  // exactly the field's columns.
  if (body.size() < static_cast<std::size_t>(at->field.last))
    body.resize(static_cast<std::size_t>(at->field.last), ' ');
  body.replace(static_cast<std::size_t>(at->field.first - 1), text.size(), text);
  const std::string refused = refused_change(before, check_deck(as_read(edited), "deck"));
  if (!refused.empty()) return what + "=" + edit.value + ": " + refused;
  lines = std::move(edited);
  done = "plot " + std::to_string(edit.plot) + ": " + at->field.name + " = " + trimmed(text) +
         " (" + columns(at->field) + ", line " + std::to_string(at->line + 1) + ")";
  return "";
}

// Binary mode keeps every '\r'. False when the file cannot be opened or a read fails.
bool slurp(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

}  // namespace

// The colon must come before the first '='. The plot is base 10 from 1 to 1000000, the name
// trimmed and upper-cased, and the value is everything after the first '=' with its spaces kept.
// Example: "2: iann =2" gives plot 2, name "IANN", value "2".
std::string parse_field_edit(std::string_view text, FieldEdit& edit) {
  const std::size_t colon = text.find(':');
  const std::size_t equals = text.find('=');
  if (colon == std::string_view::npos || equals == std::string_view::npos || equals < colon)
    return "'" + std::string(text) + "' is not PLOT:NAME=VALUE";
  const std::string plot(text.substr(0, colon));
  char* end = nullptr;
  const long n = std::strtol(plot.c_str(), &end, 10);
  if (plot.empty() || *end != '\0' || n < 1 || n > 1000000)
    return "'" + std::string(text) + "': the plot number '" + plot + "' is not a number from 1";
  edit.plot = static_cast<int>(n);
  edit.name = upper(trimmed(text.substr(colon + 1, equals - colon - 1)));
  edit.value = std::string(text.substr(equals + 1));
  if (edit.name.empty()) return "'" + std::string(text) + "' names no field";
  return "";
}

// All or nothing: on a refusal the original text comes back with no done lines, even when earlier
// edits succeeded.
EditedDeck edit_deck(const std::string& text, const std::vector<FieldEdit>& edits) {
  EditedDeck out;
  std::vector<Line> lines = split(text);
  for (const FieldEdit& e : edits) {
    std::string done;
    out.refusal = apply(lines, e, done);
    if (!out.refusal.empty()) {
      out.text = text;
      out.done.clear();
      return out;
    }
    out.done.push_back(done);
  }
  out.text = join(lines);
  return out;
}

std::string show_plot_fields(const std::string& text, int plot, std::string& refusal) {
  const std::vector<std::string> lines = as_read(split(text));
  const DeckCheck check = check_deck(lines, "deck");
  if (plot < 1 || static_cast<std::size_t>(plot) > check.plots.size()) {
    refusal = "plot " + std::to_string(plot) + ": the deck holds " +
              std::to_string(check.plots.size()) + " plot" + (check.plots.size() == 1 ? "" : "s");
    return "";
  }
  std::string s;
  // SIZE_MAX matches no line, so the first field always opens with its "line N" header; later
  // headers come when the line changes.
  std::size_t line = SIZE_MAX;
  for (const Found& f : fields_of(lines, check.plots[static_cast<std::size_t>(plot - 1)])) {
    if (f.line != line) {
      line = f.line;
      s += "line " + std::to_string(line + 1) + "\n";
    }
    std::string value =
        f.field.op == Layout::Op::A ? "\"" + trimmed(f.field.text) + "\"" : f.field.value();
    s += "  " + f.field.name + " = " + value + "  (" + columns(f.field) + ") " +
         std::string(f.rule->meaning) + "\n";
  }
  return s;
}

// Every spec is parsed before the file is read, so a malformed --set gives 2 with the file
// untouched. An unreadable or unwritable file gives 1, a refused edit 2, and the done lines are
// printed only after the write succeeds.
int edit_deck_file(const std::string& path, const std::vector<std::string>& specs) {
  std::vector<FieldEdit> edits;
  for (const std::string& spec : specs) {
    FieldEdit e;
    if (const std::string why = parse_field_edit(spec, e); !why.empty()) {
      std::fprintf(stderr, "%s: --set %s\n", path.c_str(), why.c_str());
      return 2;
    }
    edits.push_back(e);
  }
  std::string text;
  if (!slurp(path, text)) {
    std::fprintf(stderr, "%s: cannot read the card deck\n", path.c_str());
    return 1;
  }
  const EditedDeck d = edit_deck(text, edits);
  if (!d.refusal.empty()) {
    std::fprintf(stderr, "%s: %s; the deck is left as it was\n", path.c_str(), d.refusal.c_str());
    return 2;
  }
  if (const std::string failure = write_text_whole(path, d.text); !failure.empty()) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), failure.c_str());
    return 1;
  }
  for (const std::string& done : d.done) std::printf("%s: %s\n", path.c_str(), done.c_str());
  return 0;
}

int show_deck_plot(const std::string& path, const std::string& plot) {
  char* end = nullptr;
  const long n = std::strtol(plot.c_str(), &end, 10);
  if (plot.empty() || *end != '\0' || n < 1 || n > 1000000) {
    std::fprintf(stderr, "%s: --show %s: not a plot number\n", path.c_str(), plot.c_str());
    return 2;
  }
  std::string text, refusal;
  if (!slurp(path, text)) {
    std::fprintf(stderr, "%s: cannot read the card deck\n", path.c_str());
    return 1;
  }
  const std::string shown = show_plot_fields(text, static_cast<int>(n), refusal);
  if (!refusal.empty()) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), refusal.c_str());
    return 2;
  }
  std::fputs(shown.c_str(), stdout);
  return 0;
}

}  // namespace kestrel
