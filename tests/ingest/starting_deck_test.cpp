// The starting deck's choices: its colour tables read by CIELAB lightness
// computed from the program's own colour table, the power of ten that makes
// its labels plain numbers, the table a CF standard name asks for, and the
// page it leaves clean.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "contour/level_label.h"
#include "ingest/grib_fixture.h"
#include "ingest/starting_deck.h"
#include "ingest/tool_run.h"
#include "shading/colour_table.h"

namespace {

using namespace kestrel;
using namespace kestrel::ingest;

// sRGB of a table entry, by the usual HSV conversion (HSVRGB's).
std::array<double, 3> rgb_of(const Hsv& e) {
  const double h = std::fmod(e.h, 360.0) / 60.0, s = e.s, v = e.v;
  const int i = static_cast<int>(std::floor(h));
  const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

// CIELAB L* of a fill code's colour: sRGB to linear light, the luminance Y
// of D65, and L*.
double lightness(int code) {
  const auto c = rgb_of(colour_table_entry(colour_index_of_code(code)));
  auto linear = [](double u) {
    return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4);
  };
  const double y = 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
  return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : 24389.0 / 27 * y;
}

double hue(int code) { return colour_table_entry(colour_index_of_code(code)).h; }

struct TableCase {
  const char* name;
  double lo, hi;  // the data
  TableKind kind;
  bool dark_low;
};

// Every kind of table --deck writes, from few bands to the most.
const TableCase kTables[] = {
    {"sequential, 0 to 1", 0, 1, TableKind::Sequential, false},
    {"sequential, constant field (fewest)", 5, 5, TableKind::Sequential, false},
    {"sequential", 271.3, 303.9, TableKind::Sequential, false},
    {"sequential, most bands", 0.9, 17.05, TableKind::Sequential, false},
    {"sequential, all negative", -10.2, -0.3, TableKind::Sequential, true},
    {"sequential, all negative, -2 to -1", -2, -1, TableKind::Sequential, true},
    {"diverging, equal sides", -4.2, 4.9, TableKind::Diverging, false},
    {"diverging, unequal sides", -8.1, 10.3, TableKind::Diverging, false},
    {"diverging, lopsided", -0.4, 20.7, TableKind::Diverging, false},
    {"diverging, most bands", -8.9, 8.9, TableKind::Diverging, false},
    {"diverging, all positive", 2.1, 19.7, TableKind::Diverging, false},
    {"diverging, all negative", -19.7, -2.1, TableKind::Diverging, false},
    {"diverging, constant field (fewest)", -3, -3, TableKind::Diverging, false},
};

TEST(StartingDeckColours, LightnessFallsAwayFromTheLightEnd) {
  std::string table =
      "table                                bands  L* of the bands in order (codes)\n";
  for (const TableCase& c : kTables) {
    SCOPED_TRACE(c.name);
    const Levels l = round_levels(c.lo, c.hi, c.kind);
    const std::vector<int> codes = band_colours(l, c.kind, c.dark_low);
    ASSERT_EQ(static_cast<int>(codes.size()), l.count() + 1);
    std::vector<double> ls;
    char line[64];
    std::snprintf(line, sizeof line, "%-36s %5zu ", c.name, codes.size());
    table += line;
    for (int code : codes) {
      ls.push_back(lightness(code));
      std::snprintf(line, sizeof line, " %.1f(%d)", ls.back(), code);
      table += line;
    }
    table += "\n";
    // The program defines a table's colours only when one code is from 100
    // to 199.
    bool defined = false;
    for (int code : codes) defined = defined || (code >= 100 && code <= 199);
    EXPECT_TRUE(defined);
    if (c.kind == TableKind::Sequential) {
      for (std::size_t k = 1; k < ls.size(); ++k)
        EXPECT_TRUE(c.dark_low ? ls[k] > ls[k - 1] : ls[k] < ls[k - 1]) << "band " << k + 1;
      continue;
    }
    // Diverging: lightest at zero, falling band by band away from it on
    // either side, alike on both, one hue a side.
    const Sides s = diverging_sides(l);
    ASSERT_EQ(s.below + s.above, static_cast<int>(codes.size()));
    for (int k = 1; k < s.below; ++k) EXPECT_LT(ls[k - 1], ls[k]) << "band " << k;
    for (int k = s.below + 1; k < s.below + s.above; ++k)
      EXPECT_LT(ls[k], ls[k - 1]) << "band " << k + 1;
    for (int k = 0; k < std::min(s.below, s.above); ++k)
      EXPECT_NEAR(ls[s.below - 1 - k], ls[s.below + k], 3.0) << k + 1 << " bands from zero";
    for (int k = 1; k < s.below; ++k) EXPECT_EQ(hue(codes[k]), hue(codes[0]));
    for (int k = s.below + 1; k < s.below + s.above; ++k)
      EXPECT_EQ(hue(codes[k]), hue(codes[s.below]));
    if (s.below > 0 && s.above > 0) {
      EXPECT_NE(hue(codes[0]), hue(codes[s.below]));
    }
  }
  std::printf("%s", table.c_str());
}

// Values of any size are written in units of a power of ten (a multiple of
// 3) that makes every level of the legend a plain number.
struct ScaleCase {
  double lo, hi;
  int power;
  const char* title;  // card 3 of a field "VP" in M2/S
};

const ScaleCase kScales[] = {
    {-8.2e6, 1.03e7, 6, "VP (10**6 M2/S)"},
    {271.3, 303.9, 0, "VP (M2/S)"},
    {4900, 5890, 0, "VP (M2/S)"},
    {9.6e4, 1.04e5, 3, "VP (10**3 M2/S)"},
    {-3.1e-5, 4.4e-5, -6, "VP (10**-6 M2/S)"},
    {0.002, 0.0183, 0, "VP (M2/S)"},
    {0.0002, 0.0019, -3, "VP (10**-3 M2/S)"},
    {0.1, 0.9, 0, "VP (M2/S)"},
    {-12000, 3, 3, "VP (10**3 M2/S)"},
};

TEST(StartingDeckScale, LabelsReadAsPlainNumbers) {
  for (const ScaleCase& c : kScales) {
    SCOPED_TRACE(std::to_string(c.lo) + " to " + std::to_string(c.hi));
    Section s;
    s.field.name = "VP";
    s.field.units = "m2/s";
    s.x.values = {0, 1};
    s.y.values = {0, 1};
    s.values = {c.lo, c.hi, c.lo, c.hi};
    const DeckPlan plan = plan_deck({&s});
    EXPECT_EQ(plan.power, c.power);
    EXPECT_EQ(card3(s, plan.power), c.title);
    // A title given says the power too.
    Section titled = s;
    titled.field.title = "GIVEN";
    EXPECT_EQ(card3(titled, plan.power),
              plan.power == 0 ? "GIVEN" : "GIVEN (10**" + std::to_string(plan.power) + ")");
    const Levels& l = plan.levels;
    for (int k = 0; k < l.count(); ++k) {
      const std::string label = legend_label(static_cast<float>(l.flo + k * l.finc));
      EXPECT_EQ(label.find_first_of("*E"), std::string::npos) << label;
    }
  }
}

struct NameCase {
  const char* standard_name;
  double lo, hi;
  TableKind kind;
};

const NameCase kNames[] = {
    {"air_temperature", 220, 300, TableKind::Sequential},
    {"air_temperature", -30, 25, TableKind::Sequential},  // in degrees Celsius
    {"geopotential_height", 4900, 5900, TableKind::Sequential},
    {"air_pressure_at_mean_sea_level", 960, 1040, TableKind::Sequential},
    {"eastward_wind", -12, 40, TableKind::Diverging},
    {"eastward_wind", 3, 40, TableKind::Diverging},  // of one sign here, read about zero
    {"northward_wind", -5, 5, TableKind::Diverging},
    {"upward_air_velocity", -0.1, 0.2, TableKind::Diverging},
    {"sea_water_x_velocity", -1, 1, TableKind::Diverging},
    {"atmosphere_horizontal_velocity_potential", -8e6, 1e7, TableKind::Diverging},
    {"atmosphere_horizontal_streamfunction", 1e6, 3e7, TableKind::Diverging},
    {"sea_surface_temperature_anomaly", -2, 3, TableKind::Diverging},
    {"wind_speed", 0, 30, TableKind::Sequential},
    {"", -3, 4, TableKind::Diverging},  // no name: by the sign of the values
    {"", 3, 4, TableKind::Sequential},
    {"", -4, -3, TableKind::Sequential},
};

TEST(StartingDeckColours, StandardNameChoosesTheTable) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(std::string(c.standard_name) + " " + std::to_string(c.lo));
    EXPECT_EQ(table_kind(c.standard_name, c.lo, c.hi), c.kind);
  }
}

