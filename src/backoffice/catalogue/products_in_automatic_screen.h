#pragma once

// The products that table events and other products add by themselves.
void ProductsInAutomaticScreen();
