#pragma once

// The screens of the sensors: "Areas monitoring", the entry point, with a sensor's parameters and
// an area's history behind it, and, behind "Configure", the control areas with their limits,
// sensors and alarm destinations, which change nothing until its OK.

void ShowAreasMonitoring();
void ShowSensorInfo(int serial);
void ShowAreaMeasures();
void ShowControlAreas();
void ShowAreaSensors(int area);
// The serial typed, or announced by the sensor's button; -1 when left.
int AskSensorActivationCode();
// The area chosen, or -1.
int AskControlArea(int current_area);
void ShowSensorAlarmSettings();

class ChartSeries;
class Lista;
// The overview's rows for the measure type, keeping the list's place.
void FillAreasMonitoring(int type, Lista& list);
void FillSensorChart(ChartSeries& series, int type, int area, int interval_minutes);
void FillSensorHistory(Lista& list, int type, int area, int interval_minutes);
