// Maidenhead squares read, their centres, the haversine distance between two centres and the
// Stew Perry points that follow from it.
#include "geography/grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qvn {

namespace {

// The place of c between first and last in either case, or -1.
int placeIn(char c, char first, char last) {
  // Only ASCII lower-case letters are folded; digits pass unchanged, so one test serves both
  // letters and digits.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return c >= first && c <= last ? c - first : -1;
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

std::optional<GridSquare> readGridSquare(std::string_view text) {
  // Checked first, so that every index used below exists.
  if (text.size() != 4 && text.size() != 6) return std::nullopt;
  GridSquare g;
  g.fieldLongitude = placeIn(text[0], 'A', 'R');
  g.fieldLatitude = placeIn(text[1], 'A', 'R');
  g.squareLongitude = placeIn(text[2], '0', '9');
  g.squareLatitude = placeIn(text[3], '0', '9');
  if (g.fieldLongitude < 0 || g.fieldLatitude < 0 || g.squareLongitude < 0 || g.squareLatitude < 0)
    return std::nullopt;
  if (text.size() == 6 && (placeIn(text[4], 'A', 'X') < 0 || placeIn(text[5], 'A', 'X') < 0))
    return std::nullopt;
  return g;
}

GridCentre gridCentre(const GridSquare& square) {
  GridCentre c;
  // The last term moves from the square's south-west corner to its middle: FN42 has F = 5 and 4,
  // so -180 + 100 + 8 + 1 = -71.
  c.longitude = -180.0 + 20.0 * square.fieldLongitude + 2.0 * square.squareLongitude + 1.0;
  c.latitude = -90.0 + 10.0 * square.fieldLatitude + 1.0 * square.squareLatitude + 0.5;
  return c;
}

double gridDistanceKm(const GridSquare& a, const GridSquare& b) {
  const GridCentre p = gridCentre(a), q = gridCentre(b);
  const double dLat = radians(q.latitude - p.latitude);
  const double dLon = radians(q.longitude - p.longitude);
  // A longitude difference across 180 degrees needs no wrapping, because the squared sine of its
  // half repeats every 360: 179 to -179 gives -358, which counts as 2.
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(radians(p.latitude)) * std::cos(radians(q.latitude)) *
                       std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding may lift the root just above 1 for opposite points, where asin would give NaN.
  return 2.0 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

int stewPerryPoints(const GridSquare& a, const GridSquare& b) {
  // The cast drops the fraction: 1,783 / 500 = 3.57 gives 3, so 4 points.
  return 1 + static_cast<int>(gridDistanceKm(a, b) / 500.0);
}

}  // namespace qvn
