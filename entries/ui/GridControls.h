#pragma once

#include <QList>
#include <QRect>
#include <QStringList>

#include "widgets/TDBNavigator.h"

class TDBGrid;
class TDataSource;

// The data-bound controls of the entry windows, built with their designed settings.
namespace GridControls {

// A flat navigator with the given buttons and hints.
TDBNavigator* navigator(QWidget* parent, TDataSource* source, const QList<TNavigateBtn>& buttons,
                        const QStringList& hints, const QRect& place);
// A grid over the source; columns and options are set by the window.
TDBGrid* grid(QWidget* parent, const char* objectName, TDataSource* source, const QRect& place);

} // namespace GridControls
