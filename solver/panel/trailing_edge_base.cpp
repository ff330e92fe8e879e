// The closed base of a blunt trailing edge: its geometry, the share of the
// end panels' velocities in its source and vortex strengths, and the stream
// function of its source.
#include "solver/panel/trailing_edge_base.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace sorvane {
namespace {

constexpr double kPi = 3.141592653589793;

// The angle g brought into [-pi, pi): g - 2 pi k with this k.
double turns(double g) { return std::floor((g + kPi) / (2.0 * kPi)); }

// Integral of atan2(eta, u) du: u atan2(eta, u) + (eta/2) ln(u^2 + eta^2).
double angle_integral(double eta, double u) {
  const double r2 = u * u + eta * eta;
  return u * std::atan2(eta, u) + (r2 > 0.0 ? 0.5 * eta * std::log(r2) : 0.0);
}

}  // namespace

TrailingEdgeBase trailing_edge_base(const double* x, const double* y, int n) {
  TrailingEdgeBase b;
  if (n < 2 || (x[0] == x[n] && y[0] == y[n])) return b;
  b.present = true;
  b.x1 = x[n];
  b.y1 = y[n];
  b.x2 = x[0];
  b.y2 = y[0];
  b.xm = 0.5 * (b.x1 + b.x2);
  b.ym = 0.5 * (b.y1 + b.y2);
  const double lx = b.x2 - b.x1, ly = b.y2 - b.y1;
  const double len = std::sqrt(lx * lx + ly * ly);
  b.h = 0.5 * len;
  b.tx = lx / len;
  b.ty = ly / len;
  // Unit tangents of the end panels, pointing downstream to their corners.
  const double ax = x[0] - x[1], ay = y[0] - y[1];
  const double bx = x[n] - x[n - 1], by = y[n] - y[n - 1];
  const double la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
  const double sx = 0.5 * (ax / la + bx / lb), sy = 0.5 * (ay / la + by / lb);
  // With t the base's direction in the counter-clockwise run of the contour
  // and U the mean speed leaving the corners, U = (gamma(N) - gamma(1))/2 for
  // a counter-clockwise node order (gamma being the counter-clockwise
  // surface velocity), and t = (tx, ty) then; a clockwise order turns both
  // signs, so the shares do not depend on the order.
  b.source = 0.5 * (sx * b.ty - sy * b.tx);
  b.vortex = 0.5 * (sx * b.tx + sy * b.ty);
  const double ls = std::sqrt(sx * sx + sy * sy);
  if (ls > 1e-6) {
    b.dx = sx / ls;
    b.dy = sy / ls;
  } else {
    // End panels turned back on one another: the wake leaves square to the
    // base, away from the element (the side the end panels' midpoints are
    // not on).
    const double nx = -b.ty, ny = b.tx;
    const double side =
        (0.5 * (x[1] + x[n - 1]) - b.xm) * nx + (0.5 * (y[1] + y[n - 1]) - b.ym) * ny;
    b.dx = side > 0.0 ? -nx : nx;
    b.dy = side > 0.0 ? -ny : ny;
  }
  return b;
}

namespace {

// Whether the segment from (ax, ay) to (bx, by) meets the open strip swept
// by the rays from the base along (dx, dy): clipped against the strip's
// three sides, a part of positive length must remain.
bool meets_strip(const TrailingEdgeBase& b, double dx, double dy, double ax, double ay, double bx,
                 double by) {
  // Across the strip: lambda = d x (p - base midpoint); the base spans
  // [-w, w]. Along it: the side of the base line away from the element,
  // (p - midpoint) . m > 0 with m the base's normal turned towards d.
  const double w = 0.5 * std::fabs(dx * (b.y2 - b.y1) - dy * (b.x2 - b.x1));
  if (!(w > 0.0)) return false;
  double mx = -b.ty, my = b.tx;
  if (mx * dx + my * dy < 0.0) mx = -mx, my = -my;
  double t0 = 0.0, t1 = 1.0;
  // One side f(p) = f0 + u (f1 - f0) > 0, u in [0, 1]: narrows [t0, t1].
  auto clip = [&](double f0, double f1) {
    if (f0 <= 0.0 && f1 <= 0.0) {
      t1 = -1.0;
    } else if (f0 <= 0.0) {
      t0 = std::fmax(t0, f0 / (f0 - f1));
    } else if (f1 <= 0.0) {
      t1 = std::fmin(t1, f0 / (f0 - f1));
    }
  };
  const double la = dx * (ay - b.ym) - dy * (ax - b.xm);
  const double lb = dx * (by - b.ym) - dy * (bx - b.xm);
  clip(w + la, w + lb);
  clip(w - la, w - lb);
  clip((ax - b.xm) * mx + (ay - b.ym) * my, (bx - b.xm) * mx + (by - b.ym) * my);
  return t1 > t0;
}

bool strip_meets_element(const TrailingEdgeBase& b, double dx, double dy, const double* x,
                         const double* y, int n, const double* extra) {
  for (int i = 0; i < n; ++i) {
    if (meets_strip(b, dx, dy, x[i], y[i], x[i + 1], y[i + 1])) return true;
  }
  if (extra != nullptr) {
    const double xt = 0.5 * (x[0] + x[n]), yt = 0.5 * (y[0] + y[n]);
    if (meets_strip(b, dx, dy, xt, yt, extra[0], extra[1])) return true;
  }
  return false;
}

}  // namespace

