// The geometry reader: listing names and units, the three point-table
// layouts, scaling, the boundary-layer records, and the refusals of bad
// input with the state left as it was.
#include "solver/panel/geometry_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "solver/panel/panel_solution.h"
#include "solver/state/problem_state.h"
#include "solver/text/units.h"
#include "tests/example_copy.h"
#include "tests/test_support.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using namespace sorvane::testing;

// One record of ten-character fields.
std::string rec(std::initializer_list<double> values) {
  // Each value becomes one ten-character field in "%10.5f", so it always carries a decimal point
  // and five decimals. For example, 0.005 becomes "   0.00500". The point matters because the
  // reader takes a field without one as having five implied decimals (see FieldRule).
  std::string s;
  char buf[32];
  for (double v : values) {
    // snprintf writes into buf and the field is appended, so the fields of one record follow each
    // other with no separator, in columns 1-10, 11-20 and so on.
    std::snprintf(buf, sizeof buf, "%10.5f", v);
    s += buf;
  }
  return s;
}

// A small valid file, assembled line by line so that a case can change one
// line (1-based numbers as in the messages). Without boundary-layer records:
//  1 title  2 record 1  3 -  4 record 2  5 -  6 record (a)  7 -  8 record (b)
//  9 -  10.. point table.
struct Geo {
  // One string per file line, with no line end; text() adds the "\n".
  std::vector<std::string> lines;
  std::string text() const {
    std::string s;
    // Every line, the last one included, ends in "\n", so the file never ends in a partial line.
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }
  // Lines are numbered from 1, as the reader's messages number them. n must lie in
  // 1..lines.size().
  std::string& line(int n) { return lines[static_cast<std::size_t>(n - 1)]; }
};

// Builds a one-element file. Record 1 sets the element count in field 2, DADD 0.005 in field 3 and
// IBL in field 7. Record 2 sets alpha 4, sweep 0 and the reference values. Record (a) has ITAB 2,
// three rows, panel count 0, leading-edge row 2 and SCALE 1. The table is three rows of x, y and
// d, from the upper trailing edge through the nose at (0,0) to the lower trailing edge.
Geo one_element(int ibl = 0) {
  Geo g;
  g.lines = {"test file", rec({0, 1, 0.005, 0, 0, 0, double(ibl)}), "flow",
             rec({4, 0, 0, 1, 0.25, 0})};
  if (ibl == 1 || ibl == -1) g.lines.insert(g.lines.end(), {"bl", rec({3, 8, 61, 1.1, 0})});
  g.lines.insert(g.lines.end(),
                 {"element a", rec({1, 2, 3, 0, 0, 0, 2, 1}), "element b",
                  ibl == 1 || ibl == -1 ? rec({0, 0, 0, 0, 0, 0.25, 0, 0.05, 0.3})
                           : rec({0, 0, 0, 0, 0, 0.25, 0}),
                  "table", rec({1, 0.01, 0}), rec({0, 0, 0}), rec({1, -0.01, 0})});
  return g;
}

// Each test runs in its own scratch directory (the listings of a path
// without a folder, and "InputBl.out", go to the working directory).
class GeometryInput : public ::testing::Test {
 protected:
  // Gives each test a scratch directory named after its suite and test, and makes it the working
  // directory. Bare paths and "InputBl.out" then land there and not in the build tree. A '/' in
  // the name would otherwise make a nested path.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("geo_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = scratch_dir(name);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  // Closes every unit the loads opened before going back to the old directory, so that no listing
  // stays open into the next test.
  void TearDown() override {
    text::units().close_all();
    fs::current_path(old_);
  }

  // A failing make_geo_record is only an EXPECT, so READ_GEOMETRY still runs on whatever the
  // record holds. The record is copied out after the read, so the caller sees the fields
  // READ_GEOMETRY filled in, such as outLength and outName.
  Result load(const std::string& path, GeoFileRecord* out = nullptr) {
    GeoFileRecord r;
    std::string err;
    EXPECT_TRUE(make_geo_record(path, r, &err)) << err;
    Result res = READ_GEOMETRY(r);
    if (out) *out = r;
    return res;
  }
  // Writes the text to the path, relative to the scratch directory, and loads it, so a case is one
  // call.
  Result load_text(const std::string& path, const std::string& text,
                       GeoFileRecord* out = nullptr) {
    write_file(path, text);
    return load(path, out);
  }

  std::string dir_;
  fs::path old_;
};

// FixedText<80> is padded with blanks to 80 characters. trimmed_length drops that padding, so
// names compare as plain strings.
std::string trimmed(const FixedText<80>& t) { return std::string(t.c, t.trimmed_length()); }

// The dot in the folder "a.b" does not count: only the file name's extension is swapped. This
// differs from GET_INPUT_NAME, which cuts at the first '.' (see InputName). outLength 17 is the
// length of "runs/a.b/wing.out".
TEST_F(GeometryInput, ListingNamesFromThePath) {
  fs::create_directories("runs/a.b");
  GeoFileRecord r;
  ASSERT_TRUE(load_text("runs/a.b/wing.dat", one_element().text(), &r).ok);
  EXPECT_EQ(r.outLength, 17);
  EXPECT_STREQ(r.outName, "runs/a.b/wing.out");
  const ProblemState& s = state();
  EXPECT_EQ(trimmed(s.INPUT_NAME), "runs/a.b/wing.dat");
  EXPECT_EQ(trimmed(s.OUT_NAME), "runs/a.b/wing.out");
  EXPECT_EQ(trimmed(s.CPF_NAME), "runs/a.b/wing.cpf");
  EXPECT_EQ(trimmed(s.DEB_NAME), "runs/a.b/wing.deb");
  EXPECT_EQ(trimmed(s.BLF_NAME), "runs/a.b/wing.blf");
  EXPECT_EQ(trimmed(s.SUM_NAME), "runs/a.b/wing.sum");
  EXPECT_EQ(trimmed(s.GEO_NAME), "runs/a.b/wing.geo");
  EXPECT_EQ(trimmed(s.BLN_NAME), "runs/a.b/wing.bln");
  // The stored name fills all 80 characters, with blanks after the text up to the last position.
  EXPECT_EQ(s.OUT_NAME.c[79], ' ');  // padded with blanks
  for (const char* ext : {"out", "cpf", "deb", "blf", "sum", "bln"})
    EXPECT_TRUE(fs::exists(std::string("runs/a.b/wing.") + ext)) << ext;
  // The load creates six listings beside the input and InputBl.out in the working directory, but
  // not the .geo listing.
  EXPECT_FALSE(fs::exists("runs/a.b/wing.geo"));  // opened later, by a smoothing pass
  EXPECT_TRUE(fs::exists("InputBl.out"));
  // Units of every listing.
  EXPECT_EQ(s.LUINP, 80);
  EXPECT_EQ(s.LUCPF, 81);
  EXPECT_EQ(s.LUOUT, 82);
  EXPECT_EQ(s.LUGEO, 83);
  EXPECT_EQ(s.LUSUM, 84);
  EXPECT_EQ(s.LUSTD, 6);
  EXPECT_EQ(s.LUDEB, 10);
  EXPECT_EQ(s.LUBLF, 11);
  EXPECT_EQ(s.LUBLN, 12);
  EXPECT_EQ(s.LUBLIN, 14);
  EXPECT_EQ(text::units().path(82), "runs/a.b/wing.out");
  EXPECT_EQ(text::units().path(14), "InputBl.out");

  // The "deb" listing holds the name records; the others are only opened.
  text::units().flush_all();
  // rec80 pads each name with blanks to 80 columns and ends the line, as the name records in the
  // .deb listing stand.
  const std::string pad(80, ' ');
  auto rec80 = [&](const std::string& n) { return n + pad.substr(n.size()) + "\n"; };
  // The first header field is outLength 17, written ten wide. Six names follow: dat, out, cpf,
  // deb, blf and sum. The .geo and .bln names are not among them.
  EXPECT_EQ(read_file("runs/a.b/wing.deb"),
            "        17        14\n" + rec80("runs/a.b/wing.dat") + rec80("runs/a.b/wing.out") +
                rec80("runs/a.b/wing.cpf") + rec80("runs/a.b/wing.deb") +
                rec80("runs/a.b/wing.blf") + rec80("runs/a.b/wing.sum"));
  // The .out listing is created but stays empty after a load; no solution has written to it yet.
  EXPECT_EQ(read_file("runs/a.b/wing.out"), "");
}

