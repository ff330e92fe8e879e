// The rows of an element's point table as the geometry file counts them.
#include "solver/panel/table_rows.h"

#include <cmath>

namespace sorvane {

TableRows TableRows::of(int itab, int nrows, int ncont) {
  TableRows t;
  t.nrows = nrows;
  t.ncont = ncont;
  // Mirrored needs one contour row per surface point plus a shared leading edge: 6 table rows give
  // 11 contour rows.
  if (itab == 1 && nrows >= 1 && ncont == 2 * nrows - 1)
    t.layout = Layout::kMirrored;
  else if (itab != 1 && itab != 2 && ncont == nrows)
    t.layout = Layout::kReversed;
  else
    t.layout = Layout::kContourOrder;
  return t;
}

int TableRows::file_row(int row) const {
  switch (layout) {
    case Layout::kMirrored:
      // With nrows 6: contour row 1 is table row 6, row 6 is table row 1 (leading edge), and row
      // 11 is table row 6 again.
      return row <= nrows ? nrows + 1 - row : row + 1 - nrows;
    case Layout::kReversed:
      return nrows + 1 - row;
    case Layout::kContourOrder:
      break;
  }
  return row;
}

std::string TableRows::mirrored_row(int row) const {
  const int r = file_row(row);
  return r == nrows ? "the last table row" : "table row " + std::to_string(r);
}

std::string TableRows::name(int row) const {
  if (layout != Layout::kMirrored) return "row " + std::to_string(file_row(row));
  if (row == nrows) return "table row 1";
  return mirrored_row(row) + (row < nrows ? " (upper)" : " (lower)");
}

std::string TableRows::point(int row) const {
  if (layout != Layout::kMirrored || row == nrows) return name(row);
  return (row < nrows ? "the upper point of " : "the lower point of ") + mirrored_row(row);
}

double table_resolution(const double* x0, const double* y0, int n, double scale) {
  // A zero or non-finite scale or an empty table gives 0.
  if (!(std::fabs(scale) > 0.0) || !std::isfinite(scale) || n < 1) return 0.0;
  double unit = 1.0;
  for (int d = 0; d <= 9; ++d, unit *= 0.1) {
    // per turns a stored value back into the file's value, shifted d decimals left.
    const double per = std::pow(10.0, d) / scale;
    bool whole = true;
    for (int i = 0; i < n && whole; ++i) {
      for (double v : {x0[i] * per, y0[i] * per}) {
        // Allowed rounding is a thousandth of the unit; a NaN coordinate fails the test.
        if (!(std::fabs(v - std::nearbyint(v)) <= 1e-3)) {
          whole = false;
          break;
        }
      }
    }
    // The first d that works is the coarsest: d = 3 with scale 2 gives 0.002.
    if (whole) return std::pow(10.0, -d) * std::fabs(scale);
  }
  return 0.0;
}

}  // namespace sorvane
