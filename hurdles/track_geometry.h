// Where the two tracks are and the schedule of a run on them: the ground rows, the height
// of a jump, the slots of a pattern with their fences, jump points and landings, and the
// fixed places of the continuous run and the reward. The rounds move the jumpers by these;
// the demo player, the art preview and the tests take them from here. Positions are x
// position units of 2 pixels; a sprite at row y covers the 32 rows above it.
#pragma once

namespace hurdles {

// The ground rows of the upper (demonstration) track and the lower (child's) track, and
// how many rows higher a jumper in the air is drawn.
inline constexpr int kUpperGround = 198;
inline constexpr int kLowerGround = 358;
inline constexpr int kJumpHeight = 36;
constexpr int air_row(int ground) {
    return ground - kJumpHeight;
}

// Slot s (0-9) of a pattern in the ten-round game: a jumper takes off at jump point
// 32 + 24 s, the slot's fence stands 14 units further on, and the jump ends 22 units
// after it began.
inline constexpr int kSlotUnits = 24;
inline constexpr int kFirstJumpPoint = 32;
inline constexpr int kLastJumpPoint = 250;
inline constexpr int kFenceAhead = 14;
inline constexpr int kJumpLength = 22;
constexpr int jump_point(int slot) {
    return kFirstJumpPoint + kSlotUnits * slot;
}
constexpr int fence_position(int slot) {
    return jump_point(slot) + kFenceAhead;
}
// True at a jump point; slot_at gives its slot.
constexpr bool at_jump_point(int x) {
    return (x - kFirstJumpPoint) % kSlotUnits == 0 && x >= kFirstJumpPoint && x <= kLastJumpPoint;
}
constexpr int slot_at(int x) {
    return (x - kFirstJumpPoint) / kSlotUnits;
}
// True where a jump that began at a jump point ends.
constexpr bool at_landing(int x) {
    return x >= kFirstJumpPoint + kJumpLength &&
           (x - kFirstJumpPoint - kJumpLength) % kSlotUnits == 0;
}
// Where both jumpers stand after the run-in.
inline constexpr int kReadyPosition = 28;

// The continuous run and the reward: the jumper stays at kRunnerPosition while the fences
// come towards him from kFenceStart; he takes off when a fence reaches kTakeOffPoint
// (14 units in front of him) and lands when it reaches kLandingPoint (8 units behind).
inline constexpr int kRunnerPosition = 36;
inline constexpr int kFenceStart = 320;
inline constexpr int kTakeOffPoint = kRunnerPosition + kFenceAhead;
inline constexpr int kLandingPoint = 28;

}  // namespace hurdles
