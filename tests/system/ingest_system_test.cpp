// Whole runs from real model output (Debian's NCAR Graphics data files) to a
// picture: a netCDF or GRIB field converted by kestrel-rec, its card 2 put in
// a deck, and the section drawn by kestrel as PostScript rendered by
// Ghostscript: a reduced grid among them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>
#include <string>

#include "contour/level_label.h"
#include "support/card_text.h"
#include "support/keep_picture.h"
#include "support/temp_dir.h"
#include "system/output_checks.h"
#include "system/picture.h"

namespace {

using namespace kestrel::testing;

const std::string kRec = KESTREL_BINARY_DIR "/kestrel-rec";
const std::string kProgram = KESTREL_BINARY_DIR "/kestrel";
const std::string kData = "/usr/share/ncarg/data/";

struct RealRun {
  const char* picture;
  std::string convert;  // kestrel-rec arguments, before OUT
  std::string notice;   // a line the converter must write
};

const RealRun kRuns[] = {
    {"zonal-wind",
     "from-netcdf --regrid 15 " + kData + "cdf/nc4uvt.nc U --at time=0 --mean lon --x lat",
     "regridded to 15 even values from 10 to 1000 in log-pressure"},
    {"velocity-potential",
     "from-netcdf --missing nearest " + kData + "cdf/chi200_ud_smooth.nc CHI --x time",
     "768 of 23296 values are missing (_FillValue -999); each set to the nearest valid value"},
    {"lambert-row",
     "from-grib --where shortName=t,typeOfLevel=isobaricInhPa --along j=32 " + kData +
         "grb/fh.0012_tl.press_gr.awp211.grb2",
     ""},
    {"reduced-grid-meridian",
     "from-grib --where shortName=t,typeOfLevel=isobaricInhPa --along lon=-80 " + kData +
         "grb/wafsgfs_L_t06z_intdsk60.grib2",
     "--along lon=-80: interpolated in longitude between the points either side"},
};

class RealModelOutput : public ::testing::TestWithParam<RealRun> {};

TEST_P(RealModelOutput, ConvertsAndDraws) {
  const RealRun& c = GetParam();
  if (!std::filesystem::exists(kData)) GTEST_SKIP() << "libncarg-data is not installed";
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << "the program is not built yet";
  TempDir dir;
  std::string out;
  ASSERT_EQ(run_command(kRec + " " + c.convert + " data.rec 2>notices >card2", out), 0) << out;
  EXPECT_NE(slurp("notices").find(c.notice), std::string::npos) << slurp("notices");
  const std::string card2 = slurp("card2");
  ASSERT_EQ(card2.size(), 81u) << card2;
  spit("cards", card({{1, "AUTO"}, {76, "0"}}) + "\n" + card2 + c.picture + "\n");
  ASSERT_EQ(run_command("NCAROUTPUT=PS " + kProgram + " data.rec cards listing", out), 0) << out;
  ASSERT_EQ(gs_pages("gmeta", "page"), 1);
  const Picture p = read_png("page-1.png");
  ASSERT_GT(p.width, 0);
  EXPECT_GT(count_pixels(p, {0, 0, p.width - 1, p.height - 1}, non_white), 2000);
  keep_picture("page-1.png", std::string("ingest-") + c.picture + ".png");
}

INSTANTIATE_TEST_SUITE_P(Files, RealModelOutput, ::testing::ValuesIn(kRuns),
                         [](const auto& info) {
                           std::string n = info.param.picture;
                           for (char& ch : n) if (ch == '-') ch = '_';
                           return n;
                         });

}  // namespace

