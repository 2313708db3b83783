// Comparisons against reference values computed by scipy
// (fixtures/make_stats_oracles.py writes them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "stats/maths_routines.h"

namespace cv {
namespace {

std::vector<std::vector<std::string>> ReadFixture(const std::string& name) {
  const char* src = std::getenv("CV_SOURCE_DIR");
  const std::string path =
      (src ? std::string(src) + "/tests/stats/fixtures/" : std::string(CV_STATS_FIXTURES "/")) + name;
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string f;
    while (std::getline(ss, f, '\t')) fields.push_back(f);
    rows.push_back(fields);
  }
  EXPECT_GT(rows.size(), 100u) << path;
  return rows;
}

double RelErr(double got, double want) {
  return want == 0 ? std::fabs(got) : std::fabs(got - want) / std::fabs(want);
}

TEST(StatsOracle, NorbertoMatchesChiSquareTailOnItsComputedRange) {
  for (const auto& r : ReadFixture("chi2_sf_df1.tsv")) {
    const float x = std::stof(r[0]);
    const double want = std::stod(r[1]);
    EXPECT_LE(RelErr(Norberto(x), want), 1e-6) << "x=" << r[0];
    EXPECT_EQ(Norberto(-x), Norberto(x));
  }
}

TEST(StatsOracle, LogGammaMatchesGammaln) {
  for (const auto& r : ReadFixture("gammaln.tsv")) {
    const double x = std::stod(r[0]), want = std::stod(r[1]);
    EXPECT_NEAR(Log_Gamma(x), want, 1e-12 * std::max(1.0, std::fabs(want))) << "x=" << r[0];
  }
}

TEST(StatsOracle, LancasterLogLikelihoodMatchesPowerDivergence) {
  for (const auto& r : ReadFixture("keyness_ll.tsv")) {
    const double o1 = std::stod(r[0]), o2 = std::stod(r[1]);
    const double n1 = std::stod(r[2]), n2 = std::stod(r[3]), want = std::stod(r[4]);
    const double got = Log_Likelihood_Lancaster(o1, o2, n1, n2);
    EXPECT_NEAR(got, want, 1e-6 * std::max(1.0, want)) << r[0] << " " << r[1] << " " << r[2]
                                                        << " " << r[3];
  }
}

TEST(StatsOracle, FourCellLogLikelihoodsMatchChi2Contingency) {
  for (const auto& r : ReadFixture("association_g2.tsv")) {
    const Integer f1 = std::stoi(r[0]), f2 = std::stoi(r[1]), j = std::stoi(r[2]);
    const Integer n = std::stoi(r[3]);
    const double want = std::stod(r[4]);
    const std::string at = r[0] + " " + r[1] + " " + r[2] + " " + r[3];
    // The per-cell form keeps full precision.
    EXPECT_NEAR(LogLikelihoodRatio(j, f2 - j, static_cast<double>(f1) - j,
                                   static_cast<double>(n) - f1 - f2 + j),
                want, 1e-9 * std::max(1.0, want) + 1e-15 * n) << at;
    // With a span of one the window table is the same 2x2 table.
    if (j > 0 && f2 > j && f1 > j && static_cast<double>(n) - f1 - f2 + j > 0) {
      EXPECT_NEAR(Log_Likelihood_SameCorpus_Everts(f1, f2, j, 1, n), want,
                  1e-6 * std::max(1.0, want)) << at;
    }
    // The entropy form subtracts terms of size N ln N: allow for that.
    const double slack = 1e-6 * std::max(1.0, want) + 1e-14 * n * std::log(n);
    EXPECT_NEAR(Log_Likelihood_SameCorpus_Dunning(f1, f2, j, n), want, slack) << at;
    EXPECT_NEAR(Log_likelihood_from_Java(f1, f2, j, n), want, slack) << at;
  }
}

// The double forms against exact values (make_association_oracles.py), and
// the Single forms as those values rounded.  A difference of two terms loses
// what rounding the terms carry, so t and z may miss by a few units in the
// last place of the larger term, not of the result.
TEST(StatsOracle, DoubleAssociationMeasuresMatchExactValues) {
  constexpr double kEps = std::numeric_limits<double>::epsilon();
  for (const auto& r : ReadFixture("association_scores.tsv")) {
    const Int64 f1 = std::stoll(r[0]), f2 = std::stoll(r[1]), j = std::stoll(r[2]), n = std::stoll(r[3]);
    const std::string at = r[0] + " " + r[1] + " " + r[2] + " " + r[3];
    auto near = [&](double got, const std::string& want, double slack, const char* what) {
      if (want == "-") return;
      const double w = std::stod(want);
      EXPECT_LE(std::fabs(got - w), 1e-13 * std::fabs(w) + slack) << at << " " << what << " " << got << " " << w;
    };
    const double expected = static_cast<double>(f1) * f2 / n;
    near(SpecificMutualInformationDouble(f1, f2, j, n), r[4], 0, "pmi");
    near(MI3Double(f1, f2, j, n), r[5], 0, "mi3");
    near(T_ScoreDouble(f1, f2, j, n), r[6], 4 * kEps * (j + expected) / std::sqrt(j), "t");
    near(Z_ScoreDouble(f1, f2, j, 1, n), r[7], 4 * kEps * (j + expected) / std::sqrt(expected), "z");
    near(Dice_CoefficientDouble(j, f1, f2), r[8], 0, "dice");
    near(ChiSquare_SameCorpus(f1, f2, j, 1, n), r[9], 0, "chi-square");
    near(ChiSquare2x2(j, f1 - j, f2 - j, n - f1 - f2 + j), r[9], 0, "chi-square 2x2");
    const Tdouble_smallint_type one{0, 1};
    near(RelationshipComputationDouble(MI_Log_Ratio, j, f1, f2, n, one), r[10], 0, "log ratio");

    // The Single exports are the same values rounded (Z rounds J - E first).
    const Integer F1 = static_cast<Integer>(f1), F2 = static_cast<Integer>(f2), J = static_cast<Integer>(j);
    const Integer N = static_cast<Integer>(n);
    EXPECT_EQ(SpecificMutualInformation(F1, F2, J, N), static_cast<Single>(SpecificMutualInformationDouble(f1, f2, j, n))) << at;
    EXPECT_EQ(MI3(F1, F2, J, N), static_cast<Single>(MI3Double(f1, f2, j, n))) << at;
    EXPECT_EQ(T_Score(F1, F2, J, N), static_cast<Single>(T_ScoreDouble(f1, f2, j, n))) << at;
    EXPECT_EQ(Dice_Coefficient(J, F1, F2), static_cast<Single>(Dice_CoefficientDouble(j, f1, f2))) << at;
    EXPECT_EQ(Log_Likelihood_SameCorpus_Everts(F1, F2, J, 1, N),
              static_cast<Single>(Log_Likelihood_SameCorpus_EvertsDouble(f1, f2, j, 1, n))) << at;
    for (TMutualInfoStats stat : {MI_Dice, MI_MI, MI_MI3, MI_log_likelihood, MI_T_Score, MI_Log_Ratio})
      EXPECT_EQ(RelationshipComputation(stat, J, F1, F2, N, one),
                static_cast<Single>(RelationshipComputationDouble(stat, j, f1, f2, n, one))) << at << " " << int(stat);
    EXPECT_NEAR(Z_Score(F1, F2, J, 1, N), Z_ScoreDouble(f1, f2, j, 1, n),
                1e-6 * std::fabs(Z_ScoreDouble(f1, f2, j, 1, n)) + 1e-6) << at;
  }
}

TEST(StatsOracle, RelativeEntropyMatchesNormalisedEntropy) {
  for (const auto& r : ReadFixture("relative_entropy.tsv")) {
    std::vector<Integer> values;
    std::stringstream ss(r[0]);
    std::string f;
    while (std::getline(ss, f, ',')) values.push_back(std::stoi(f));
    EXPECT_NEAR(RelativeEntropy(values), std::stod(r[1]), 1e-6) << r[0];
  }
}

}  // namespace
}  // namespace cv
