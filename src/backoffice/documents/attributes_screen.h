#pragma once

// The "Atributes": the three document attributes, their values and which are offered.
void AttributesScreen();
// "Edit Interface": where the payment window lays out each active attribute.
void EditAttributeInterface();