namespace {

// The converters on the real files: card 2 carries the coordinate ends (and
// the greatest pressure at the bottom), and the starting deck --deck writes
// draws with exit 0 and no warning, at round levels.
struct DeckRun {
  std::string convert;  // kestrel-rec arguments before --deck and OUT
  std::string card2;
  bool log_y;
  std::string warning;  // the one warning the converter must give, or ""
};

const DeckRun kDeckRuns[] = {
    {"from-netcdf --regrid 10 " + kData + "cdf/contour.cdf T --at frtime=0 --mean lon --y level",
     "LATITUDE (DEG N)            20        60LEVEL (MB)                1000       100", true, ""},
    {"from-netcdf " + kData +
         "cdf/ex01B1_uv300.hs.nc U --at-index time=0 --x longitude --y latitude",
     "LONGITUDE (DEG E)            0       360LATITUDE (DEG N)      -87.8638   87.8638", false, ""},
    {"from-netcdf --regrid 31 " + kData + "cdf/meccatemp.cdf t --at-index lon=0 --x time",
     "TIME (D)                     1        31LAT (DEG N)                -86        86", false, ""},
    {"from-netcdf " + kData + "cdf/941110_P.cdf Psl --x lon",
     "LON                       -180       180LAT                        -90        90", false, ""},
    // The gallery's conversions.
    {"from-netcdf --regrid 15 --at time=0 --mean lon --x lat " + kData + "cdf/nc4uvt.nc U",
     "LATITUDE (DEG N)      -87.8638   87.8638PRESSURE (HPA)            1000        10", true, ""},
    {"from-netcdf --missing nearest --x time " + kData + "cdf/chi200_ud_smooth.nc CHI",
     "ELAPSED TIME (D)             0       181LONGITUDE (DEG E)            0  357.1875", false, ""},
    {"from-grib --where shortName=t,typeOfLevel=isobaricInhPa --along j=32 " + kData +
         "grb/fh.0012_tl.press_gr.awp211.grb2",
     "DISTANCE (KM)                0  7476.932PRESSURE (HPA)            1000       100", false, ""},
    {"from-netcdf --at lat=40. --at lon=-100. --x frtime --regrid 15 " + kData +
         "cdf/contour.cdf T",
     "FORECAST TIME (H)            0        48LEVEL (MB)                1000       100", true, ""},
    // A curvilinear grid's axis has no coordinate: numbered by index, and
    // said so.
    {"from-netcdf --regrid 11 --at gridy_6=26 --x gridx_6 " + kData +
         "cdf/ced1.lf00.t00z.eta.nc U_GRD_6_ISBL",
     "GRIDX_6 (INDEX)              0        44ISOBARIC LEVEL (HPA)      1000       100", true,
     "warning: gridx_6 has no coordinate variable: its axis is numbered by index, 0 to 44"},
};

bool round_interval(double finc) {
  const double m = finc / std::pow(10.0, std::floor(std::log10(finc)));
  return std::fabs(m - 1) < 1e-6 || std::fabs(m - 2) < 1e-6 || std::fabs(m - 5) < 1e-6;
}

TEST(RealModelDecks, CardTwoHoldsTheCoordinateEndsAndTheDeckDrawsClean) {
  if (!std::filesystem::exists(kData)) GTEST_SKIP() << "libncarg-data is not installed";
  for (const DeckRun& c : kDeckRuns) {
    for (const char* shaded : {"", " --shaded"}) {
      SCOPED_TRACE(c.convert + shaded);
      TempDir dir;
      std::string out;
      ASSERT_EQ(run_command(kRec + " " + c.convert + " --deck deck.cards" + shaded +
                                " data.rec 2>notices",
                            out),
                0)
          << slurp("notices");
      const std::string notices = slurp("notices");
      if (c.warning.empty()) {
        EXPECT_EQ(notices.find("warning"), std::string::npos) << notices;
      } else {
        EXPECT_NE(notices.find(c.warning), std::string::npos) << notices;
        EXPECT_EQ(notices.find("warning"), notices.rfind("warning")) << notices;
      }
      const std::string deck = slurp("deck.cards");
      const auto lines = lines_beginning(deck, "");
      ASSERT_GE(lines.size(), 3u) << deck;
      EXPECT_EQ(lines[1], c.card2);
      EXPECT_EQ(lines[0].substr(61, 5) == "LOG Y", c.log_y) << lines[0];
      // SCALE 1; FLO, FHI on the interval; 10 to 17 levels, or as few as 6
      // where bands of a field that changes sign lie mostly on one side of
      // zero (at most 9 colours a side).
      EXPECT_EQ(std::stod(lines[0].substr(10, 10)), 1.0) << lines[0];
      const double flo = std::stod(lines[0].substr(20, 10)), fhi = std::stod(lines[0].substr(30, 10));
      const double finc = std::stod(lines[0].substr(40, 10));
      EXPECT_TRUE(round_interval(finc)) << lines[0];
      EXPECT_NEAR(flo / finc, std::round(flo / finc), 1e-6) << lines[0];
      EXPECT_NEAR(fhi / finc, std::round(fhi / finc), 1e-6) << lines[0];
      const double levels = (fhi - flo) / finc + 1;
      EXPECT_GE(levels, *shaded ? 6 : 10) << lines[0];
      EXPECT_LE(levels, 17) << lines[0];
      EXPECT_EQ(run_command(kRec + " cards deck.cards", out), 0) << out;
      EXPECT_EQ(run_command("NCAROUTPUT=PS " + kProgram + " data.rec deck.cards listing 2>err", out),
                0)
          << slurp("err");
      EXPECT_EQ(slurp("listing").find("WARNING"), std::string::npos) << slurp("listing");
      EXPECT_EQ(slurp("err"), "");
      EXPECT_EQ(gs_pages("gmeta", "page"), 1);
    }
  }
}

// A made-up pressure section with one feature at 200 hPa and 30N, on
// levels spaced unevenly: regridded in log-pressure it is drawn under a
// logarithmic pressure axis, regridded linearly under a linear one; either
// way the feature lies where the axis places 200 and 30, the surface at the
// bottom.
std::string feature_cdl() {
  const double levels[] = {1000, 925, 850, 700, 600, 500, 400, 300, 250, 200, 150, 100, 70, 50};
  std::string lev, lat, t;
  for (double p : levels) lev += (lev.empty() ? "" : ", ") + std::to_string(p);
  for (int y = -90; y <= 90; y += 5) lat += (lat.empty() ? "" : ", ") + std::to_string(y);
  for (double p : levels)
    for (int y = -90; y <= 90; y += 5) {
      const double d = std::pow((y - 30) / 12.0, 2) + std::pow(std::log(p / 200) / 0.15, 2);
      t += (t.empty() ? "" : ", ") + std::to_string(std::exp(-d));
    }
  return "netcdf feature {\ndimensions: lev = 14 ; lat = 37 ;\nvariables:\n"
         "  double lev(lev) ; lev:units = \"hPa\" ; lev:long_name = \"pressure\" ;\n"
         "  double lat(lat) ; lat:units = \"degrees_north\" ;\n"
         "  double F(lev, lat) ;\ndata:\n lev = " + lev + " ;\n lat = " + lat + " ;\n F = " + t +
         " ;\n}\n";
}

struct Frame {
  int x0, x1, y0, y1;  // the grid window's border in the picture
};

// The centres of the tick marks that point down into the picture from its
// row `y` (the plot's left axis, on the landscape page), between x0 and x1.
std::vector<double> ticks_below(const Picture& p, int y, int x0, int x1) {
  auto dark = [](Rgb c) { return c.r < 80 && c.g < 80 && c.b < 80; };
  std::vector<double> centres;
  int run = 0;
  for (int x = x0; x <= x1 + 1; ++x) {
    const bool d = x <= x1 && dark(p.at(x, y + 3)) && dark(p.at(x, y + 4));
    if (d) ++run;
    if (!d && run > 0) centres.push_back(x - 1 - (run - 1) / 2.0), run = 0;
  }
  return centres;
}

// The border of the grid window: the two longest dark columns and rows.
Frame grid_window(const Picture& p) {
  auto dark = [](Rgb c) { return c.r < 80 && c.g < 80 && c.b < 80; };
  std::vector<int> cols(static_cast<std::size_t>(p.width)), rows(static_cast<std::size_t>(p.height));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (dark(p.at(x, y))) ++cols[static_cast<std::size_t>(x)], ++rows[static_cast<std::size_t>(y)];
  auto longest = [](const std::vector<int>& v, int from, int to) {
    int best = from;
    for (int i = from; i < to; ++i)
      if (v[static_cast<std::size_t>(i)] > v[static_cast<std::size_t>(best)]) best = i;
    return best;
  };
  return {longest(cols, 0, p.width / 2), longest(cols, p.width / 2, p.width),
          longest(rows, 0, p.height / 2), longest(rows, p.height / 2, p.height)};
}

TEST(RealSectionsDrawnTrue, AFeatureLiesAtTheTicksOfItsPressureAndLatitude) {
  struct Case {
    const char* what;
    const char* regrid;
    double (*up)(double p);  // the fraction of the height at which p lies, 1000 at the bottom
    std::vector<double> ticks;  // the numbered pressures inside the axis, when known
  };
  const Case cases[] = {
      // No option: as many levels even in log-pressure as keep the finest
      // step of the file (1000 to 925 hPa).
      {"default",
       "",
       [](double p) { return std::log(1000.0 / p) / std::log(1000.0 / 50); },
       {700, 500, 300, 200, 100, 70}},
      {"log-pressure",
       "--regrid 40",
       [](double p) { return std::log(1000.0 / p) / std::log(1000.0 / 50); },
       {700, 500, 300, 200, 100, 70}},
      {"linear", "--regrid-linear 40", [](double p) { return (1000.0 - p) / (1000.0 - 50); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    spit("feature.cdl", feature_cdl());
    std::string out;
    ASSERT_EQ(run_command("ncgen -o feature.nc feature.cdl", out), 0) << out;
    ASSERT_EQ(run_command(kRec + " from-netcdf " + c.regrid +
                              " --deck deck.cards feature.nc F --x lat data.rec 2>notices",
                          out),
              0)
        << slurp("notices");
    std::vector<std::string> deck = lines_beginning(slurp("deck.cards"), "");
    ASSERT_GE(deck.size(), 3u);
    // Two bands: white below 0.5, red above.
    deck[0][75] = '2';
    deck.push_back(card({{11, "0"}, {12, "   2"}, {16, "  140  100"}}));
    deck.push_back(card({{11, "       0.5"}}));
    std::string text;
    for (const std::string& l : deck) text += l + "\n";
    spit("cards", text);
    ASSERT_EQ(run_command("NCAROUTPUT=PS " + kProgram + " data.rec cards listing", out), 0) << out;
    ASSERT_EQ(run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 "
                          "-sOutputFile=page.png gmeta", out), 0) << out;
    const Picture p = read_png("page.png");
    ASSERT_GT(p.width, 0);
    const Frame f = grid_window(p);
    // The centre of the red band.
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = f.y0; y <= f.y1; ++y)
      for (int x = f.x0; x <= f.x1; ++x)
        if (close_to(p.at(x, y), {255, 0, 0}, 40)) sx += x, sy += y, ++n;
    ASSERT_GT(n, 20);
    sx /= n, sy /= n;
    // The landscape page lies rotated on the picture: the plot's bottom
    // (the surface) at the left, its left edge (90S) at the top.
    const double want_x = f.x0 + c.up(200) * (f.x1 - f.x0);
    const double want_y = f.y0 + (30.0 + 90) / 180 * (f.y1 - f.y0);
    EXPECT_NEAR(sx, want_x, 4) << "frame " << f.x0 << "-" << f.x1;
    EXPECT_NEAR(sy, want_y, 4) << "frame " << f.y0 << "-" << f.y1;
    // A tick of the pressure axis stands at the feature; on the
    // logarithmic axis every tick is one of the round pressures, at its
    // place, and these are the numbers written at them (1000, 700, ... 50).
    const std::vector<double> ticks = ticks_below(p, f.y0, f.x0 + 3, f.x1 - 3);
    double nearest = 1e9;
    for (double t : ticks) nearest = std::min(nearest, std::fabs(t - sx));
    EXPECT_LT(nearest, 4) << "no tick at the feature";
    if (!c.ticks.empty()) {
      ASSERT_EQ(ticks.size(), c.ticks.size());
      for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i], f.x0 + c.up(c.ticks[i]) * (f.x1 - f.x0), 2) << c.ticks[i];
    }
    keep_picture("page.png", std::string("feature-") + c.what + ".png");
  }
}

