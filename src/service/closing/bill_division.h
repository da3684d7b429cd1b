#pragma once

// Dividing a bill into documents: element 0 of the parts is the table, with the lines given to no
// part; elements 1 to n are the parts, each aimed at a wanted value.

#include <cstdint>
#include <functional>
#include <vector>

#include "service/closing/fac_rec.h"

// n + 1 elements for a division into n parts: the table's copy, then n empty parts that share
// the value and the people out evenly, each paid by one cash line of nothing yet.
std::vector<fac_rec> MakeDivision(const Mesa& table, int parts, int employee_code);

// The parts whose wanted value was not typed share what the typed ones leave; element 0 wants
// what nobody takes, or how much the typed ones pass the bill (negative).
void DistributeWantedValues(const Mesa& table, std::vector<fac_rec>& division);

// Each line split among the parts in proportion to their wanted values, to a step that suits
// its value and eased so that each share is priced to the cent; the part that takes the rounding
// rest moves on with every line.
void DivideExactly(const Mesa& table, std::vector<fac_rec>& division);

// Whole units of the lines given to the elements so that each comes as close as it can to its
// wanted value.
void DivideGenetically(const Mesa& table, std::vector<fac_rec>& division, std::uint32_t seed,
                       const std::function<void(int percent)>& progress = {});
