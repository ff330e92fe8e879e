// Elements closer than their panels can resolve: the narrowest gap between
// two elements against their panel lengths there, and the verdict of a
// solution whose lift from the pressure parts from the lift of its
// circulation.
#include "solver/panel/gap_resolution.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "solver/state/limits.h"
#include "solver/state/problem_state.h"

namespace sorvane {
namespace {

// An element's outline at true scale: nodes 0..last, closed by the base
// from node last back to node 0 where the trailing edge is blunt.
struct Outline {
  const double* x = nullptr;
  const double* y = nullptr;
  int last = 0;
  double yScale = 1.0;  // COSSWEPT: the nodes' y are divided by it

  bool base() const { return x[0] != x[last] || y[0] != y[last]; }
  int segments() const { return base() ? last + 1 : last; }
  int to(int i) const { return i < last ? i + 1 : 0; }
  // The segments that end and start at node i.
  int before(int i) const { return i > 0 ? i - 1 : (base() ? last : last - 1); }
  int after(int i) const { return i < last ? i : (base() ? last : 0); }
  double X(int i) const { return x[i]; }
  double Y(int i) const { return y[i] * yScale; }
  double length(int i) const { return std::hypot(X(to(i)) - X(i), Y(to(i)) - Y(i)); }
};

// Distance from point p to segment i of o, squared.
double distance2(const Outline& o, int i, double px, double py) {
  const double ax = o.X(i), ay = o.Y(i), bx = o.X(o.to(i)), by = o.Y(o.to(i));
  const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
  double u = l2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
  u = std::fmin(1.0, std::fmax(0.0, u));
  const double ex = ax + u * dx - px, ey = ay + u * dy - py;
  return ex * ex + ey * ey;
}

// The nodes of a against the segments of b: the gap between two outlines
// that do not meet is reached at a node of one of them. The panel of the
// node is the longer of the two segments that meet there.
void nearest(const Outline& a, const Outline& b, int ka, int kb, ElementGap* best,
             double* bestRatio) {
  const int nb = b.segments();
  for (int i = 0; i <= a.last; ++i) {
    const double px = a.X(i), py = a.Y(i);
    const double panelA = std::fmax(a.length(a.before(i)), a.length(a.after(i)));
    for (int j = 0; j < nb; ++j) {
      const double d = std::sqrt(distance2(b, j, px, py));
      const double panelB = b.length(j);
      const double ratio = d / std::fmax(panelA, panelB);
      if (ratio < *bestRatio) {
        *bestRatio = ratio;
        *best = ElementGap{ka, kb, d, panelA, panelB, px, py};
      }
    }
  }
}

}  // namespace

double LiftAgreement::part() const {
  return std::fabs(pressure - circulation) / std::fmax(std::fabs(circulation), kLiftScaleFloor);
}

ElementGap narrowest_gap() {
  const ProblemState& s = state();
  const int nelem = addressable_elements(s.NELEM);
  ElementGap best;
  double bestRatio = kGapPanelRatio;
  for (int a = 1; a <= nelem; ++a) {
    for (int b = a + 1; b <= nelem; ++b) {
      const Outline oa{s.XPN.column(a), s.YPN.column(a), s.NPANELS(a), s.COSSWEPT};
      const Outline ob{s.XPN.column(b), s.YPN.column(b), s.NPANELS(b), s.COSSWEPT};
      nearest(oa, ob, a, b, &best, &bestRatio);
      nearest(ob, oa, b, a, &best, &bestRatio);
    }
  }
  return best;
}

GapJudgement judge_gaps(const LiftAgreement& lifts) {
  GapJudgement j;
  j.lifts = lifts;
  const double part = lifts.part();
  if (!(part > kLiftPartRemark)) return j;
  j.gap = narrowest_gap();
  if (j.gap.a == 0) return j;
  j.verdict = part > kLiftPartFailure ? GapVerdict::kNoMeaning : GapVerdict::kRemark;
  return j;
}

std::string gap_message(const GapJudgement& j) {
  if (j.verdict == GapVerdict::kResolved) return "";
  const ElementGap& g = j.gap;
  const int first = g.a < g.b ? g.a : g.b, second = g.a < g.b ? g.b : g.a;
  const double panelFirst = g.a < g.b ? g.panelA : g.panelB;
  const double panelSecond = g.a < g.b ? g.panelB : g.panelA;
  char text[640];
  std::snprintf(
      text, sizeof text,
      "elements %d and %d lie %.2g apart near (%.6g, %.6g), closer than their panels "
      "there are long (%.2g and %.2g): the panels do not resolve the gap, and the lift "
      "from the pressure, %.4g, parts from the lift of the circulation, %.4g, by %.3g "
      "%%%s; give both elements more panels there or widen the gap",
      first, second, g.gap, g.x, g.y, panelFirst, panelSecond, j.lifts.pressure,
      j.lifts.circulation, 100.0 * j.lifts.part(),
      j.verdict == GapVerdict::kNoMeaning ? ", so that the pressures carry no meaning" : "");
  return text;
}

}  // namespace sorvane
