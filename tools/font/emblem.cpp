/*
 * Reads a shape description line by line and paints each shape at once into one bitmap. A shape
 * becomes a function that says whether a point lies inside it, and a single loop at the end of
 * draw_emblem asks it about each pixel's centre. The ink mode and the picture carry over from line
 * to line, so order matters: a later shape paints over or clears what earlier ones left. A
 * malformed line ends the drawing with an exception.
 */
#include "tools/font/emblem.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fontgen {

namespace {

struct Point {
    double x, y;
};

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Even-odd rule.
bool inside_polygon(const std::vector<Point>& polygon, Point p) {
    bool inside = false;
    // j trails i and starts at the last corner, so the closing edge is tested too.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point a = polygon[i];
        const Point b = polygon[j];
        // An edge counts when its ends lie on different sides of the point's row and it crosses
        // that row to the right of the point. Level edges fail the first test, which also keeps
        // the division from meeting zero, and a corner shared by two edges is not counted twice.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

using Shape = std::function<bool(Point)>;

Shape star(double cx, double cy, double outer, double inner, int points, double rotation) {
    std::vector<Point> polygon;
    // Corners alternate between the two radii at equal angles: 5 points give 10 corners 36° apart.
    // With y growing downwards, a rotation of -90 puts the first point at the top.
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = radians(rotation) + i * std::numbers::pi / points;
        polygon.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return [polygon](Point p) { return inside_polygon(polygon, p); };
}

Shape rays(double cx, double cy, double r0, double r1, int count, double base, double rotation) {
    std::vector<std::vector<Point>> triangles;
    for (int i = 0; i < count; ++i) {
        const double a = radians(rotation) + i * 2 * std::numbers::pi / count;
        const Point dir{std::cos(a), std::sin(a)};
        // The ray's direction turned by 90° and cut to half the base, so adding and subtracting it
        // gives the two base corners.
        const Point side{-dir.y * base / 2, dir.x * base / 2};
        triangles.push_back({{cx + dir.x * r0 + side.x, cy + dir.y * r0 + side.y},
                             {cx + dir.x * r1, cy + dir.y * r1},
                             {cx + dir.x * r0 - side.x, cy + dir.y * r0 - side.y}});
    }
    return [triangles](Point p) {
        for (const auto& triangle : triangles) {
            if (inside_polygon(triangle, p)) return true;
        }
        return false;
    };
}

// The thickness grows inwards from r. Angles are in degrees and a1 must not be below a0: to go
// from 300° through 0° to 60°, pass 300 and 420.
Shape arc(double cx, double cy, double r, double thickness, double a0, double a1) {
    return [=](Point p) {
        const double dx = p.x - cx;
        const double dy = p.y - cy;
        const double d = std::hypot(dx, dy);
        if (d > r || d < r - thickness) return false;
        // atan2 gives -180 to 180, so the angle is moved into the full turn that starts at a0.
        // With a0 = 300 a point at 30° becomes 390 and lies inside an arc that ends at 420.
        double a = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
        while (a < a0) a += 360.0;
        while (a >= a0 + 360.0) a -= 360.0;
        return a <= a1;
    };
}

}  // namespace

Bitmap draw_emblem(std::string_view source) {
    std::istringstream lines{std::string(source)};
    std::string line;
    Bitmap picture;
    bool ink = true;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string command;
        if (!(words >> command)) continue;
        // Builds the exception and leaves the throw to the caller.
        const auto fail = [&](const std::string& why) {
            return std::invalid_argument("emblem line " + std::to_string(number) + ": " + why);
        };
        // Takes exactly `count` numbers from the rest of the line. Leftover text is an error, so
        // "5px" as the last value reads 5 and then fails on "px".
        const auto numbers = [&](std::size_t count) {
            std::vector<double> values(count);
            for (double& v : values) {
                if (!(words >> v))
                    throw fail("'" + command + "' needs " + std::to_string(count) + " numbers");
            }
            std::string extra;
            if (words >> extra) throw fail("unexpected '" + extra + "'");
            return values;
        };
        if (command == "size") {
            const auto v = numbers(2);
            // Fractions are cut off. A second 'size' starts a new blank picture and drops what was
            // drawn, while the ink mode stays.
            picture = Bitmap(static_cast<int>(v[0]), static_cast<int>(v[1]));
            continue;
        }
        // Width 0 stands for "no size yet", so a size of zero or less, which Bitmap turns into 0,
        // is refused here as well. The check covers 'ink' too.
        if (picture.width() == 0) throw fail("the first shape comes before 'size'");
        Shape shape;
        if (command == "ink") {
            std::string mode;
            words >> mode;
            if (mode != "on" && mode != "off") throw fail("'ink' takes on or off");
            ink = mode == "on";
            continue;
        } else if (command == "disc") {
            const auto v = numbers(3);
            // The values are captured by copy, since v is gone when the pixel loop calls the
            // shape.
            shape = [=](Point p) { return std::hypot(p.x - v[0], p.y - v[1]) <= v[2]; };
        } else if (command == "ring") {
            const auto v = numbers(4);
            shape = arc(v[0], v[1], v[2], v[3], 0, 360);
        } else if (command == "star") {
            const auto v = numbers(6);
            shape = star(v[0], v[1], v[2], v[3], static_cast<int>(v[4]), v[5]);
        } else if (command == "rays") {
            const auto v = numbers(7);
            shape = rays(v[0], v[1], v[2], v[3], static_cast<int>(v[4]), v[5], v[6]);
        } else if (command == "arc") {
            const auto v = numbers(6);
            shape = arc(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else {
            throw fail("unknown shape '" + command + "'");
        }
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // The half pixel moves the test to the centre. For "disc 8 8 2" pixel (9, 8) is
                // 1.58 away and set, while (9, 9) is 2.12 away and left alone.
                if (shape({x + 0.5, y + 0.5})) picture.set(x, y, ink);
            }
        }
    }
    if (picture.width() == 0) throw std::invalid_argument("emblem without 'size'");
    return picture;
}

}  // namespace fontgen
