// Maidenhead squares read from their text, their centres and distances, and the Stew Perry
// points of the contest's examples.
#include "geography/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qvn {
namespace {

GridSquare square(const char* text) {
  const std::optional<GridSquare> g = readGridSquare(text);
  EXPECT_TRUE(g.has_value()) << text;
  return g.value_or(GridSquare{});
}

TEST(GridSquare, ReadsFourAndSixCharacters) {
  const GridSquare fn42 = square("FN42");
  EXPECT_EQ(fn42.fieldLongitude, 5);
  EXPECT_EQ(fn42.fieldLatitude, 13);
  EXPECT_EQ(fn42.squareLongitude, 4);
  EXPECT_EQ(fn42.squareLatitude, 2);
  EXPECT_EQ(square("fn42"), fn42);
  EXPECT_EQ(square("FN42hn"), fn42);
  EXPECT_EQ(square("fN42Xx"), fn42);
  EXPECT_EQ(square("AA00"), (GridSquare{0, 0, 0, 0}));
  EXPECT_EQ(square("RR99"), (GridSquare{17, 17, 9, 9}));
  for (const char* bad : {"", "FN4", "FN423", "FN42h", "FN421N", "FN42YA", "SN42", "FS42", "FNA2",
                          "F N42", " FN42", "FN42 ", "4NF2", "FN-2"})
    EXPECT_FALSE(readGridSquare(bad).has_value()) << bad;
}

TEST(GridSquare, CentreOfASquare) {
  const GridCentre fn42 = gridCentre(square("FN42"));
  EXPECT_DOUBLE_EQ(fn42.latitude, 42.5);
  EXPECT_DOUBLE_EQ(fn42.longitude, -71.0);
  const GridCentre jn58 = gridCentre(square("JN58"));
  EXPECT_DOUBLE_EQ(jn58.latitude, 48.5);
  EXPECT_DOUBLE_EQ(jn58.longitude, 11.0);
  const GridCentre aa00 = gridCentre(square("AA00"));
  EXPECT_DOUBLE_EQ(aa00.latitude, -89.5);
  EXPECT_DOUBLE_EQ(aa00.longitude, -179.0);
}

TEST(GridSquare, StewPerryExamples) {
  struct Case {
    const char* other;
    double km;  // as the contest's examples give it, to the km
    int points;
  };
  const Case cases[] = {{"FN31", 199, 1}, {"EN34", 1783, 4}, {"JN58", 6113, 13}, {"FN42", 0, 1}};
  const GridSquare own = square("FN42");
  for (const Case& k : cases) {
    const GridSquare other = square(k.other);
    EXPECT_NEAR(gridDistanceKm(own, other), k.km, 0.5) << k.other;
    EXPECT_DOUBLE_EQ(gridDistanceKm(own, other), gridDistanceKm(other, own)) << k.other;
    EXPECT_EQ(stewPerryPoints(own, other), k.points) << k.other;
  }
}

TEST(GridSquare, FarthestSquares) {
  // Half the Earth's circumference at most, and the points that follow from it.
  const double halfWay = std::numbers::pi * kEarthRadiusKm;
  const double d = gridDistanceKm(square("AA00"), square("RR99"));
  EXPECT_GT(d, 0.0);
  EXPECT_LE(d, halfWay);
  EXPECT_EQ(stewPerryPoints(square("AA00"), square("RR99")), 1 + static_cast<int>(d / 500));
  // Centres half a degree north of the equator and 180 degrees apart: 179 degrees over the pole.
  EXPECT_NEAR(gridDistanceKm(square("AJ00"), square("JJ00")), halfWay * 179 / 180, 1e-6);
}

}  // namespace
}  // namespace qvn
