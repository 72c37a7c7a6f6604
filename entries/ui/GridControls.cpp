/*
 * Builds the navigator and the grid that the entry windows lay over a data source. Both are
 * created as children of the given parent, so Qt deletes them with it, and are bound to the source
 * before they are returned; the grid's columns are left to the caller.
 */
#include "entries/ui/GridControls.h"

#include "widgets/TDBGrid.h"

namespace GridControls {

TDBNavigator* navigator(QWidget* parent, TDataSource* source, const QList<TNavigateBtn>& buttons,
                        const QStringList& hints, const QRect& place) {
    auto* shown = new TDBNavigator(parent);
    shown->setObjectName(QStringLiteral("DBNavigator1"));
    shown->setDataSource(source);
    shown->setVisibleButtons(buttons);
    shown->setHints(hints);
    shown->setFlat(true);
    shown->setGeometry(place);
    return shown;
}

TDBGrid* grid(QWidget* parent, const char* objectName, TDataSource* source, const QRect& place) {
    auto* shown = new TDBGrid(parent);
    shown->setObjectName(QString::fromLatin1(objectName));
    shown->setDataSource(source);
    shown->setGeometry(place);
    return shown;
}

} // namespace GridControls
