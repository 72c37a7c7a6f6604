#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

#include "widgets/TDataSource.h"

class QToolButton;

enum TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};
inline constexpr int navigatorButtonCount = nbRefresh + 1;

// Row of buttons that drive its data source's table: first, prior, next, last, insert, delete, edit,
// post, cancel, refresh. Buttons are enabled by the table's state (post and cancel only while editing,
// edit only while browsing, moves only where there is somewhere to go). Before acting, the bound
// controls write their open editors into the table. Errors are shown with showMessage().
class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TDBNavigator(QWidget* parent = nullptr);

    TDataSource* DataSource() const { return source_; }
    void setDataSource(TDataSource* source);

    // The buttons shown, left to right in the order above whatever the order given.
    void setVisibleButtons(const QList<TNavigateBtn>& buttons);
    // Hints for the visible buttons, in their order; the defaults are Spanish.
    void setHints(const QStringList& hints);
    QString hint(TNavigateBtn button) const;
    // Delete asks "¿Borrar registro?" first (the default) or deletes at once.
    void setConfirmDelete(bool confirm) { confirmDelete_ = confirm; }
    // Flat buttons that show their frame only under the mouse.
    void setFlat(bool flat);

    QToolButton* button(TNavigateBtn button) const { return buttons_[button]; }
    // What a click on the button does.
    void BtnClick(TNavigateBtn button);

    QSize sizeHint() const override;

signals:
    void Click(TNavigateBtn button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateButtons();
    void layoutButtons();

    QPointer<TDataSource> source_;
    std::array<QToolButton*, navigatorButtonCount> buttons_{};
    std::array<bool, navigatorButtonCount> visible_{};
    bool confirmDelete_ = true;
};
