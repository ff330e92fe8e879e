// Elements closer than their panels can resolve.
//
// Two elements face to face across a gap narrower than their panels are
// long: each panel's constant vortex strength cannot follow the flow through
// the gap, and the pressures on the facing panels go wrong, without bound as
// the gap closes (a flap raised under a main element to a gap of 0.001 shows
// a Cp of -996 there). The circulation does not: it follows from the stream
// function at the control points, which stays sound. Where the panels resolve
// the flow, the lift integrated from the pressure and the lift of the
// circulation agree (within 0.03 % on closed single sections and on the
// examples); where they do not, the two part. That is the measure here, taken
// on the incompressible, unswept solution, before the corrections that change
// only the pressure.
#pragma once

#include <string>

namespace sorvane {

// How far the lift from the pressure, P, may part from the lift of the
// circulation, G: |P - G| over the larger of |G| and kLiftScaleFloor.
// Measured on the flap of examples/main_flap.dat at "Xc=" 0.6, "Angle=" 0,
// raised under the main element's lower surface (120 and 100 panels, 4
// degrees): gaps of 0.03 and 0.01 part by 0.08 % and 0.7 % (at four times
// the panels the lift of the 0.01 gap changes by 0.7 %: resolved), 0.003 by
// 8.9 % (four times the panels change it by 9 %), 0.001 by 78 %, 1e-4 by
// 3100 %; at twice the panels 0.003 parts by 2.6 % (four times change it by
// 2 %). Flap slots of 1 to 3 % of the chord at 10 to 40 degrees, and the
// flap approaching the main element's sharp trailing edge down to a gap of
// 0.0015, part by at most 0.03 %; the examples by at most 0.03 %; blunt
// single sections up to 2 % (S4096, a base 6.2 % of the chord thick, where
// the base's source carries a force of its own), which the remark leaves
// alone as they have no gap.
constexpr double kLiftPartRemark = 0.01;  // beyond: a remark naming the gap
constexpr double kLiftPartFailure = 0.2;  // beyond: no solution
constexpr double kLiftScaleFloor = 0.5;   // lifts below this are judged against it

// A gap counts as unresolved where it is narrower than the longer of the
// panels on its two sides.
constexpr double kGapPanelRatio = 1.0;

// The two lifts of a solution, in the normalisation of CYGAMMAS.
struct LiftAgreement {
  double pressure = 0.0;
  double circulation = 0.0;
  double part() const;  // |P - G| / max(|G|, kLiftScaleFloor)
};

// The narrowest gap, relative to its panels, between two elements.
struct ElementGap {
  int a = 0, b = 0;         // the elements (0: none closer than their panels)
  double gap = 0.0;         // the distance between their outlines
  double panelA = 0.0;      // the length of element a's panel there
  double panelB = 0.0;      // the same of element b
  double x = 0.0, y = 0.0;  // the point of a nearest to b
};

// Looks over every pair of elements (configuration-frame nodes XPN, YPN of
// the state, y taken back to the true scale with COSSWEPT): the pair whose
// gap is narrowest against the longer panel on its two sides, if that gap
// is narrower than kGapPanelRatio times it. The outlines include the bases
// of blunt trailing edges.
ElementGap narrowest_gap();

// What a solution's lifts and gaps say.
enum class GapVerdict {
  kResolved,   // nothing to say
  kRemark,     // the numbers stand, with a remark
  kNoMeaning,  // no solution
};

struct GapJudgement {
  GapVerdict verdict = GapVerdict::kResolved;
  LiftAgreement lifts;
  ElementGap gap;
};

// Judges a solution's two lifts; the gap is looked for only where they part
// beyond kLiftPartRemark (a solution that agrees pays for nothing more).
// Parting lifts without a gap closer than its panels are left alone.
GapJudgement judge_gaps(const LiftAgreement& lifts);

// The remark or the failure's reason of a judgement ("" when resolved).
std::string gap_message(const GapJudgement& j);

}  // namespace sorvane