// The label system a logarithmic axis sets up is the plot's own: a linear
// plot after one, in the same run, carries the ticks it carries alone.
TEST(RealSectionsDrawnTrue, ALinearAxisAfterALogarithmicOneIsNumberedAsAlone) {
  TempDir dir;
  spit("feature.cdl", feature_cdl());
  std::string out;
  ASSERT_EQ(run_command("ncgen -o feature.nc feature.cdl", out), 0) << out;
  ASSERT_EQ(run_command(kRec + " from-netcdf --regrid 40 --deck deck.cards feature.nc F --x lat "
                               "data.rec 2>notices",
                        out),
            0)
      << slurp("notices");
  const std::string log_deck = slurp("deck.cards");
  ASSERT_NE(log_deck.find("LOG Y"), std::string::npos) << log_deck;
  std::string linear_deck = log_deck;
  linear_deck.replace(linear_deck.find("LOG Y"), 5, "     ");
  // The records twice over, one set for each plot.
  spit("twice.rec", slurp("data.rec") + slurp("data.rec"));
  spit("both.cards", log_deck + linear_deck);
  spit("linear.cards", linear_deck);
  ASSERT_EQ(run_command("NCAROUTPUT=PS " + kProgram + " twice.rec both.cards listing", out), 0)
      << out;
  ASSERT_EQ(gs_pages("gmeta", "both"), 2);
  std::filesystem::remove("gmeta");
  ASSERT_EQ(run_command("NCAROUTPUT=PS " + kProgram + " data.rec linear.cards listing", out), 0)
      << out;
  ASSERT_EQ(gs_pages("gmeta", "alone"), 1);
  auto pressure_ticks = [](const std::string& png) {
    const Picture p = read_png(png);
    const Frame f = grid_window(p);
    return ticks_below(p, f.y0, f.x0 + 3, f.x1 - 3);
  };
  const std::vector<double> after = pressure_ticks("both-2.png");
  EXPECT_GE(after.size(), 4u);
  EXPECT_EQ(after, pressure_ticks("alone-1.png"));
  EXPECT_NE(after, pressure_ticks("both-1.png"));
}