Section field_of(std::size_t nx, std::size_t ny, double (*f)(double, double)) {
  Section s;
  s.field = {"T", "", "K", {}, "", "air_temperature"};
  for (std::size_t i = 0; i < nx; ++i) s.x.values.push_back(static_cast<double>(i));
  for (std::size_t j = 0; j < ny; ++j) s.y.values.push_back(static_cast<double>(j));
  for (std::size_t i = 0; i < nx; ++i)
    for (std::size_t j = 0; j < ny; ++j)
      s.values.push_back(f(static_cast<double>(i) / nx, static_cast<double>(j) / ny));
  return s;
}

// Card 1 of a starting deck: no information label (IANN 2); high/low labels
// over bands never, over lines only when there are few; the title names
// the standard name when the file gives no long name.
TEST(StartingDeckPage, CardOneLeavesOutWhatCrowdsThePage) {
  const Section one_hill = field_of(40, 30, [](double x, double y) {
    return 280 + 10 * std::exp(-((x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5)) * 20);
  });
  const Section ripples = field_of(
      80, 30, [](double x, double y) { return 280 + 10 * std::sin(x * 60) * std::sin(y * 20); });
  struct {
    const Section* s;
    bool shaded;
    const char* ann_hl;  // columns 77-80
  } cases[] = {{&one_hill, false, " 2 0"},
               {&one_hill, true, " 2-1"},
               {&ripples, false, " 2-1"},
               {&ripples, true, " 2-1"}};
  for (const auto& c : cases) {
    const DeckPlan plan = plan_deck({c.s});
    const std::string deck = starting_deck(*c.s, "", c.shaded, plan);
    const std::string card1 = deck.substr(0, deck.find('\n'));
    ASSERT_EQ(card1.size(), 80u) << card1;
    EXPECT_EQ(card1.substr(76, 4), c.ann_hl) << card1;
    EXPECT_EQ(card1[75], c.shaded ? '2' : '0');
  }
  EXPECT_EQ(card3(one_hill), "AIR TEMPERATURE (K)");
}

}  // namespace

