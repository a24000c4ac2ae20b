/*
 * Generates the unit shapes as flat triangles appended to the caller's list, whose existing
 * contents stay. Boxes, the plane and the star place their corners directly; cylinder, capsule,
 * sphere and cone only describe a profile that Revolve sweeps around Y. Everything ends in
 * Triangle, which settles winding and normal from an outward hint, so the generators may list
 * corners in either direction but must pass a hint on the correct side of the face.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::MeshPrimitives {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// One flat triangle; its normal from the winding, turned outwards from the shape's centre when the
// winding was given the other way round.
void Triangle(std::vector<MeshVertex>& out, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
              const glm::vec3& outward) {
    // The cross product's length is twice the triangle's area, so the test below rejects slivers
    // before the division could blow up.
    glm::vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    if (length < 1e-9f) {
        return; // degenerate (a pole of a sphere): nothing to draw
    }
    normal /= length;
    // Swapping b and c along with negating the normal keeps the winding and the normal in
    // agreement.
    if (glm::dot(normal, outward) < 0.0f) {
        out.push_back({a, -normal});
        out.push_back({c, -normal});
        out.push_back({b, -normal});
        return;
    }
    out.push_back({a, normal});
    out.push_back({b, normal});
    out.push_back({c, normal});
}

// Corners must run around the perimeter, as the split is along the diagonal a-c. If one edge has
// shrunk to a point, one half is degenerate and dropped, leaving a single triangle.
void Quad(std::vector<MeshVertex>& out, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
          const glm::vec3& d, const glm::vec3& outward) {
    Triangle(out, a, b, c, outward);
    Triangle(out, a, c, d, outward);
}

// A surface of revolution around Y from a profile of (radius, y) points, bottom to top.
void Revolve(std::vector<MeshVertex>& out, const std::vector<glm::vec2>& profile, int segments) {
    const int sides = std::max(3, segments);
    for (int s = 0; s < sides; ++s) {
        const float a0 = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(sides);
        const float a1 = 2.0f * Pi * static_cast<float>(s + 1) / static_cast<float>(sides);
        const glm::vec3 d0(std::cos(a0), 0.0f, std::sin(a0));
        const glm::vec3 d1(std::cos(a1), 0.0f, std::sin(a1));
        // Each pair of neighbouring profile points makes one band. With 12 sides, a cylinder's
        // three bands give 12 triangles for the bottom, 24 for the wall and 12 for the top.
        for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
            const glm::vec2 p = profile[i];
            const glm::vec2 q = profile[i + 1];
            const glm::vec3 a = d0 * p.x + glm::vec3(0, p.y, 0);
            const glm::vec3 b = d1 * p.x + glm::vec3(0, p.y, 0);
            const glm::vec3 c = d1 * q.x + glm::vec3(0, q.y, 0);
            const glm::vec3 d = d0 * q.x + glm::vec3(0, q.y, 0);
            // Every revolved shape is convex around the origin, so a face's centre points outwards.
            const glm::vec3 mid = (a + b + c + d) * 0.25f;
            Quad(out, a, b, c, d, mid);
        }
    }
}

} // namespace

void AppendBox(std::vector<MeshVertex>& out) {
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 n = axes[axis];
        // Taking the next two axes cyclically makes u x v equal n, so the positive face is already
        // wound outwards; for the negative one Triangle reverses the order.
        const glm::vec3 u = axes[(axis + 1) % 3];
        const glm::vec3 v = axes[(axis + 2) % 3];
        for (const float sign : {1.0f, -1.0f}) {
            const glm::vec3 c = n * (0.5f * sign);
            Quad(out, c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f,
                 c - u * 0.5f + v * 0.5f, n * sign);
        }
    }
}

void AppendRoundedBox(std::vector<MeshVertex>& out, float roundness) {
    // A box with chamfered edges and corners: the convex hull of three inset boxes, built face by
    // face (6 faces, 12 edge strips, 8 corner triangles).
    const float r = std::clamp(roundness, 0.0f, 0.49f);
    // With no bevel the strips and corner triangles would have no area, so the plain box is used.
    if (r <= 0.0f) {
        AppendBox(out);
        return;
    }
    const float h = 0.5f;
    const float i = h - r;
    // Each box corner is split into three vertices, one per adjoining face. With a roundness of
    // 0.15, corner (1, 1, 1) on the x face is (0.5, 0.35, 0.35).
    auto corner = [&](float sx, float sy, float sz, int flat) {
        // The vertex of corner (sx, sy, sz) lying on the face whose axis is `flat`.
        glm::vec3 p(sx * i, sy * i, sz * i);
        p[flat] = (flat == 0 ? sx : flat == 1 ? sy : sz) * h;
        return p;
    };
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Faces.
    for (int axis = 0; axis < 3; ++axis) {
        const int ua = (axis + 1) % 3;
        const int va = (axis + 2) % 3;
        for (const float sign : {1.0f, -1.0f}) {
            glm::vec3 q[4];
            // These signs walk around the face's perimeter, the order Quad needs.
            const float us[4] = {-1, 1, 1, -1};
            const float vs[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 s(0.0f);
                s[axis] = sign;
                s[ua] = us[k];
                s[va] = vs[k];
                q[k] = corner(s.x, s.y, s.z, axis);
            }
            Quad(out, q[0], q[1], q[2], q[3], axes[axis] * sign);
        }
    }
    // Edge strips: along each axis, between the two faces that meet there.
    for (int along = 0; along < 3; ++along) {
        const int a = (along + 1) % 3;
        const int b = (along + 2) % 3;
        for (const float sa : {1.0f, -1.0f}) {
            for (const float sb : {1.0f, -1.0f}) {
                glm::vec3 s0(0.0f), s1(0.0f);
                s0[along] = -1;
                s1[along] = 1;
                s0[a] = s1[a] = sa;
                s0[b] = s1[b] = sb;
                glm::vec3 outward(0.0f);
                outward[a] = sa;
                outward[b] = sb;
                // Two corners lie on the face of axis a and two on that of axis b, so the strip
                // bridges the bevel; the hint points diagonally between both faces.
                Quad(out, corner(s0.x, s0.y, s0.z, a), corner(s1.x, s1.y, s1.z, a),
                     corner(s1.x, s1.y, s1.z, b), corner(s0.x, s0.y, s0.z, b), outward);
            }
        }
    }
    // Corners.
    for (const float sx : {1.0f, -1.0f}) {
        for (const float sy : {1.0f, -1.0f}) {
            for (const float sz : {1.0f, -1.0f}) {
                // The three vertices of one corner close the hole left between its three strips.
                // The whole shape comes to 12 + 24 + 8 = 44 triangles.
                Triangle(out, corner(sx, sy, sz, 0), corner(sx, sy, sz, 1), corner(sx, sy, sz, 2),
                         glm::vec3(sx, sy, sz));
            }
        }
    }
}

void AppendCylinder(std::vector<MeshVertex>& out, int segments) {
    // Starting and ending the profile on the axis closes the shape with flat discs.
    Revolve(out, {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}}, segments);
}

void AppendCapsule(std::vector<MeshVertex>& out, int segments) {
    // 1 wide and 1 high: its ends are half-ellipsoids 0.25 high, which reads as a rounded body under
    // any scale.
    const int rings = std::max(2, segments / 4);
    std::vector<glm::vec2> profile;
    for (int k = 0; k <= rings; ++k) {
        const float a = -0.5f * Pi + 0.5f * Pi * static_cast<float>(k) / static_cast<float>(rings);
        profile.emplace_back(0.5f * std::cos(a), -0.25f + 0.25f * std::sin(a));
    }
    // The first half ends at (0.5, -0.25) and this one starts at (0.5, 0.25); the band between
    // them is the straight wall, so no extra points are needed.
    for (int k = 0; k <= rings; ++k) {
        const float a = 0.5f * Pi * static_cast<float>(k) / static_cast<float>(rings);
        profile.emplace_back(0.5f * std::cos(a), 0.25f + 0.25f * std::sin(a));
    }
    Revolve(out, profile, segments);
}

void AppendSphere(std::vector<MeshVertex>& out, int segments) {
    // 12 segments give 6 rings of 30 degrees each; the first point above the south pole is about
    // (0.25, -0.433).
    const int rings = std::max(2, segments / 2);
    std::vector<glm::vec2> profile;
    for (int k = 0; k <= rings; ++k) {
        const float a = -0.5f * Pi + Pi * static_cast<float>(k) / static_cast<float>(rings);
        profile.emplace_back(0.5f * std::cos(a), 0.5f * std::sin(a));
    }
    // The float cosine of a quarter turn is not exactly zero. Putting the poles exactly on the
    // axis lets Triangle recognise the collapsed halves there and drop them.
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    Revolve(out, profile, segments);
}

void AppendCone(std::vector<MeshVertex>& out, int segments) {
    Revolve(out, {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}}, segments);
}

void AppendPlane(std::vector<MeshVertex>& out) {
    // In this order the corners wind towards -Y; the upward hint makes Triangle turn them.
    Quad(out, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
}

void AppendStar(std::vector<MeshVertex>& out, int points, float innerRadius) {
    const int tips = std::max(3, points);
    // An inner radius of 0 would flatten every triangle to a line and draw nothing. At 0.5 the
    // notches reach the outer circle and the star becomes a regular polygon with twice as many
    // corners as tips.
    const float inner = std::clamp(innerRadius, 0.01f, 0.5f);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const auto at = [](float angle, float radius) {
        return glm::vec3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius);
    };
    for (int k = 0; k < tips; ++k) {
        const float tip = 2.0f * Pi * static_cast<float>(k) / static_cast<float>(tips);
        const float half = Pi / static_cast<float>(tips);
        const glm::vec3 outer = at(tip, 0.5f);
        // Each tip is two triangles from the centre to the notches half a step either side. Four
        // tips stand 90 degrees apart with notches at 45, making 8 triangles. The hint is a fixed
        // up vector because the star passes through the origin, where a direction from the centre
        // cannot tell top from bottom.
        Triangle(out, glm::vec3(0.0f), at(tip - half, inner), outer, up);
        Triangle(out, glm::vec3(0.0f), outer, at(tip + half, inner), up);
    }
}

} // namespace Engine::MeshPrimitives
