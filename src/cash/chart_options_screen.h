#pragma once

// The look that the shared chart options (CHARTTIPO, CHARTCOR and CHARTCOR2) give a chart's series:
// without colours, gradient bars from colour 466 to 436.

#include "screen/widgets/chart.h"

ChartSeriesStyle StoredChartStyle();