// With no '.' in the path the listing names are the bare suffixes, so outLength is 3 for "out".
// Every listing then lands in the working directory.
TEST_F(GeometryInput, PathWithoutDotGivesBareSuffixes) {
  GeoFileRecord r;
  ASSERT_TRUE(load_text("wing", one_element().text(), &r).ok);
  EXPECT_EQ(r.outLength, 3);
  EXPECT_STREQ(r.outName, "out");
  EXPECT_EQ(trimmed(state().OUT_NAME), "out");
  EXPECT_EQ(trimmed(state().GEO_NAME), "geo");
  for (const char* n : {"out", "cpf", "deb", "blf", "sum", "bln"}) EXPECT_TRUE(fs::exists(n)) << n;
}

// NCOMPUTE and NRHS are preset to values the load must overwrite: a successful load resets them to
// 0 and 1. Record 1 here reads IPRINT 2, NELEM 1, DADD 0.0125, ICOMPR 3, ITE 1, IPOS 1 and IBL 0.
TEST_F(GeometryInput, ConstantsAndRecords) {
  ProblemState& s = state();
  s.NCOMPUTE = 7;
  s.NRHS = 0;
  Geo g = one_element();
  g.line(2) = rec({2, 1, 0.0125, 3, 1, 1, 0});
  g.line(4) = rec({4, 0.3, 30, 1.5, 0.3, 0.1});
  g.line(6) = rec({0.8, 2, 3, 0, 0, 1, 2, 1});
  g.line(8) = rec({0.1, 0.2, 1.5, -0.25, 12.3, 0.25, 0.05});
  ASSERT_TRUE(load_text("c.dat", g.text()).ok);
  EXPECT_EQ(s.NCOMPUTE, 0);
  EXPECT_EQ(s.NRHS, 1);
  EXPECT_EQ(s.PI, 3.141592653589793);
  EXPECT_EQ(s.RAD, 3.141592653589793 / 180.0);
  EXPECT_EQ(s.IPRINT, 2);
  EXPECT_EQ(s.NELEM, 1);
  EXPECT_EQ(s.DADD, 0.0125);
  EXPECT_EQ(s.ICOMPR, 3);
  EXPECT_EQ(s.ITE, 1);
  EXPECT_EQ(s.IPOS, 1);
  EXPECT_EQ(s.IBL, 0);
  EXPECT_EQ(s.ALPHA, 4.0);
  EXPECT_EQ(s.MACH, 0.3);
  EXPECT_EQ(s.SWEPT, 30.0);
  EXPECT_EQ(s.BREF, 1.5);
  EXPECT_EQ(s.XREF, 0.3);
  EXPECT_EQ(s.YREF, 0.1);
  const double rad = s.RAD;
  // Effective angle from alpha and sweep: sin 4° / cos 30° ≈ 0.0698 / 0.866 ≈ 0.0805, whose
  // arcsine is about 4.62°. A DOUBLE_EQ comparison allows for rounding in this chain.
  EXPECT_DOUBLE_EQ(s.ALPHA_EFF, std::asin(std::sin(4 * rad) / std::cos(30 * rad)) / rad);
  EXPECT_EQ(s.BELEM(1), 0.8);
  // With no scaling (SCALE 1) the chord equals BELEM, 0.8.
  EXPECT_EQ(s.CHORD(1), 0.8);
  EXPECT_EQ(s.ISMOOTH(1), 1);
  EXPECT_EQ(s.NPANELS(1), 2);  // 0 gives NROWS - 1
  EXPECT_EQ(s.XAX(1), 0.1);
  EXPECT_EQ(s.YAX(1), 0.2);
  EXPECT_EQ(s.XX(1), 1.5);
  EXPECT_EQ(s.YY(1), -0.25);
  // The exact comparison holds because 12.3 passes through a float and is widened back. 12.3f as a
  // double is this value, not 12.3.
  EXPECT_EQ(s.DFL(1), 12.300000190734863);  // single precision
  EXPECT_EQ(s.DXM(1), 0.25);
  EXPECT_EQ(s.DYM(1), 0.05);
}

// Field text of record 1's IPRINT (single, truncated toward zero), of the
// panel count and of the deflection: what the state gets.
TEST_F(GeometryInput, FieldRule) {
  // The field goes into columns 1-10 of record 1, IPRINT. A field without a point reads with five
  // implied decimals, so "300000" is 3.0 and "3" is 3e-5. The value is then truncated toward zero:
  // -3.9 gives -3 and 4e-1 gives 0. The embedded blanks of " 3 .  5   " still yield 3.
  struct Case {
    const char* iprint;
    int want;
  } cases[] = {{"         3", 0},  // no point: 3e-5, truncated to 0
               {"        3.", 3}, {"       3.9", 3}, {"      -3.9", -3},
               {"    300000", 3},  // five implied decimals
               {"          ", 0}, {" 3 .  5   ", 3}, {"      4e-1", 0}, {"     0.2e2", 20}};
  for (const Case& c : cases) {
    Geo g = one_element();
    // Keeps columns 11 onward of record 1, so only field 1 changes.
    g.line(2) = std::string(c.iprint) + g.line(2).substr(10);
    ASSERT_TRUE(load_text("f.dat", g.text()).ok) << c.iprint;
    EXPECT_EQ(state().IPRINT, c.want) << "\"" << c.iprint << "\"";
  }
  // Panel count: an empty field is 0 and gives NROWS - 1; others truncate.
  struct Panels {
    const char* field;
    int want;
  } panels[] = {{"          ", 2}, {"       4.9", 4}, {"        6.", 6}};
  for (const Panels& p : panels) {
    Geo g = one_element();
    // Replaces columns 31-40, field 4 of record (a), and leaves the fields on either side as they
    // were.
    g.line(6) = g.line(6).substr(0, 30) + p.field + g.line(6).substr(40);
    ASSERT_TRUE(load_text("f.dat", g.text()).ok) << p.field;
    EXPECT_EQ(state().NPANELS(1), p.want) << p.field;
  }
  // A short line reads as padded with blanks.
  Geo g = one_element();
  // Record (b) cut to its first field: the missing columns read as blanks, so XAX is 0.1 and every
  // later field is 0.
  g.line(8) = "       0.1";
  ASSERT_TRUE(load_text("f.dat", g.text()).ok);
  EXPECT_EQ(state().XAX(1), 0.1);
  EXPECT_EQ(state().DXM(1), 0.0);
}