namespace {

// A converted field near 10**7 with missing points: the records hold the
// values in units of 10**6 and the special value exactly, the title says
// the unit, and the standard name (with no long name) names the field and
// makes its table diverging though every value is positive.
TEST(StartingDeckScale, RecordsAreWrittenInTheDecksUnitsAndKeepTheSpecialValue) {
  kestrel::testing::TempDir dir;
  kestrel::testing::spit(
      "vp.cdl",
      "netcdf vp {\ndimensions: lat = 3 ; lon = 4 ;\nvariables:\n"
      "  double lat(lat) ; lat:units = \"degrees_north\" ;\n"
      "  double lon(lon) ; lon:units = \"degrees_east\" ;\n"
      "  float chi(lat, lon) ; chi:_FillValue = -999.f ; chi:units = \"m2/s\" ;\n"
      "    chi:standard_name = \"atmosphere_horizontal_velocity_potential\" ;\n"
      "data:\n lat = -10, 0, 10 ;\n lon = 0, 90, 180, 270 ;\n"
      " chi = 1e6, 2e6, 3e6, 4e6, 5e6, -999, 7e6, 8e6, 9e6, 1e7, 1.1e7, 1.2e7 ;\n}\n");
  ASSERT_EQ(std::system("ncgen -o vp.nc vp.cdl"), 0);
  const kestrel::testing::ToolRun r = kestrel::testing::run_tool(
      "from-netcdf --x lon --deck deck.cards --shaded vp.nc chi out.rec");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("units of 10**6"), std::string::npos) << r.err;
  const auto recs = kestrel::testing::dump_records("out.rec");
  ASSERT_EQ(recs.size(), 4u);
  // Record i is longitude i, values along latitude: chi[j * 4 + i] / 1e6.
  EXPECT_DOUBLE_EQ(recs[0].values[0], 1.0);
  EXPECT_DOUBLE_EQ(recs[3].values[2], 12.0);
  EXPECT_EQ(static_cast<float>(recs[1].values[1]), 1e38f);
  const std::string deck = kestrel::testing::slurp("deck.cards");
  const std::string title = deck.substr(162, deck.find('\n', 162) - 162);
  EXPECT_EQ(title, "ATMOSPHERE HORIZONTAL VELOCITY POTENTIAL (10**6 M2/S)");
  // Diverging, all above zero: the reds alone, palest first.
  EXPECT_NE(deck.find("  150  151"), std::string::npos) << deck;
}

}  // namespace

namespace {

// ecCodes' cfName chooses a GRIB field's table as a standard name does: an
// eastward wind all of one sign still gets the diverging table (the reds
// alone, palest first), a temperature the sequential one.
TEST(StartingDeckColours, GribCfNameChoosesTheTable) {
  kestrel::testing::TempDir dir;
  std::vector<kestrel::testing::GribField> fields;
  for (long level : {850, 500, 300}) {
    std::vector<double> v;
    for (int k = 0; k < 12; ++k) v.push_back(3.0 + k + level / 100.0);
    fields.push_back({"u", level, 0, v});
    for (double& x : v) x += 250;
    fields.push_back({"t", level, 0, v});
  }
  kestrel::testing::write_grib("model.grb", 4, 3, fields);
  for (const auto& [name, first_code] : {std::pair{"u", "  150"}, std::pair{"t", "  350"}}) {
    SCOPED_TRACE(name);
    const kestrel::testing::ToolRun r =
        kestrel::testing::run_tool(std::string("from-grib --where shortName=") + name +
                                   " --along lon=0 --deck deck.cards --shaded model.grb out.rec");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string deck = kestrel::testing::slurp("deck.cards");
    // The fourth line, the first pattern card: its first code in columns 16-20.
    std::size_t at = 0;
    for (int k = 0; k < 3 && at != std::string::npos; ++k) at = deck.find('\n', at) + 1;
    ASSERT_LT(at + 20, deck.size()) << deck;
    EXPECT_EQ(deck.substr(at + 15, 5), first_code) << deck;
  }
}

}  // namespace
