#pragma once

// The series of cards that open tables.
void CardSeriesScreen();