// A made-up field with a block of missing points (_FillValue): converted
// with no option and drawn from the deck the converter writes, in lines and
// in bands, the block is blank where the mask is, and the rest is drawn.
std::string masked_cdl() {
  std::string lat, lon, f;
  for (int y = -90; y <= 90; y += 5) lat += (lat.empty() ? "" : ", ") + std::to_string(y);
  for (int x = 0; x <= 360; x += 10) lon += (lon.empty() ? "" : ", ") + std::to_string(x);
  for (int y = -90; y <= 90; y += 5)
    for (int x = 0; x <= 360; x += 10) {
      const bool masked = y >= -30 && y <= 30 && x >= 120 && x <= 240;
      f += (f.empty() ? "" : ", ") + (masked ? std::string("-999") : std::to_string(x + y / 10.0));
    }
  return "netcdf masked {\ndimensions: lat = 37 ; lon = 37 ;\nvariables:\n"
         "  double lat(lat) ; lat:units = \"degrees_north\" ;\n"
         "  double lon(lon) ; lon:units = \"degrees_east\" ;\n"
         "  float F(lat, lon) ; F:_FillValue = -999.f ;\ndata:\n lat = " +
         lat + " ;\n lon = " + lon + " ;\n F = " + f + " ;\n}\n";
}

