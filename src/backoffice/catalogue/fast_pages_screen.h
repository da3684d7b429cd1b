#pragma once

// The pages of products that the request screens open with one touch.
void FastPagesScreen();