// ITAB 1 is a mirrored table: rows of x, y upper, y lower, d lower, d upper, from the nose to the
// trailing edge. Three rows give 2·3 − 1 = 5 contour points, because the nose row is shared. The
// contour runs from the upper trailing edge to the nose and back along the lower surface. Field 4
// sets 4 panels, and the leading-edge field 0 stays 0.
TEST_F(GeometryInput, MirroredTable) {
  Geo g = one_element();
  g.line(6) = rec({1, 1, 3, 4, 0, 0, 0, 1});
  g.lines.resize(9);
  // Rows x, y upper, y lower, d lower, d upper.
  g.lines.insert(g.lines.end(), {rec({0, 0.0, -0.0, 7, 8}), rec({0.5, 0.1, -0.2, 3, 4}),
                                 rec({1, 0.01, -0.02, 5, 6})});
  ASSERT_TRUE(load_text("m.dat", g.text()).ok);
  const ProblemState& s = state();
  EXPECT_EQ(s.NCONT(1), 5);
  EXPECT_EQ(s.NROWS(1), 3);
  const double x[] = {1, 0.5, 0, 0.5, 1};
  const double y[] = {0.01, 0.1, 0.0, -0.2, -0.02};
  // Upper points take column 5 and lower points column 4. The nose takes column 5, so it gets 8.
  const double d[] = {6, 4, 8, 3, 5};  // row 1 of the table keeps (a, b, e)
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(s.X0(i, 1), x[i - 1]) << i;
    EXPECT_EQ(s.Y0(i, 1), y[i - 1]) << i;
    EXPECT_EQ(s.D0(i, 1), d[i - 1]) << i;
  }
  EXPECT_EQ(s.ILE(1), 0);
}

// The file lists the contour backwards; a leading-edge row counts in the
// file's order. (Rows 1 and 5 are the trailing edge: the reader refuses
// them, see the bad files.)
TEST_F(GeometryInput, ReversedTable) {
  // ITAB 3: the reader turns the five file rows around, so contour point i is file row 6 − i, and
  // the d values come out as 5..1. A leading-edge row given in file order maps the same way: 2 →
  // 4, 3 → 3, 4 → 2. The value 0 stays 0. Panel count 0 gives NROWS − 1 = 4.
  for (int ile : {2, 0, 3, 4}) {
    Geo g = one_element();
    g.line(6) = rec({1, 3, 5, 0, 0, 0, double(ile), 1});
    g.lines.resize(9);
    g.lines.insert(g.lines.end(), {rec({1, -0.01, 1}), rec({0.2, -0.03, 2}), rec({0, 0, 3}),
                                   rec({0.2, 0.05, 4}), rec({1, 0.01, 5})});
    const Result res = load_text("r.dat", g.text());
    ASSERT_TRUE(res.ok) << res.message;
    const ProblemState& s = state();
    EXPECT_EQ(s.ILE(1), ile == 0 ? 0 : 6 - ile) << ile;
    EXPECT_EQ(s.NCONT(1), 5);
    EXPECT_EQ(s.NPANELS(1), 4);
    const double x[] = {1, 0.2, 0, 0.2, 1}, y[] = {0.01, 0.05, 0, -0.03, -0.01},
                 d[] = {5, 4, 3, 2, 1};
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(s.X0(i, 1), x[i - 1]);
      EXPECT_EQ(s.Y0(i, 1), y[i - 1]);
      EXPECT_EQ(s.D0(i, 1), d[i - 1]);
    }
  }
}

TEST_F(GeometryInput, BoundaryLayerRecords) {
  // The values of the records below, and IBL.
  auto expect_layer_values = [](int ibl) {
    const ProblemState& s = state();
    EXPECT_EQ(s.IBL, ibl);
    EXPECT_EQ(s.REMILL, 3.5);
    EXPECT_EQ(s.ETAE, 7.5);
    EXPECT_EQ(s.NP, 900);
    EXPECT_EQ(s.VGP, 1.2);
    EXPECT_EQ(s.CFSEP, 0.001);
    EXPECT_EQ(s.XTR(1, 1), 0.07);
    EXPECT_EQ(s.XTR(1, 2), 0.4);
  };
  for (int ibl : {1, -1}) {
    ProblemState& s = state();
    // The -9 sentinels show that every value below comes from the file, not from an earlier test.
    s.REMILL = s.ETAE = s.VGP = s.CFSEP = -9;
    s.NP = -9;
    Geo g = one_element(ibl);
    g.line(6) = rec({3.5, 7.5, 900, 1.2, 0.001});  // NP above 821 stays loadable
    g.line(10) = rec({0, 0, 0, 0, 0, 0.25, 0, 0.07, 0.4});
    ASSERT_TRUE(load_text("bl.dat", g.text()).ok) << ibl;
    expect_layer_values(ibl);
    EXPECT_EQ(s.NCONT(1), 3);
  }
  // A file without boundary-layer records keeps the earlier values.
  ASSERT_TRUE(load_text("plain.dat", one_element(2).text()).ok);  // IBL 2: no records
  expect_layer_values(2);
}