TEST(RealSectionsDrawnTrue, MissingPointsAreLeftBlankInLinesAndBands) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << "the program is not built yet";
  for (const char* kind : {"", " --shaded"}) {
    SCOPED_TRACE(kind);
    TempDir dir;
    spit("masked.cdl", masked_cdl());
    std::string out;
    ASSERT_EQ(run_command("ncgen -o masked.nc masked.cdl", out), 0) << out;
    ASSERT_EQ(run_command(kRec + " from-netcdf --x lat --deck deck.cards" + kind +
                              " masked.nc F data.rec 2>notices",
                          out),
              0)
        << slurp("notices");
    EXPECT_NE(slurp("notices").find("169 of 1369 values are missing (_FillValue -999); marked "
                                    "with the special value 1.0E38"),
              std::string::npos)
        << slurp("notices");
    EXPECT_EQ(run_command(kRec + " cards deck.cards data.rec", out), 0) << out;
    ASSERT_EQ(run_command("NCAROUTPUT=PS " + kProgram + " data.rec deck.cards listing 2>err", out),
              0)
        << slurp("err");
    EXPECT_EQ(slurp("listing").find("WARNING"), std::string::npos) << slurp("listing");
    ASSERT_EQ(run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 "
                          "-sOutputFile=page.png gmeta",
                          out),
              0)
        << out;
    const Picture p = read_png("page.png");
    ASSERT_GT(p.width, 0);
    const Frame f = grid_window(p);
    // The picture holds the landscape page turned: longitude (up the plot)
    // runs right from x0, latitude (across) down from y0. Cells that touch
    // a missing point are missing too, so the blank reaches a grid step
    // past the mask; the box checked lies a step inside it.
    auto box = [&](double lat0, double lat1, double lon0, double lon1) {
      return Box{static_cast<int>(f.x0 + lon0 / 360 * (f.x1 - f.x0)),
                 static_cast<int>(f.y0 + (lat0 + 90) / 180 * (f.y1 - f.y0)),
                 static_cast<int>(f.x0 + lon1 / 360 * (f.x1 - f.x0)),
                 static_cast<int>(f.y0 + (lat1 + 90) / 180 * (f.y1 - f.y0))};
    };
    const Box inside = box(-25, 25, 130, 230);
    EXPECT_EQ(count_pixels(p, inside, non_white), 0);
    // Beside the mask, at the same latitudes, the field is drawn.
    const Box beside = box(-25, 25, 20, 100);
    const int area = (beside.x1 - beside.x0 + 1) * (beside.y1 - beside.y0 + 1);
    EXPECT_GT(count_pixels(p, beside, non_white), *kind ? area / 2 : 20);
    keep_picture("page.png", std::string("masked") + (*kind ? "-shaded" : "-lines") + ".png");
  }
}

}  // namespace

