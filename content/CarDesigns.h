#pragma once
// What the asset generator and the car catalogue must agree on about the four car models and
// their paints: where each model's wheels, driver seat, steering wheel and exhaust tips sit
// (car-local metres, +Z forward, the ground at Y 0 when the car stands), and the colour of every
// paint number. The generator shapes the meshes around these points; the catalogue puts the
// wheel, seat and exhaust objects on them. Header only, so the generator needs no game code.
#include <array>

#include "platform/core/Math.h"

namespace cc::content {

struct CarDesign {
    const char* name;  // mesh "meshes/car_<name>", wheel "meshes/wheel_<name>", paints "cartextures/<name>_t_<n>"
    float trackHalf;   // wheel centre from the middle, sideways
    float frontAxleZ, rearAxleZ;
    float frontRadius, rearRadius;
    float tyreWidth;
    Vector3 seat;      // the driver's hips
    Vector3 steering;  // centre of the steering wheel
    Vector3 exhaust;   // left exhaust tip; the right one mirrors X
};

// The garage shows a car and its driver close up on the stand; the race sees them from the chase
// camera, where the same shapes need about half the segments. Each car model, the wheel and the
// baby's meshes come at both levels, the race's named "<mesh name>" + kRaceDetail.
enum class CarDetail { Garage, Race };
inline constexpr const char* kRaceDetail = "_race";

// Every model's exhaust pipes are this wide (outer radius, metres); the flames leave them at it.
inline constexpr float kExhaustPipeRadius = 0.07f;

// Catalogue order: buggy, jeep, roadster, truck.
inline const std::array<CarDesign, 4>& carDesigns() {
    static const std::array<CarDesign, 4> designs = {{
        // A small open buggy: wheels out in the air, big rear tyres, a roll bar behind the seat.
        {"buggy", 0.80f, 0.95f, -0.85f, 0.34f, 0.42f, 0.34f, {0.0f, 0.62f, -0.25f}, {0.0f, 1.0f, 0.25f},
         {0.28f, 0.62f, -1.32f}},
        // A tall, boxy jeep with a roof, a bull bar and a spare wheel on its back.
        {"jeep", 0.84f, 1.10f, -1.05f, 0.44f, 0.44f, 0.34f, {0.0f, 1.05f, -0.35f}, {0.0f, 1.42f, 0.1f},
         {-0.45f, 0.45f, -1.78f}},
        // A long, low roadster with flowing wings and a raked windscreen.
        {"car", 0.80f, 1.22f, -1.18f, 0.34f, 0.36f, 0.30f, {0.0f, 0.48f, -0.35f}, {0.0f, 0.86f, 0.12f},
         {0.22f, 0.34f, -1.98f}},
        // A monster pickup: huge wheels, a high cab and an open bed.
        {"truck", 0.98f, 1.30f, -1.25f, 0.62f, 0.62f, 0.46f, {0.0f, 1.62f, 0.05f}, {0.0f, 1.98f, 0.45f},
         {0.62f, 1.05f, -2.06f}},
    }};
    return designs;
}

struct CarPaint {
    const char* name;  // the second word of the catalogue entry's name
    Color base;
    Color stripe;
};

// Paint numbers 1 to 10 (index + 1), as the paint textures are numbered.
inline const std::array<CarPaint, 10>& carPaints() {
    auto c = [](int r, int g, int b) { return Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                                                    static_cast<float>(b) / 255.0f, 1.0f); };
    static const std::array<CarPaint, 10> paints = {{
        {"Blue", c(35, 95, 220), c(250, 250, 250)},
        {"Yellow", c(250, 225, 40), c(30, 30, 36)},
        {"Green", c(50, 180, 65), c(250, 250, 250)},
        {"Orange", c(250, 125, 20), c(250, 250, 250)},
        {"Purple", c(140, 55, 200), c(255, 215, 30)},
        {"Snow", c(240, 244, 250), c(35, 95, 220)},
        {"Night", c(28, 32, 60), c(255, 215, 30)},
        {"Red", c(225, 30, 35), c(250, 250, 250)},
        {"Sky", c(120, 195, 245), c(250, 250, 250)},
        {"Sun", c(255, 170, 20), c(225, 30, 35)},
    }};
    return paints;
}

}  // namespace cc::content
