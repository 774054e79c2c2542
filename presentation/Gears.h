// The scene's three gears (14, 14 and 5 teeth) and how they follow the show.
//
// Every step of the selection, the ones the frame tick adds included, turns the first two a
// little: 0.2 and 0.4 radians, backwards when stepping back; the third is not touched by it.
// Every frame sets the third 0.5 ahead, so its easing never arrives and it turns steadily by
// 0.05 a draw.
// Thread rule: user-interface thread only.
#pragma once

#include "presentation/Selection.h"
#include "render/Gear.h"

#include <array>
#include <cstddef>

namespace presentation {

struct Gears {
    Gears();

    void followStep(const SelectionStep& step);
    void followFrame();

    render::Gear& operator[](std::size_t i) { return gears[i]; }
    const render::Gear& operator[](std::size_t i) const { return gears[i]; }

    std::array<render::Gear, 3> gears;
};

} // namespace presentation