namespace {

// The gallery's velocity potential, values near 10**7 m2/s, converted with
// --deck --shaded and drawn by the program: the records and the deck are in
// units of 10**6, so every legend label is a plain number (no exponent, no
// stars), the title says the unit, and the page has no information label
// under the plot until card 1's IANN asks for it.
TEST(RealModelDecks, ShadedDeckOfLargeValuesDrawsPlainLabelsAndNoInformationLabel) {
  if (!std::filesystem::exists(kData)) GTEST_SKIP() << "libncarg-data is not installed";
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << "the program is not built yet";
  TempDir dir;
  std::string out;
  ASSERT_EQ(
      run_command(kRec + " from-netcdf --missing nearest --x time --shaded --deck deck.cards " +
                      kData + "cdf/chi200_ud_smooth.nc CHI data.rec 2>notices",
                  out),
      0)
      << slurp("notices");
  EXPECT_NE(slurp("notices").find("units of 10**6"), std::string::npos) << slurp("notices");
  const std::string deck = slurp("deck.cards");
  const auto lines = lines_beginning(deck, "");
  ASSERT_GE(lines.size(), 7u) << deck;
  EXPECT_EQ(lines[0].substr(76, 4), " 2-1") << lines[0];
  EXPECT_EQ(lines[2], "VELOCITY POTENTIAL (10**6 M2/S)");
  // The shading limits, as the legend writes them.
  for (std::size_t k = 5; k < lines.size(); ++k)
    for (std::size_t c = 10; c + 10 <= lines[k].size(); c += 10) {
      const std::string label = kestrel::legend_label(std::stof(lines[k].substr(c, 10)));
      EXPECT_EQ(label.find_first_of("*E"), std::string::npos) << label;
    }
  // The records hold the values divided by 10**6.
  ASSERT_EQ(run_command(kRec + " dump data.rec > dump", out), 0) << out;
  double most = 0;
  for (const std::string& l : lines_beginning(slurp("dump"), ""))
    if (!l.empty() && l.rfind("record", 0) != 0) most = std::max(most, std::fabs(std::stod(l)));
  EXPECT_GT(most, 5);
  EXPECT_LT(most, 20);

  spit("deck-ann0.cards", deck.substr(0, 76) + " 0" + deck.substr(78));
  int ink[2] = {};
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(run_command("rm -f gmeta; NCAROUTPUT=PS " + kProgram + " data.rec " +
                              (k == 0 ? "deck.cards" : "deck-ann0.cards") + " listing 2>err",
                          out),
              0)
        << slurp("err");
    EXPECT_EQ(slurp("listing").find("WARNING"), std::string::npos) << slurp("listing");
    ASSERT_EQ(gs_pages("gmeta", "page"), 1);
    const Picture p = read_png("page-1.png");
    ASSERT_GT(p.width, 0);
    // The landscape page is turned: the foot of the frame, where the
    // information label goes, is the picture's left edge.
    ink[k] = count_pixels(p, {0, 0, p.width * 7 / 100, p.height - 1}, non_white);
    if (k == 0) keep_picture("page-1.png", "ingest-velocity-potential-deck.png");
  }
  EXPECT_EQ(ink[0], 0);
  EXPECT_GT(ink[1], 200);  // IANN 0: the information label
}

}  // namespace
