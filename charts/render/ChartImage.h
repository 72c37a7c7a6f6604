#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "charts/render/ChartBar.h"
#include "charts/render/ChartStyle.h"
#include "data/RegionalSettings.h"

class TMemTable;

// The size of the chart in the chart windows.
inline constexpr QSize chartSize(673, 377);

// The chart of a year table drawn into an image, as the window shows it unzoomed.
// Needs a QGuiApplication (fonts); writeChartPng makes an offscreen one when none exists.
QImage renderChartImage(const std::vector<ChartBar>& bars, const ChartStyle& style,
                        const RegionalSettings& settings, QSize size = chartSize);

// Writes the year table's chart as a PNG file, an output (see writeOutputFile); throws EFileError "No se
// puede crear el archivo <file>".
void writeChartPng(const TMemTable& years, const ChartStyle& style, const RegionalSettings& settings,
                   const std::string& fileName);