// SCALE 2 in field 8 of record (a) multiplies the contour x and y, DXM, DYM and XTR. For example,
// row (1, 0.01, 0.5) becomes (2, 0.02) with d still 0.5. XAX, YAX, XX, YY, BELEM, XREF and YREF
// keep their file values.
TEST_F(GeometryInput, ScalingAppliesToContourMomentPointAndTransition) {
  Geo g = one_element(1);
  g.line(8) = rec({1.5, 2, 3, 0, 0, 0, 2, 2.0});
  g.line(10) = rec({0.1, 0.2, 0.3, 0.4, 5, 0.25, 0.05, 0.07, 0.4});
  g.line(12) = rec({1, 0.01, 0.5});
  g.line(4) = rec({4, 0, 0, 1, 0.25, 0.125});
  ASSERT_TRUE(load_text("s.dat", g.text()).ok);
  const ProblemState& s = state();
  EXPECT_EQ(s.X0(1, 1), 2.0);
  EXPECT_EQ(s.Y0(1, 1), 0.02);
  EXPECT_EQ(s.Y0(3, 1), -0.02);
  EXPECT_EQ(s.D0(1, 1), 0.5);  // not scaled
  EXPECT_EQ(s.DXM(1), 0.5);
  EXPECT_EQ(s.DYM(1), 0.1);
  EXPECT_EQ(s.XTR(1, 1), 0.14);
  EXPECT_EQ(s.XTR(1, 2), 0.8);
  EXPECT_EQ(s.XAX(1), 0.1);
  EXPECT_EQ(s.YAX(1), 0.2);
  EXPECT_EQ(s.XX(1), 0.3);
  EXPECT_EQ(s.YY(1), 0.4);
  EXPECT_EQ(s.BELEM(1), 1.5);
  EXPECT_EQ(s.XREF, 0.25);
  EXPECT_EQ(s.YREF, 0.125);
  EXPECT_EQ(s.SCALE(1), 2.0);
}

// Each line ends in "\r\n", which the reader strips. Text after the last table row, even text that
// cannot be parsed, is not read.
TEST_F(GeometryInput, WindowsLineEndsAndTrailingLines) {
  Geo g = one_element();
  std::string crlf;
  for (const std::string& l : g.lines) crlf += l + "\r\n";
  crlf += "anything after the last record\r\n1x 2y\r\n";
  ASSERT_TRUE(load_text("w.dat", crlf).ok);
  // Point 3 is the third table row (1, −0.01), read intact despite the CR that followed it.
  EXPECT_EQ(state().X0(3, 1), 1.0);
  EXPECT_EQ(state().Y0(3, 1), -0.01);
}

TEST_F(GeometryInput, ElementsKeepTheirOwnValues) {
  Geo g = one_element();
  g.line(2) = rec({0, 2, 0.005, 0, 0, 0, 0});
  const std::vector<std::string> el(g.lines.begin() + 4, g.lines.end());
  g.lines.insert(g.lines.end(), el.begin(), el.end());
  g.line(6) = rec({1, 2, 3, 0, 0, 1, 2, 1});     // element 1 smoothed
  // Element 2 has BELEM 0.3, 10 panels, no smoothing, leading-edge row 0 and SCALE 3. X0(1,2) is
  // the file's x of 1 times 3. BELEM is not scaled.
  g.line(14) = rec({0.3, 2, 3, 10, 0, 0, 0, 3});  // element 2 not
  ASSERT_TRUE(load_text("two.dat", g.text()).ok);
  const ProblemState& s = state();
  EXPECT_EQ(s.NELEM, 2);
  EXPECT_EQ(s.ISMOOTH(1), 1);
  EXPECT_EQ(s.ISMOOTH(2), 0);
  EXPECT_EQ(s.NPANELS(2), 10);
  EXPECT_EQ(s.X0(1, 2), 3.0);
  EXPECT_EQ(s.BELEM(2), 0.3);
  EXPECT_EQ(s.ILE(2), 0);
}

// The largest inputs the tables hold still load.
TEST_F(GeometryInput, LoadsUpToTheCapacities) {
  Geo g = one_element();
  g.line(2) = rec({0, 5, 0.005, 0, 0, 0, 0});
  const std::vector<std::string> el(g.lines.begin() + 4, g.lines.end());
  for (int k = 2; k <= 5; ++k) g.lines.insert(g.lines.end(), el.begin(), el.end());
  // Elements 3 to 5 keep 2 panels: 600 + 590 + 3 * 3 = 1199 equations.
  g.line(6) = rec({1, 2, 3, 599, 0, 0, 2, 1});
  g.line(14) = rec({1, 2, 3, 589, 0, 0, 2, 1});
  ASSERT_TRUE(load_text("cap.dat", g.text()).ok);
  EXPECT_EQ(state().NELEM, 5);
  EXPECT_EQ(state().NPANELS(1), 599);

  // A mirrored table of 301 rows gives the 601 points a spline holds.
  Geo m = one_element();
  m.line(6) = rec({1, 1, 301, 0, 0, 0, 0, 1});
  m.lines.resize(9);
  for (int j = 0; j < 301; ++j) m.lines.push_back(rec({j / 300.0, 0.01, -0.01, 0, 0}));
  const Result res = load_text("m301.dat", m.text());
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_EQ(state().NCONT(1), 601);
  EXPECT_EQ(state().NPANELS(1), 300);
}

// Angle of attack 60 at sweep 60 has no effective angle. The file is sound
// and both angles can be edited in the window, so it loads; the solution
// says what is wrong, and a corrected angle solves.
TEST_F(GeometryInput, AnglePairWithoutEffectiveAngleLoadsAndTheSolutionFails) {
  // The solver's standard-output records go to a temporary file, so they neither mix into the test
  // output nor need a console.
  std::FILE* listing = std::tmpfile();  // the solver's standard-output records
  text::units().redirect_stdout(listing);
  // The NACA 0012 example with record 2 (line 4) at alpha 60, sweep 60.
  Geo g;
  g.lines = read_lines(testing::source_path("examples/naca0012.dat"));
  // sin 60° / cos 60° ≈ 0.866 / 0.5 ≈ 1.73, above 1, so the arcsine that gives the effective angle
  // is NaN. The file is still accepted.
  g.line(4) = rec({60, 0, 60, 1, 0.25, 0});
  const Result res = load_text("angle.dat", g.text());
  ASSERT_TRUE(res.ok) << res.message;
  ProblemState& s = state();
  EXPECT_EQ(s.ALPHA, 60.0);
  EXPECT_EQ(s.SWEPT, 60.0);
  EXPECT_TRUE(std::isnan(s.ALPHA_EFF));
  // FOILPMG reports the failure through SOLUTION_STATUS and SOLUTION_MESSAGE on the state, not
  // through the load result.
  FOILPMG();
  EXPECT_EQ(s.SOLUTION_STATUS, SolutionStatus::kFailed);
  const std::string msg(s.SOLUTION_MESSAGE.c, s.SOLUTION_MESSAGE.trimmed_length());
  EXPECT_NE(msg.find("effective angle"), std::string::npos) << msg;
  s.ALPHA = 4;  // as the window's angle field does
  // With alpha 4 the ratio is sin 4° / cos 60° ≈ 0.14, so the second solve recomputes a finite
  // effective angle from ALPHA and SWEPT.
  FOILPMG();
  EXPECT_EQ(s.SOLUTION_STATUS, SolutionStatus::kOk)
      << std::string(s.SOLUTION_MESSAGE.c, s.SOLUTION_MESSAGE.trimmed_length());
  EXPECT_TRUE(std::isfinite(s.ALPHA_EFF));
  // Standard output is given back before the temporary file is closed, so no unit is left writing
  // to a closed stream.
  text::units().redirect_stdout(nullptr);
  std::fclose(listing);
}

