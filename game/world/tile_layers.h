// Tile layers and the collision map: cells of 20 x 20 px, one code each.
#pragma once

#include <cstdint>

namespace dkv {

// Collision code of cell (col, row). Outside the map the level kind answers:
// above it 0 in kind 3, else 24; beside or below it 0 in kind 2, else 24.
int32_t getCollisionCell(int32_t col, int32_t row);
// Stores the low 8 bits of code in cell (col, row); ignored outside the map.
void setCollisionCell(int32_t col, int32_t row, int32_t code);

}  // namespace dkv
