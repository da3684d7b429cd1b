#pragma once

// The cash-drawer panel that the toolbar's drawer bar opens.
void ShowQuickActionsPanel();
