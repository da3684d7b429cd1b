#pragma once

// The daily meals: the plan, its products and its configuration.
void DailysMenu();
