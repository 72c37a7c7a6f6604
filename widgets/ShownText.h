#pragma once

#include <QString>

#include "data/FileText.h"

// The tables' texts meet the screen here: a control shows a FileText as Unicode, and what is typed is
// stored as Windows-1252 (a character it cannot hold becomes '?'; the text controls never let one in).
QString shownText(const FileText& text);
FileText fileTextOf(const QString& shown);
