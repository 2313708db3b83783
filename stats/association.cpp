// Association measures of a node and a collocate.
#include <algorithm>
#include <cmath>
#include <limits>

#include "stats/checked_float.h"
#include "stats/maths_routines.h"

namespace cv {

using checked::Div;
using checked::Log2;
using checked::Ln;
using checked::PositiveOrTinyDouble;
using checked::ToSingle;

TContingencyCells ContingencyCells(double F1, double F2, double J, double N) {
  TContingencyCells c;
  c.O11 = PositiveOrTinyDouble(J);
  c.O12 = PositiveOrTinyDouble(F1 - J);
  c.O21 = PositiveOrTinyDouble(F2 - J);
  c.O22 = PositiveOrTinyDouble(N - F1 - F2 + J);
  return c;
}

double Dice_CoefficientDouble(Int64 a, Int64 b, Int64 c) {
  const double sum = static_cast<double>(b) + static_cast<double>(c);
  return sum == 0 ? 0.0 : 2.0 * static_cast<double>(a) / sum;
}

Single Dice_Coefficient(Integer a, Integer b, Integer c) { return ToSingle(Dice_CoefficientDouble(a, b, c)); }

double SpecificMutualInformationDouble(Int64 F1, Int64 F2, Int64 J, Int64 N) {
  const double n = static_cast<double>(N);
  return Log2(Div(Div(static_cast<double>(J), n),
                  Div(static_cast<double>(F1), n) * Div(static_cast<double>(F2), n)));
}

Single SpecificMutualInformation(Integer F1, Integer F2, Integer J, Integer N) {
  return ToSingle(SpecificMutualInformationDouble(F1, F2, J, N));
}

namespace {

TContingencyCells Cells64(Int64 F1, Int64 F2, Int64 J, Int64 N) {
  return ContingencyCells(static_cast<double>(F1), static_cast<double>(F2), static_cast<double>(J),
                          static_cast<double>(N));
}

}  // namespace

// The logarithms are taken term by term: O11^3 of a substituted zero cell
// would underflow to 0 as a product.
double MI3Double(Int64 F1, Int64 F2, Int64 J, Int64 N) {
  const TContingencyCells c = Cells64(F1, F2, J, N);
  const double total = c.O11 + c.O12 + c.O21 + c.O22;
  return 3 * Log2(c.O11) + Log2(total) - Log2((c.O11 + c.O12) * (c.O11 + c.O21));
}

Single MI3(Integer F1, Integer F2, Integer J, Integer N) { return ToSingle(MI3Double(F1, F2, J, N)); }

Single MI_Oakes171(Integer F1, Integer F2, Integer J, Integer N) {
  const TContingencyCells c = ContingencyCells(F1, F2, J, N);
  const double total = c.O11 + c.O12 + c.O21 + c.O22;
  return ToSingle(Log2(c.O11) + Log2(total) - Log2((c.O11 + c.O12) * (c.O11 + c.O21)));
}

Single MI_Durrant(Integer F1, Integer F2, Integer J, Integer N) {
  const double joint = static_cast<Single>(J);
  return ToSingle(Log2(Div(joint, Div(static_cast<double>(F1) * F2, N))));
}

namespace {

// The Single form rounds J - E to a Single before dividing; the double form
// keeps it whole.
double ZScore(Int64 F1, Int64 F2, Int64 J, Int64 S, Int64 N, bool single_difference) {
  double p = Div(static_cast<double>(F2), static_cast<double>(N) - static_cast<double>(F1));
  if (p == 0) p = kTinyDouble;
  const double expected = p * static_cast<double>(F1) * static_cast<double>(S);
  double diff = static_cast<double>(J) - expected;
  if (single_difference) diff = static_cast<Single>(diff);
  return Div(diff, checked::Sqrt(expected * (1 - p)));
}

}  // namespace

double Z_ScoreDouble(Int64 F1, Int64 F2, Int64 J, Int64 S, Int64 N) { return ZScore(F1, F2, J, S, N, false); }

Single Z_Score(Integer F1, Integer F2, Integer J, Integer S, Integer N) {
  return ToSingle(ZScore(F1, F2, J, S, N, true));
}

double T_ScoreDouble(Int64 F1, Int64 F2, Int64 J, Int64 N) {
  const double o11 = Cells64(F1, F2, J, N).O11;
  return Div(o11 - Div(static_cast<double>(F1) * static_cast<double>(F2), static_cast<double>(N)),
             checked::Sqrt(o11));
}

Single T_Score(Integer F1, Integer F2, Integer J, Integer N) { return ToSingle(T_ScoreDouble(F1, F2, J, N)); }

double XLnX(double x) { return x == 0 ? 0.0 : x * Ln(x); }

// 2 T sum p ln(p / (p_row p_col)), written per cell as 2 k ln(k T / (r c)):
// the same quantity as the sum of p ln p over cells minus rows minus columns,
// without cancelling terms of size T ln T against each other.
double LogLikelihoodRatio(double k11, double k12, double k21, double k22) {
  const double total = k11 + k12 + k21 + k22;
  const double row1 = k11 + k12, row2 = k21 + k22;
  const double col1 = k11 + k21, col2 = k12 + k22;
  if (total == 0) checked::ThrowInvalidOp();  // every p would be 0/0
  auto term = [total](double k, double row, double col) {
    if (k == 0) return 0.0;
    if (k < 0 || row <= 0 || col <= 0) checked::ThrowInvalidOp();
    // k T / (r c) formed as (k / r) (T / c): each factor stays in range.
    const double ratio = (k / row) * (total / col);
    if (ratio >= std::numeric_limits<double>::min() && std::isfinite(ratio))
      return k * std::log(ratio);
    return k * (Ln(k) - Ln(row) + Ln(total) - Ln(col));
  };
  const double sum = term(k11, row1, col1) + term(k12, row1, col2) + term(k21, row2, col1) +
                     term(k22, row2, col2);
  return 2.0 * sum;
}

double Log_Likelihood_SameCorpus_EvertsDouble(Int64 F1, Int64 F2, Int64 J, Int64 S, Int64 N) {
  const double j = static_cast<double>(J), f1 = static_cast<double>(F1), f2 = static_cast<double>(F2);
  const double n = static_cast<double>(N);
  return LogLikelihoodRatio(PositiveOrTinyDouble(j), PositiveOrTinyDouble(f2 - j),
                            PositiveOrTinyDouble(static_cast<double>(S) * f1 - j),
                            PositiveOrTinyDouble(j + n - f1 - f2));
}

Single Log_Likelihood_SameCorpus_Everts(Integer F1, Integer F2, Integer J, Integer S, Integer N) {
  return ToSingle(Log_Likelihood_SameCorpus_EvertsDouble(F1, F2, J, S, N));
}

// T (ad - bc)^2 / (r1 r2 c1 c2).  The cross difference is formed in 128-bit
// integers: in double, ad and bc of a large corpus carry rounding errors
// larger than their difference.  The rest costs a few roundings in all.
double ChiSquare2x2(Int64 k11, Int64 k12, Int64 k21, Int64 k22) {
  if (k11 < 0 || k12 < 0 || k21 < 0 || k22 < 0) checked::ThrowInvalidOp();
  using Wide = __int128;
  const Wide cross = static_cast<Wide>(k11) * k22 - static_cast<Wide>(k12) * k21;
  const double d = static_cast<double>(cross);
  const double total = static_cast<double>(static_cast<Wide>(k11) + k12 + k21 + k22);
  const double row1 = static_cast<double>(static_cast<Wide>(k11) + k12);
  const double row2 = static_cast<double>(static_cast<Wide>(k21) + k22);
  const double col1 = static_cast<double>(static_cast<Wide>(k11) + k21);
  const double col2 = static_cast<double>(static_cast<Wide>(k12) + k22);
  if (row1 == 0 || row2 == 0 || col1 == 0 || col2 == 0) checked::ThrowInvalidOp();  // 0/0
  // Divided factor by factor: d^2 alone can exceed the double range.
  return (d / row1) * (d / row2) * (total / col1) / col2;
}

double ChiSquare_SameCorpus(Int64 F1, Int64 F2, Int64 J, Int64 S, Int64 N) {
  auto cell = [](Int64 x) { return x > 0 ? x : Int64{0}; };
  return ChiSquare2x2(cell(J), cell(F2 - J), cell(S * F1 - J), cell(J + N - F1 - F2));
}

namespace {

double H2(double a, double b) { return XLnX(a + b) - XLnX(a) - XLnX(b); }
double H4(double a, double b, double c, double d) {
  return XLnX(a + b + c + d) - XLnX(a) - XLnX(b) - XLnX(c) - XLnX(d);
}

struct DunningParts {
  double marginal, joint;
};
DunningParts Dunning(Integer F1, Integer F2, Integer J, Integer N) {
  const double j = J, f1 = F1, f2 = F2, n = N;
  return {H2(f1, n - f1) + H2(f2, n - f2), H4(j, f1 - j, f2 - j, n + j - f1 - f2)};
}

}  // namespace

Single Log_Likelihood_SameCorpus_Dunning(Integer F1, Integer F2, Integer J, Integer N) {
  const DunningParts p = Dunning(F1, F2, J, N);
  return ToSingle(2 * (p.marginal - p.joint));
}

Single Log_likelihood_from_Java(Integer F1, Integer F2, Integer J, Integer N) {
  const DunningParts p = Dunning(F1, F2, J, N);
  return p.marginal < p.joint ? 0.0f : ToSingle(2 * (p.marginal - p.joint));
}

double RelationshipComputationDouble(TMutualInfoStats stat, Int64 J, Int64 F1, Int64 F2, Int64 N,
                                     Tdouble_smallint_type span) {
  const Int64 S = static_cast<Int64>(span.to_left) + span.to_right;
  switch (stat) {
    case MI_Dice: return Dice_CoefficientDouble(J, F1, F2);
    case MI_MI: return SpecificMutualInformationDouble(F1, F2, J, N);
    case MI_MI3: return MI3Double(F1, F2, J, N);
    case MI_Z: return Z_ScoreDouble(F1, F2, J, S, N);
    case MI_log_likelihood: return Log_Likelihood_SameCorpus_EvertsDouble(F1, F2, J, S, N);
    case MI_T_Score: return T_ScoreDouble(F1, F2, J, N);
    case MI_Log_Ratio:
      // How much more often the collocate occurs beside the node than
      // elsewhere: J per node occurrence against (F2 - J) per other token.
      return Log_RatioDouble(static_cast<double>(J), static_cast<double>(F2) - static_cast<double>(J),
                             static_cast<double>(F1), static_cast<double>(N) - static_cast<double>(F1));
  }
  return 0.0;
}

Single RelationshipComputation(TMutualInfoStats stat, Integer J, Integer F1, Integer F2,
                               Integer N, Tdouble_smallint_type span) {
  const Integer S = static_cast<Integer>(span.to_left) + span.to_right;
  switch (stat) {
    case MI_Dice: return Dice_Coefficient(J, F1, F2);
    case MI_MI: return SpecificMutualInformation(F1, F2, J, N);
    case MI_MI3: return MI3(F1, F2, J, N);
    case MI_Z: return Z_Score(F1, F2, J, S, N);
    case MI_log_likelihood: return Log_Likelihood_SameCorpus_Everts(F1, F2, J, S, N);
    case MI_T_Score: return T_Score(F1, F2, J, N);
    case MI_Log_Ratio:
      return ToSingle(RelationshipComputationDouble(MI_Log_Ratio, J, F1, F2, N, span));
  }
  return 0.0f;
}

}  // namespace cv
