/*
 * Rewrites a CF time axis whose units read "UNIT since ORIGIN" into a unit that reads well.
 * decode_time_axis takes the year length from days_per_year and the days in one UNIT from
 * days_per_unit. It measures the axis span in days from its first and last values and picks years,
 * months or the file's own unit. When the unit changes it rescales every value, then returns
 * "FROM" with the origin tidied by origin_text.
 */
#include "ingest/time_axis.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "ingest/axis_text.h"
#include "ingest/ingest_error.h"

namespace kestrel::ingest {

namespace {

// Besides lowering the case, this trims leading and trailing blanks (not tabs), so " Hours "
// compares equal to "hours".
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

// Days in one UNIT of a calendar whose year has `year` days; months and
// years are the calendar's own (a twelfth of its year, its year).
std::optional<double> days_per_unit(const std::string& unit, double year) {
  static const std::pair<const char*, double> kFixed[] = {
      {"second", 1.0 / 86400}, {"sec", 1.0 / 86400}, {"s", 1.0 / 86400},
      {"minute", 1.0 / 1440},  {"min", 1.0 / 1440},  {"hour", 1.0 / 24},
      {"hr", 1.0 / 24},        {"h", 1.0 / 24},      {"day", 1},
      {"d", 1}};
  std::string u = lower(unit);
  // Drops one plural s, so "hours" becomes "hour" and "hrs" becomes "hr"; the single "s" is kept,
  // as it means seconds.
  if (u.size() > 1 && u.back() == 's' && u != "s") u.pop_back();
  for (const auto& [name, days] : kFixed)
    if (u == name) return days;
  // A month is a twelfth of the calendar's year: 30 days for 360_day, 30.436875 for standard.
  if (u == "month" || u == "mon") return year / 12;
  if (u == "year" || u == "yr") return year;
  return std::nullopt;
}

// "1958-1-1 00:00:00" as "1958-01-01", with the time of day when it is not
// midnight.
std::string origin_text(const std::string& origin) {
  int y = 0, m = 0, d = 0, hh = 0, mm = 0;
  // The %*[ T] skip is not counted in n. For "1958-1-1 00:00:00", n is 5 with hh = mm = 0, so only
  // the date is written; seconds are never read.
  const int n = std::sscanf(origin.c_str(), "%d-%d-%d%*[ T]%d:%d", &y, &m, &d, &hh, &mm);
  if (n < 3) return origin;
  char text[40];
  if (n >= 4 && (hh != 0 || mm != 0))
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", y, m, d, hh, mm);
  else
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  return text;
}

}  // namespace

std::optional<double> days_per_year(const std::string& calendar) {
  static const std::pair<const char*, double> kCalendars[] = {
      {"", 365.2425},      {"standard", 365.2425}, {"gregorian", 365.2425},
      {"proleptic_gregorian", 365.2425}, {"julian", 365.25}, {"noleap", 365},
      {"365_day", 365},    {"all_leap", 366},      {"366_day", 366},
      {"360_day", 360}};
  const std::string c = lower(calendar);
  for (const auto& [name, days] : kCalendars)
    if (c == name) return days;
  return std::nullopt;
}

std::optional<std::string> decode_time_axis(Axis& a, const std::string& calendar) {
  const auto since = a.units.find(" since ");
  // Units without " since " are no CF time, and the axis is left untouched.
  if (since == std::string::npos) return std::nullopt;
  const auto year = days_per_year(calendar);
  if (!year)
    throw IngestError(a.name + ": the calendar '" + calendar +
                      "' is not one of standard, gregorian, proleptic_gregorian, julian, "
                      "noleap, 365_day, all_leap, 366_day, 360_day");
  const std::string unit = lower(a.units.substr(0, since));
  const auto per_unit = days_per_unit(unit, *year);
  if (!per_unit) throw IngestError(a.name + ": '" + unit + "' is not a unit of time");
  // The origin text starts 7 characters after the match, the length of " since ".
  const std::string origin = origin_text(lower(a.units.substr(since + 7)));
  double first = a.values.front(), last = a.values.back();
  const double span = (last > first ? last - first : first - last) * *per_unit;
  std::string to;
  double per_to = 0;
  // For "hours since 1958-1-1" on a standard calendar with values 0 to 26298, the span is 26298 /
  // 24 = 1095.75 days. That reaches 3 x 365.2425 = 1095.7275, so the unit becomes years and 26298
  // becomes about 3.0.
  if (span >= 3 * *year) to = "years", per_to = *year;
  else if (span >= 90 && (unit.rfind("month", 0) == 0 || unit.rfind("year", 0) == 0 ||
                          unit.rfind("yr", 0) == 0))
    to = "months", per_to = *year / 12;
  if (!to.empty()) {
    // Each value goes through days: old units x days per old unit / days per new unit.
    for (double& v : a.values) v = v * *per_unit / per_to;
  } else {
    // With no change the values stay as given and the unit is kept lowercased and trimmed, plural
    // included.
    to = unit;
  }
  a.units = to;
  return "FROM " + origin;
}

}  // namespace kestrel::ingest
