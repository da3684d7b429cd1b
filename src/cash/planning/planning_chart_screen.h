#pragma once

// The look that every planning chart gives its series, from the shared chart options CHARTTIPO,
// CHARTCOR and CHARTCOR2.

#include "screen/widgets/chart.h"

ChartSeriesStyle PlanningChartStyle();
