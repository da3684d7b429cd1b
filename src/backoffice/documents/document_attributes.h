#pragma once

// Up to three attributes that classify a document, such as the sales channel, each with up to a
// hundred values, and where the payment window lays their buttons out. An attribute is the
// parameter row (ATRD, n), its values the rows of type "ATR%d", its layout the global key
// "ATRIB%d" and the size of the area they share the key ATRIBJ.

#include <string>

inline constexpr int kAttributeCount = 3;
inline constexpr int kAttributeValueCount = 100;

enum class AttributeLook {
  kInactive = -1,  // Stored for an attribute that was not active when the layout was saved.
  kHorizontalButtons = 0,
  kVerticalButtons = 1,
  kList = 2,
};

struct AttributeLayout {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool selected = false;
  AttributeLook type = AttributeLook::kHorizontalButtons;
  std::string name;
};

struct AttributeArea {
  int width = 48;
  int height = 29;
};
inline constexpr AttributeArea kLargestAttributeArea = {71, 56};

// The part of the area that the payment window keeps for itself.
AttributeLayout ReservedAttributeArea();

struct AttributeName {
  std::string name;
  bool active = false;
};
// From the working view, whatever the row's deletion mark; "Atribute %d" when there is no row.
AttributeName GetAttributeName(int attribute);

// The values of the attribute that are offered: not deleted, with a value, in the live table.
int CountActiveAttributeValues(int attribute);

// The name, and the place when the key is there; false when it is not.
bool LoadAttributeLayout(AttributeLayout& layout, int attribute);
// Into the configuration table's working view, marked changed.
void SaveAttributeLayout(const AttributeLayout& layout, int attribute);

AttributeArea LoadAttributeArea();
void SaveAttributeArea(const AttributeArea& area);