// A load does not open the .geo listing itself (unit 83), so it is opened by hand here. The next
// load must close it.
TEST_F(GeometryInput, NewLoadClosesTheGeoListing) {
  ASSERT_TRUE(load_text("a.dat", one_element().text()).ok);
  std::string err;
  ASSERT_TRUE(text::units().open(83, "a.geo", &err)) << err;
  ASSERT_TRUE(load_text("b.dat", one_element().text()).ok);
  EXPECT_FALSE(text::units().is_open(83));
}

// Bad files: each refused with its message, the state and the listings of
// the previous good load untouched.
struct BadCase {
  const char* name;
  std::string text;
  std::string message;  // expected fragment
};

std::vector<BadCase> bad_cases() {
  std::vector<BadCase> cases;
  // with replaces one line of the valid file; cut keeps only its first lines, to end the file
  // early.
  auto with = [](int line, const std::string& text) {
    Geo g = one_element();
    g.line(line) = text;
    return g.text();
  };
  auto cut = [](int keep) {
    Geo g = one_element();
    g.lines.resize(static_cast<std::size_t>(keep));
    return g.text();
  };
  // table builds a table of any row count with x falling from 1 in steps of 1e-4 and y 0. itab and
  // ismooth choose the layout and smoothing, and npanels 10 keeps the panel count legal.
  auto table = [](double itab, int rows, double ismooth = 0, double npanels = 10) {
    Geo g = one_element();
    g.line(6) = rec({1, itab, double(rows), npanels, 0, ismooth, 0, 1});
    g.lines.resize(9);
    for (int j = 0; j < rows; ++j) g.lines.push_back(rec({1.0 - j * 1e-4, 0, 0, 0, 0}));
    return g.text();
  };
  auto three_elements = [](double np1, double np2, double np3) {
    Geo g = one_element();
    g.line(2) = rec({0, 3, 0.005, 0, 0, 0, 0});
    const std::vector<std::string> el(g.lines.begin() + 4, g.lines.end());
    g.lines.insert(g.lines.end(), el.begin(), el.end());
    g.lines.insert(g.lines.end(), el.begin(), el.end());
    g.line(6) = rec({1, 2, 3, np1, 0, 0, 2, 1});
    g.line(14) = rec({1, 2, 3, np2, 0, 0, 2, 1});
    g.line(22) = rec({1, 2, 3, np3, 0, 0, 2, 1});
    return g.text();
  };
  cases.push_back({"seven elements", with(2, rec({0, 7, 0.005, 0, 0, 0, 0})),
                   "bad.dat, line 2 (record 1): the element count is 7; it must be 1 to 5"});
  cases.push_back({"no elements", with(2, rec({0, 0, 0.005, 0, 0, 0, 0})),
                   "line 2 (record 1): the element count is 0; it must be 1 to 5"});
  // "         1" has no point, so it reads 1e-05 and truncates to an element count of 0. The
  // message shows what the field read.
  cases.push_back({"element count without point",
                   with(2, rec({0}) + "         1" + rec({0.005, 0, 0, 0, 0})),
                   "the element count is 0; it must be 1 to 5 (the field reads 1e-05: write whole "
                   "numbers with a decimal point"});
  cases.push_back({"not a number", with(6, rec({1, 2}) + "        1x" + rec({0, 0, 0, 2, 1})),
                   "bad.dat, line 6 (element 1 parameter record): field 3 (columns 21-30) \"1x\" "
                   "is not a number"});
  cases.push_back({"not a number in a row", with(11, "   0.0   abc"),
                   "line 11 (element 1 point table, row 2): field 1 (columns 1-10)"});
  cases.push_back({"empty file", "", "bad.dat: the file is empty"});
  cases.push_back({"ends after the title", cut(1),
                   "bad.dat, line 2: the file ends before record 1"});
  cases.push_back({"ends before the table heading", cut(8),
                   "bad.dat, line 9: the file ends before the heading line of the point table "
                   "of element 1"});
  cases.push_back({"ends before the table", cut(9),
                   "bad.dat, line 10: the file ends before the point table of element 1 "
                   "(expected 3 rows)"});
  cases.push_back({"ends in the table", cut(11),
                   "bad.dat, line 12: the file ends in the point table of element 1 after 2 of "
                   "3 rows"});
  cases.push_back({"ends before the second element", [] {
                     Geo g = one_element();
                     g.line(2) = rec({0, 2, 0.005, 0, 0, 0, 0});
                     return g.text();
                   }(),
                   "line 13: the file ends before the heading line of element 2 parameter record"});
  cases.push_back({"ends before the bl record", [] {
                     Geo g = one_element(1);
                     g.lines.resize(5);
                     return g.text();
                   }(),
                   "line 6: the file ends before the boundary-layer record"});
  cases.push_back({"one row", with(6, rec({1, 2, 1, 0, 0, 0, 0, 1})),
                   "line 6 (element 1 parameter record): field 3 (columns 21-30) the point table "
                   "has 1 row; it needs at least 2"});
  cases.push_back({"zero rows", with(6, rec({1, 2, 0, 0, 0, 0, 0, 1})),
                   "field 3 (columns 21-30) the row count 0 is not a positive whole number"});
  cases.push_back({"negative rows", with(6, rec({1, 2, -3, 0, 0, 0, 0, 1})),
                   "the row count -3 is not a positive whole number"});
  cases.push_back({"fractional rows", with(6, rec({1, 2, 2.5, 0, 0, 0, 0, 1})),
                   "the row count 2.5 is not a positive whole number"});
  // "3" without a point reads 3e-05, which is not a whole number of rows.
  cases.push_back({"rows without point", with(6, rec({1, 2}) + "         3" + rec({0, 0, 0, 0, 1})),
                   "the row count 3e-05 is not a positive whole number (write whole numbers with a "
                   "decimal point"});
  // A mirrored table has a row limit of its own, 600, before the point count is checked.
  cases.push_back({"mirrored 601 rows", table(1, 601),
                   "a mirrored point table has 601 rows; it may have at most 600"});
  // 302 mirrored rows pass the row limit but give 2·302 − 1 = 603 points, above the spline's 601.
  cases.push_back({"mirrored 302 rows", table(1, 302),
                   "the contour has 603 points; the contour spline holds 601 (a mirrored table"});
  cases.push_back({"602 contour rows", table(2, 602),
                   "the contour has 602 points; the contour spline holds 601"});
  // With smoothing (ISMOOTH 1) the spline holds only 201 points.
  cases.push_back({"smoothed 202 rows", table(3, 202, 1),
                   "the contour has 202 points; the contour spline holds 201 with smoothing"});
  cases.push_back({"one panel", with(6, rec({1, 2, 3, 1, 0, 0, 2, 1})),
                   "field 4 (columns 31-40) the panel count is 1; it must be 2 to 599"});
  cases.push_back({"one panel from the row count", [] {
                     Geo g = one_element();
                     g.line(6) = rec({1, 2, 2, 0, 0, 0, 0, 1});
                     g.lines.resize(11);
                     return g.text();
                   }(),
                   "the panel count is 1; it must be 2 to 599"});
  cases.push_back({"600 panels", with(6, rec({1, 2, 3, 600, 0, 0, 2, 1})),
                   "the panel count is 600; it must be 2 to 599"});
  cases.push_back({"negative panels", with(6, rec({1, 2, 3, -4, 0, 0, 2, 1})),
                   "the panel count is -4"});
  // "120" without a point reads 0.0012 and truncates to 0 panels.
  cases.push_back({"panels without point", with(6, rec({1, 2, 3}) + "       120" + rec({0, 0, 2, 1})),
                   "the panel count is 0; it must be 2 to 599 (the field reads 0.0012"});
  cases.push_back({"1200 equations at element 3", three_elements(599, 596, 2),
                   "line 22 (element 3 parameter record): field 4 (columns 31-40) the panel counts "
                   "(plus one per element) of elements 1 to 3 add up to 1200"});
  cases.push_back({"1200 equations", three_elements(599, 599, 2),
                   "line 14 (element 2 parameter record): field 4 (columns 31-40) the panel counts "
                   "(plus one per element) of elements 1 to 2 add up to 1200; the panel system "
                   "holds 1199 equations"});
  cases.push_back({"leading edge beyond the table", with(6, rec({1, 2, 3, 0, 0, 0, 4, 1})),
                   "field 7 (columns 61-70) the leading-edge row is 4; it must be 0 (found by the "
                   "program) or 1 to 3"});
  cases.push_back({"negative leading edge", with(6, rec({1, 2, 3, 0, 0, 0, -1, 1})),
                   "the leading-edge row is -1"});
  // Row 3 is (1, −0.01). The message gives a chord of 0.01 through it, against 1 from the trailing
  // edge to the farthest point, which is less than the half that message requires.
  cases.push_back({"leading edge on the trailing edge", with(6, rec({1, 2, 3, 0, 0, 0, 3, 1})),
                   "bad.dat, line 6 (element 1 parameter record): field 7 (columns 61-70) the "
                   "leading-edge row 3 gives a chord of 0.01, but the contour reaches 1 from its "
                   "trailing edge"});
  // In the reversed layout, file row 1 is the point (1, 0.01). The message names row 2, (0, 0), as
  // the farthest from the trailing edge.
  cases.push_back({"reversed table, leading edge on the trailing edge",
                   with(6, rec({1, 3, 3, 0, 0, 0, 1, 1})),
                   "the leading-edge row 1 gives a chord of 0.01, but the contour reaches 1 from "
                   "its trailing edge (the chord through the leading-edge row must be at least "
                   "half of that): name the row of the nose (the point farthest from the trailing "
                   "edge is row 2)"});
  // 3.0e+10 in the IBL field is too large for an integer and is refused rather than truncated.
  cases.push_back({"integer out of range", with(2, rec({0, 1, 0.005, 0, 0, 0}) + "   3.0e+10"),
                   "line 2 (record 1): field 7 (columns 61-70) holds 3e+10, which is not an "
                   "integer in range"});
  // A tab in a fixed-column field is refused and not read as a blank.
  cases.push_back({"tab in a field", with(2, "\t0.0" + rec({1, 0.005, 0, 0, 0, 0})),
                   "line 2 (record 1): field 1 (columns 1-10) holds a tab character"});
  return cases;
}

