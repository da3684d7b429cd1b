#pragma once

// Lays `count` buttons out in a grid of cells that fills width x height at (left, top), leaving
// `gap` cells between them: the number of rows whose cells come nearest 3:2 wins, and the rows
// nearer the top take the extra cells when they do not share out evenly.

#include <vector>

#include "screen/geometry.h"

std::vector<CellRect> LayoutButtonGrid(int count, int width, int height, int left, int top,
                                       int gap);
