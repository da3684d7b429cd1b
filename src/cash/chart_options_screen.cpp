#include "cash/chart_options_screen.h"

#include <algorithm>

#include "tabledb/shared_values.h"

ChartSeriesStyle StoredChartStyle() {
  ChartSeriesStyle style{
      .style = ChartStyle::kGradientBars, .colour = 466, .colour2 = 436, .line_width = 4};
  const int colour = GetSharedInt("CHARTCOR");
  const int colour2 = GetSharedInt("CHARTCOR2");
  if (colour == 0 && colour2 == 0) return style;
  style.style = static_cast<ChartStyle>(std::clamp(GetSharedInt("CHARTTIPO"), 0, 3));
  style.colour = colour;
  style.colour2 = colour2;
  return style;
}