TEST_F(GeometryInput, RefusesBadFilesAndKeepsTheState) {
  // A good load first; every refusal must leave exactly this behind.
  Geo good = one_element(1);
  good.line(2) = rec({1, 1, 0.02, 1, 1, 0, 1});
  good.line(4) = rec({6.5, 0.2, 0, 1, 0.25, 0});
  ASSERT_TRUE(load_text("good.dat", good.text()).ok);
  ProblemState& s = state();
  // A load resets NCOMPUTE (see ConstantsAndRecords), so 4 set after the good load shows that no
  // refusal went that far.
  s.NCOMPUTE = 4;
  const std::string out_before = trimmed(s.OUT_NAME);

  // The cases that do not exist as bad.dat on purpose use their own path.
  for (const BadCase& c : bad_cases()) {
    SCOPED_TRACE(c.name);
    GeoFileRecord r;
    write_file("bad.dat", c.text);
    std::string err;
    // A fresh record is made for each case; make_geo_record accepts any of these texts, since it
    // only forms the names.
    ASSERT_TRUE(make_geo_record("bad.dat", r, &err));
    // The -77 sentinel shows that a refusal leaves the caller's record untouched.
    r.outLength = -77;
    const Result res = READ_GEOMETRY(r);
    EXPECT_FALSE(res.ok);
    EXPECT_NE(res.message.find(c.message), std::string::npos) << res.message;
    EXPECT_EQ(r.outLength, -77);  // the record is not filled either
    EXPECT_EQ(s.NELEM, 1);
    EXPECT_EQ(s.ALPHA, 6.5);
    EXPECT_EQ(s.IBL, 1);
    EXPECT_EQ(s.NCOMPUTE, 4);
    EXPECT_EQ(s.X0(1, 1), 1.0);
    EXPECT_EQ(s.NCONT(1), 3);
    EXPECT_EQ(s.NPANELS(1), 2);
    EXPECT_EQ(trimmed(s.OUT_NAME), out_before);
    EXPECT_FALSE(fs::exists("bad.out"));  // refused before any listing is opened
    EXPECT_FALSE(fs::exists("bad.deb"));
    // Unit 82 still points at the good load's listing, so the open units were not replaced.
    EXPECT_EQ(text::units().path(82), "good.out");
  }

  // Missing file, a folder, an over-long path, a listing extension.
  struct PathCase {
    std::string path;
    std::string message;
  } paths[] = {
      {"missing.dat", "missing.dat: cannot open the geometry file: No such file or directory"},
      {"folder.dat", "folder.dat: this is a folder, not a geometry file"},
  };
  // The folder is made only after the bad-file loop. Path cases go through load, whose
  // make_geo_record must succeed, so the refusal comes from READ_GEOMETRY.
  fs::create_directory("folder.dat");
  for (const PathCase& p : paths) {
    const Result res = load(p.path);
    EXPECT_FALSE(res.ok);
    EXPECT_NE(res.message.find(p.message), std::string::npos) << res.message;
  }
  EXPECT_EQ(s.NELEM, 1);
  EXPECT_EQ(s.ALPHA, 6.5);
  EXPECT_EQ(text::units().path(82), "good.out");
}

