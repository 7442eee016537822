// Maidenhead grid squares: a 4-character square read from its text, its centre, the great-circle
// distance between two centres, and the Stew Perry points of a QSO between two squares.
#pragma once

#include <optional>
#include <string_view>

namespace qvn {

// The Earth's mean radius: with it the distances of the Stew Perry examples come out as the
// sponsor gives them (FN42-FN31 199 km, FN42-EN34 1,783 km, FN42-JN58 6,113 km).
constexpr double kEarthRadiusKm = 6371.0;

// A 4-character grid square: field (two letters A-R) and square (two digits).
struct GridSquare {
  int fieldLongitude = 0;   // 0 to 17: A to R, 20 degrees each from 180 W eastwards
  int fieldLatitude = 0;    // 0 to 17: A to R, 10 degrees each from 90 S northwards
  int squareLongitude = 0;  // 0 to 9: 2 degrees each
  int squareLatitude = 0;   // 0 to 9: 1 degree each
  bool operator==(const GridSquare&) const = default;
};

// The square of a 4- or 6-character locator, in either case (fn42, FN42, FN42hn): two letters
// A-R, two digits, and for 6 characters two more letters A-X, which are checked and not used.
// Nothing for any other text (blanks included).
std::optional<GridSquare> readGridSquare(std::string_view text);

// The centre of a square in degrees: latitude north positive, longitude east positive.
struct GridCentre {
  double latitude = 0;
  double longitude = 0;
};
GridCentre gridCentre(const GridSquare& square);

// The great-circle distance in km between the centres of two squares on a sphere of
// kEarthRadiusKm: 0 for the same square.
double gridDistanceKm(const GridSquare& a, const GridSquare& b);

// The Stew Perry points of a QSO between two squares: 1, and 1 more for every full 500 km
// between their centres (FN42-FN42 1, FN42-EN34 4, FN42-JN58 13).
int stewPerryPoints(const GridSquare& a, const GridSquare& b);

}  // namespace qvn