CutDirection cut_direction(const TrailingEdgeBase& b, const double* x, const double* y, int n,
                           const double* extra) {
  CutDirection d{b.dx, b.dy};
  if (!strip_meets_element(b, d.x, d.y, x, y, n, extra)) return d;
  for (int step = 1; step <= 17; ++step) {
    for (const int side : {1, -1}) {
      const double a = side * step * 5.0 * kPi / 180.0;
      const double rx = b.dx * std::cos(a) - b.dy * std::sin(a);
      const double ry = b.dx * std::sin(a) + b.dy * std::cos(a);
      if (!strip_meets_element(b, rx, ry, x, y, n, extra)) return CutDirection{rx, ry};
    }
  }
  return d;
}

double base_source_stream(const TrailingEdgeBase& b, const CutDirection& d, double px, double py) {
  // Base frame: xi along t from the midpoint, eta along n = (-ty, tx). A
  // source point at xi = q sees P at the angle beta(q) = atan2(eta, xi - q)
  // from t; the angle measured with its cut along d is beta + delta, brought
  // into [-pi, pi), with delta = angle(t) - angle(d) - pi.
  const double rx = px - b.xm, ry = py - b.ym;
  const double xi = rx * b.tx + ry * b.ty;
  const double eta = -rx * b.ty + ry * b.tx;
  const double h = b.h;
  const double delta = std::atan2(b.ty, b.tx) - std::atan2(d.y, d.x) - kPi;
  double integral = 0.0;
  if (eta == 0.0) {
    // P on the line of the base: beta is 0 for source points behind P (q <
    // xi) and pi for those ahead of it.
    const double split = std::fmin(h, std::fmax(-h, xi));
    const double g0 = delta, g1 = kPi + delta;
    integral =
        (g0 - 2.0 * kPi * turns(g0)) * (split + h) + (g1 - 2.0 * kPi * turns(g1)) * (h - split);
  } else {
    // Integral of beta over q in [-h, h] (u = xi - q), then the whole turns
    // taken off; beta is monotone and spans less than pi, so the wrapped
    // angle jumps at most once, where beta + delta crosses an odd multiple
    // of pi.
    const double ga = std::atan2(eta, xi + h) + delta;  // q = -h
    const double gb = std::atan2(eta, xi - h) + delta;  // q = +h
    integral = angle_integral(eta, xi + h) - angle_integral(eta, xi - h) + 2.0 * h * delta;
    const double ka = turns(ga), kb = turns(gb);
    if (ka == kb) {
      integral -= 2.0 * kPi * ka * 2.0 * h;
    } else {
      const double jump = (2.0 * std::fmax(ka, kb) - 1.0) * kPi;  // where k changes
      const double beta = jump - delta;                           // sin(beta) has eta's sign
      const double q = std::fmin(h, std::fmax(-h, xi - eta * std::cos(beta) / std::sin(beta)));
      integral -= 2.0 * kPi * (ka * (q + h) + kb * (h - q));
    }
  }
  return integral / (2.0 * kPi);
}

bool base_lies_along_the_flow(const TrailingEdgeBase& b, double chord) {
  return b.present && std::fabs(b.vortex) > std::fabs(b.source) &&
         2.0 * b.h > kBaseRemarkLength * chord;
}

std::string base_remark(const BaseExtent* extents, int count) {
  int worst = -1;
  for (int i = 0; i < count; ++i) {
    if (worst < 0 || extents[i].length > extents[worst].length) worst = i;
  }
  if (worst < 0) return "";
  const BaseExtent& e = extents[worst];
  char text[320];
  std::snprintf(text, sizeof text,
                "element %d: its trailing-edge ends lie %.3g chords apart, more along the flow "
                "than across it (one surface ends at %.3g of the chord): its point table seems "
                "to end early on that surface; the gap between the ends is solved as a base of "
                "still air",
                e.element, e.length, e.shorter);
  std::string remark = text;
  for (int i = 0; i < count; ++i) {
    if (i == worst) continue;
    std::snprintf(text, sizeof text, "; element %d too (%.3g chords)", extents[i].element,
                  extents[i].length);
    remark += text;
  }
  return remark;
}

}  // namespace sorvane