TEST_F(GeometryInput, RefusesPathsLongerThanTheRecord) {
  // 77 + 4 = 81 characters, one over the record's 80.
  const std::string long_path = std::string(77, 'a') + ".dat";  // 81 characters
  GeoFileRecord r;
  std::string err;
  EXPECT_FALSE(make_geo_record(long_path, r, &err));
  EXPECT_NE(err.find("the path has 81 characters; the limit is 80"), std::string::npos) << err;
  // Exactly 80 fits.
  EXPECT_TRUE(make_geo_record(std::string(76, 'a') + ".dat", r, &err));
  EXPECT_EQ(r.pathLength, 80);
  // A record whose length says more than it holds.
  ASSERT_TRUE(make_geo_record("x.dat", r, &err));
  // A length beyond what the record holds is refused by READ_GEOMETRY as well, not only by
  // make_geo_record.
  r.pathLength = 95;
  const Result res = READ_GEOMETRY(r);
  EXPECT_FALSE(res.ok);
  EXPECT_NE(res.message.find("the limit is 80"), std::string::npos) << res.message;
  // 80 characters whose listing names would not fit: refused, not cut.
  const std::string tight = std::string(78, 'b') + ".d";
  write_file(tight, one_element().text());
  const Result res2 = load(tight);
  EXPECT_FALSE(res2.ok);
  EXPECT_NE(res2.message.find("would have 82 characters; the limit is 80"), std::string::npos)
      << res2.message;
  EXPECT_FALSE(fs::exists(std::string(78, 'b') + ".deb"));
}

TEST_F(GeometryInput, NeverOverwritesTheInput) {
  const std::string text = one_element().text();
  // An input named as its own listing would be truncated when the listing opens. The mixed-case
  // names show the match ignores case. The bare names "out" and "DEB" match the listings of a path
  // without a '.'. The .geo name is refused too, although the load does not open it.
  for (const char* name : {"wing.out", "wing.CPF", "wing.Deb", "wing.blf", "wing.SUM", "wing.bln",
                           "wing.geo", "InputBl.out", "out", "DEB"}) {
    SCOPED_TRACE(name);
    write_file(name, text);
    const Result res = load(name);
    EXPECT_FALSE(res.ok);
    EXPECT_NE(res.message.find("overwrite"), std::string::npos) << res.message;
    EXPECT_EQ(read_file(name), text);  // not truncated
  }
  // A listing that is a link to the input.
  write_file("real.dat", text);
  ASSERT_EQ(::symlink("real.dat", "link.cpf"), 0);
  // link.dat does not exist, so only the refusal itself is expected, with no message checked.
  const Result res = load("link.dat");  // missing: only the .cpf link exists
  EXPECT_FALSE(res.ok);
  ASSERT_EQ(::symlink("real.dat", "link2.dat"), 0);
  fs::remove("link.cpf");
  // link2.out resolves through link2.dat to real.dat, the same file as the input. The check
  // follows links, not names.
  ASSERT_EQ(::symlink("link2.dat", "link2.out"), 0);
  const Result res2 = load("link2.dat");
  EXPECT_FALSE(res2.ok);
  EXPECT_NE(res2.message.find("would overwrite the input file"), std::string::npos)
      << res2.message;
  EXPECT_EQ(read_file("real.dat"), text);
}

TEST_F(GeometryInput, ReadOnlyFolderForTheListings) {
  ASSERT_TRUE(load_text("good.dat", one_element().text()).ok);
  fs::create_directory("ro");
  Geo g = one_element();
  g.line(2) = rec({0, 1, 0.005, 0, 0, 0, 0});
  g.line(4) = rec({9, 0, 0, 1, 0.25, 0});
  write_file("ro/wing.dat", g.text());
  ::chmod("ro", 0555);
  if (::access("ro", W_OK) == 0) {
    ::chmod("ro", 0755);
    GTEST_SKIP() << "running with rights that ignore a read-only folder";
  }
  const Result res = load("ro/wing.dat");
  ::chmod("ro", 0755);
  EXPECT_FALSE(res.ok);
  EXPECT_NE(res.message.find("cannot create the listing ro/wing.deb: Permission denied"),
            std::string::npos)
      << res.message;
  EXPECT_EQ(state().ALPHA, 4.0);  // the state of good.dat
  EXPECT_EQ(text::units().path(82), "good.out");
  // Unit 10, the .deb listing of good.dat, is still open, since the refused load did not replace
  // it.
  EXPECT_TRUE(text::units().is_open(10));
}

TEST_F(GeometryInput, ListingInTheWayOfTheWorkingFolder) {
  ASSERT_TRUE(load_text("good.dat", one_element().text()).ok);
  Geo g = one_element();
  // Alpha 9 instead of 4, so a partly applied load would show in ALPHA.
  g.line(4) = rec({9, 0, 0, 1, 0.25, 0});
  // A working folder where "InputBl.out" cannot be created: the listings
  // already probed beside the input are removed again.
  fs::create_directories("in");
  write_file("in/w.dat", g.text());
  // The good load created InputBl.out as a file; a folder of that name takes its place so the
  // listing cannot be created.
  fs::remove("InputBl.out");
  fs::create_directory("InputBl.out");  // a folder in its place
  const Result res2 = load("in/w.dat");
  EXPECT_FALSE(res2.ok);
  EXPECT_NE(res2.message.find("cannot create the listing InputBl.out"), std::string::npos)
      << res2.message;
  // The .deb and .out listings created beside the input before the failure are removed again.
  EXPECT_FALSE(fs::exists("in/w.deb"));
  EXPECT_FALSE(fs::exists("in/w.out"));
  EXPECT_EQ(state().ALPHA, 4.0);
}

TEST_F(GeometryInput, LoadsEveryExample) {
  // Exactly three examples are expected; each is copied into the scratch directory so its listings
  // are created there.
  const std::vector<fs::path> examples = geometry_files("examples");
  EXPECT_EQ(examples.size(), 3u);
  for (const fs::path& example : examples) {
    const std::string name = example.filename().string();
    SCOPED_TRACE(name);
    fs::copy_file(example, name, fs::copy_options::overwrite_existing);
    GeoFileRecord r;
    const Result res = load(name, &r);
    ASSERT_TRUE(res.ok) << res.message;
    const ProblemState& s = state();
    ASSERT_GE(s.NELEM, 1);
    int equations = 0;
    for (int k = 1; k <= s.NELEM; ++k) {
      const int n = s.NCONT(k);
      EXPECT_GE(s.NPANELS(k), 2);
      // An odd count fails this check for every example.
      EXPECT_EQ(s.NPANELS(k) % 2, 0);  // even: every node placed
      equations += s.NPANELS(k) + 1;
      // Contour from the trailing edge around the leading edge and back:
      // x strictly monotone on each branch.
      const int ile = s.ILE(k) != 0 ? s.ILE(k) : (n + 1) / 2;
      for (int i = 2; i <= ile; ++i) EXPECT_LT(s.X0(i, k), s.X0(i - 1, k)) << k << " " << i;
      for (int i = ile + 1; i <= n; ++i) EXPECT_GT(s.X0(i, k), s.X0(i - 1, k)) << k << " " << i;
      // Upper surface first.
      EXPECT_GT(s.Y0(ile / 2, k), s.Y0(n - ile / 2, k));
    }
    EXPECT_LE(equations, kMaxEquations);
    if (name == "main_flap.dat") {
      EXPECT_EQ(s.NELEM, 2);
      EXPECT_EQ(s.IBL, 1);
      EXPECT_EQ(s.NP, 61);
      EXPECT_EQ(s.REMILL, 3.0);
      EXPECT_EQ(s.IPOS, 0);
      EXPECT_EQ(s.ITAB(1), 2);
      EXPECT_NEAR(s.XTR(2, 1), 0.3 * 0.05, 1e-12);  // scaled with the flap
    } else if (name == "naca0012.dat") {
      EXPECT_EQ(s.NELEM, 1);
      EXPECT_EQ(s.ITAB(1), 1);
      // The NACA example uses a mirrored table, so its contour has 2·NROWS − 1 points.
      EXPECT_EQ(s.NCONT(1), 2 * s.NROWS(1) - 1);
      EXPECT_EQ(s.IPOS, 1);
    } else if (name == "slat_main_flap.dat") {
      EXPECT_EQ(s.NELEM, 3);
      EXPECT_EQ(s.ITAB(1), 2);
      EXPECT_NE(s.ITAB(2), 1);
      EXPECT_NE(s.ITAB(2), 2);
    }
  }
}

TEST_F(GeometryInput, InputName) {
  std::string name, out;
  char arg0[] = "prog", arg1[] = "wing";
  char* argv[] = {arg0, arg1};
  // The leading 1 with argc 2 takes argv[1]. "wing" has no '.', so ".dat" is appended. The suffix
  // "out " has its blanks trimmed before "wing.out" is formed.
  GET_INPUT_NAME(1, name, out, "out ", 2, argv);
  EXPECT_EQ(name, "wing.dat");
  EXPECT_EQ(out, "wing.out");
  name = "a.b.c";
  // The leading 0 keeps name as given, and the listing name is cut at the first '.': "a.b.c" gives
  // "a.cpf".
  GET_INPUT_NAME(0, name, out, " cpf ");
  EXPECT_EQ(name, "a.b.c");
  EXPECT_EQ(out, "a.cpf");  // up to the first "."
  name = "plain";
  // A name without '.' gives the bare suffix, as READ_GEOMETRY does for a dotless path.
  GET_INPUT_NAME(2, name, out, "sum");
  EXPECT_EQ(out, "sum");

  // From standard input: the prompt on unit 6, "(a30)" of the answer.
  struct StdinCase {
    const char* input;
    const char* name;
  } cases[] = {{"\n", "fpg.dat"},
               {"", "fpg.dat"},
               {"case.inp\r\n", "case.inp"},
               {"abcdefghijklmnopqrstuvwxyz0123456789.dat\n", "abcdefghijklmnopqrstuvwxyz0123.dat"},
               {"run7   \n", "run7.dat"}};
  for (const StdinCase& c : cases) {
    write_file("stdin.txt", c.input);
    std::FILE* prompt = std::tmpfile();
    text::units().redirect_stdout(prompt);
    // File descriptor 0 is saved, pointed at the answer file and restored afterwards. clearerr
    // clears the end-of-file flag left on stdin by the previous case.
    const int saved = ::dup(0);
    std::FILE* in = std::fopen("stdin.txt", "r");
    ::dup2(::fileno(in), 0);
    std::clearerr(stdin);
    // With argc 1 there is no argument, so the name is asked for on standard output and read from
    // standard input.
    GET_INPUT_NAME(1, name, out, "out", 1, argv);
    ::dup2(saved, 0);
    ::close(saved);
    std::fclose(in);
    std::clearerr(stdin);
    text::units().redirect_stdout(nullptr);
    EXPECT_EQ(name, c.name) << c.input;
    std::rewind(prompt);
    char buf[128] = {};
    ASSERT_NE(std::fgets(buf, sizeof buf, prompt), nullptr);
    std::fclose(prompt);
    // The prompt went to the redirected unit 6, so it is read back from the temporary file.
    EXPECT_NE(std::string(buf).find("enter the name of input file:"), std::string::npos);
  }
}

// The additional control point's distance DADD (record 1, field 3) may be
// at most a tenth of the shortest element chord, taken with the element's
// SCALE: the examples at the bound load, beyond it (either sign) they are
// refused with the value and the bound, and a tiny SCALE makes the file's
// 0.005 too large for the element.
TEST_F(GeometryInput, AdditionalPointDistanceWithinATenthOfTheShortestChord) {
  struct Case {
    const char* example;
    const char* dadd;
    const char* scale;    // the first element's SCALE (record (a), field 8), or nullptr
    const char* refusal;  // nullptr: the file loads
  };
  // On naca0012 the chord with SCALE is 1, so the bound is 0.1: ±0.1 load, 0.1001 and −0.5 are
  // refused. With SCALE 1e-5 the chord is 1e-5, so the bound is 1e-6 and 0.005 is refused.
  const Case cases[] = {
      {"naca0012.dat", "0.10000", nullptr, nullptr},
      {"naca0012.dat", "-0.10000", nullptr, nullptr},
      {"naca0012.dat", "0.10010", nullptr,
       "line 2 (record 1): field 3 (columns 21-30) the distance of the additional control "
       "point is 0.1001; its size may be at most a tenth of the shortest element chord: 0.1 "
       "(element 1, whose chord with its SCALE is 1)"},
      {"naca0012.dat", "-0.50000", nullptr, "the additional control point is -0.5; its size"},
      {"naca0012.dat", "0.00500", "0.00001",
       "is 0.005; its size may be at most a tenth of the shortest element chord: 1e-06 "
       "(element 1, whose chord with its SCALE is 1e-05)"},
      // The flap's chord is 0.3 with its SCALE.
      {"main_flap.dat", "0.03000", nullptr, nullptr},
      {"main_flap.dat", "0.03010", nullptr,
       "at most a tenth of the shortest element chord: 0.03 (element 2, whose chord with its "
       "SCALE is 0.3)"},
      {"slat_main_flap.dat", "0.50000", nullptr, "(element 1, whose chord with its SCALE is"},
  };
  // Counts the copies so each case edits its own copy of the example.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.example) + " DADD " + c.dadd);
    const std::string path = testing::example_copy(
        "dadd" + std::to_string(n++), c.example, [&](std::vector<std::string>& l) {
          testing::set_field(l[1], 2, c.dadd);
          if (c.scale) testing::set_field(l[5], 7, c.scale);
        });
    const Result res = load(path);
    if (!c.refusal) {
      EXPECT_TRUE(res.ok) << res.message;
      continue;
    }
    EXPECT_FALSE(res.ok);
    // The refusal starts with the path of the copy, then names the line and field.
    EXPECT_EQ(res.message.rfind(path, 0), 0u) << res.message;
    EXPECT_NE(res.message.find(c.refusal), std::string::npos) << res.message;
  }
}

}  // namespace
}  // namespace sorvane
