/*
 * Puts a row of tool buttons in front of a record table and runs in two directions. Signals from
 * the data source lead to updateButtons(), which works out from the table's state which buttons
 * are enabled. A click leads to BtnClick(), which has the bound controls write their pending text,
 * calls the table and then emits Click. The button, visibility, hint and enabled arrays are all
 * indexed by TNavigateBtn value, so their order must match that enum.
 */
#include "widgets/TDBNavigator.h"

#include <QToolButton>

#include <algorithm>

#include "widgets/FailureBoundary.h"
#include "widgets/NavigatorGlyphs.h"
#include "widgets/Question.h"

namespace {

const char* const defaultHints[navigatorButtonCount] = {
    "Primer registro", "Registro anterior",  "Registro siguiente", "Último registro",  "Insertar registro",
    "Borrar registro", "Modificar registro", "Confirmar cambios",  "Cancelar cambios", "Refrescar datos",
};

} // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    for (int i = 0; i < navigatorButtonCount; ++i) {
        const auto which = static_cast<TNavigateBtn>(i);
        auto* button = new QToolButton(this);
        button->setIcon(navigatorGlyph(which));
        button->setToolTip(QString::fromUtf8(defaultHints[i]));
        button->setFocusPolicy(Qt::NoFocus); // a click must not take the focus from the grid being typed into
        connect(button, &QToolButton::clicked, this, [this, which] { BtnClick(which); });
        buttons_[static_cast<std::size_t>(i)] = button;
        // visible_ starts out all false; left so, sizeHint() would count no buttons and
        // layoutButtons() would place none.
        visible_[static_cast<std::size_t>(i)] = true;
    }
    resize(25 * navigatorButtonCount, 25);
    updateButtons();
}

void TDBNavigator::setDataSource(TDataSource* source) {
    if (source == source_)
        return;
    // Without this the old source would go on triggering updates, and binding it again later would
    // connect it twice.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        for (auto signal : {&TDataSource::stateChanged, &TDataSource::currentChanged,
                            &TDataSource::dataChanged, &TDataSource::layoutChanged})
            connect(source_, signal, this, &TDBNavigator::updateButtons);
    }
    // Also needed when the new source is null: every button then ends up disabled.
    updateButtons();
}

void TDBNavigator::setVisibleButtons(const QList<TNavigateBtn>& buttons) {
    for (int i = 0; i < navigatorButtonCount; ++i) {
        visible_[static_cast<std::size_t>(i)] = buttons.contains(static_cast<TNavigateBtn>(i));
        buttons_[static_cast<std::size_t>(i)]->setVisible(visible_[static_cast<std::size_t>(i)]);
    }
    // Showing or hiding a button does not resize the navigator, so the widths must be shared out
    // again here.
    layoutButtons();
}

void TDBNavigator::setHints(const QStringList& hints) {
    // Hints skip hidden buttons: with only nbFirst and nbLast visible, two hints go to indexes 0
    // and 3. Surplus hints are ignored and buttons without one keep their tooltip, so visibility
    // has to be set first.
    int next = 0;
    for (int i = 0; i < navigatorButtonCount && next < hints.size(); ++i)
        if (visible_[static_cast<std::size_t>(i)])
            buttons_[static_cast<std::size_t>(i)]->setToolTip(hints[next++]);
}

QString TDBNavigator::hint(TNavigateBtn button) const {
    return buttons_[button]->toolTip();
}

void TDBNavigator::setFlat(bool flat) {
    for (QToolButton* button : buttons_)
        button->setAutoRaise(flat);
}

QSize TDBNavigator::sizeHint() const {
    const auto count = static_cast<int>(std::count(visible_.begin(), visible_.end(), true));
    // Four visible buttons give 100 x 25; with none visible the width stays at 25 instead of 0.
    return {25 * std::max(count, 1), 25};
}

void TDBNavigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

// The visible buttons share the width equally, each the full height.
void TDBNavigator::layoutButtons() {
    const auto count = static_cast<int>(std::count(visible_.begin(), visible_.end(), true));
    if (count == 0)
        return;
    int placed = 0;
    for (int i = 0; i < navigatorButtonCount; ++i) {
        if (!visible_[static_cast<std::size_t>(i)])
            continue;
        // Both edges are computed from the full width, so rounding leaves no gaps: 100 pixels for
        // 3 buttons gives edges 0, 33, 66 and 100.
        const int left = width() * placed / count;
        const int right = width() * (placed + 1) / count;
        buttons_[static_cast<std::size_t>(i)]->setGeometry(left, 0, right - left, height());
        ++placed;
    }
}

void TDBNavigator::updateButtons() {
    const TMemTable* table = source_ ? source_->DataSet() : nullptr;
    const bool active = table && table->Active();
    const bool editing = active && source_->Editing();
    // An inactive or absent table counts as empty, which keeps the expressions below from
    // dereferencing a null table.
    const bool empty = !active || table->IsEmpty();
    const int current = active ? table->currentIndex() : -1;
    // While editing, moves stay enabled even at the first or last record. When browsing a single
    // record, current is 0 and both directions are off.
    const bool canGoBack = !empty && (editing || current > 0);
    const bool canGoOn = !empty && (editing || current < table->RecordCount() - 1);
    const bool enabled[navigatorButtonCount] = {
        canGoBack,
        canGoBack,
        canGoOn,
        canGoOn,
        active,                                                          // insert
        active && (!empty || table->State() == TDataSetState::dsInsert), // delete
        active && !editing,                                              // edit
        editing,
        editing, // post, cancel
        active,  // refresh
    };
    for (int i = 0; i < navigatorButtonCount; ++i)
        buttons_[static_cast<std::size_t>(i)]->setEnabled(enabled[i]);
}

// Cancel and delete skip UpdateData(), so a refused text cannot block them. Click is not emitted
// when there is no table or a text was refused, but it is emitted when the user declines the
// delete question.
void TDBNavigator::BtnClick(TNavigateBtn button) {
    TMemTable* table = source_ ? source_->DataSet() : nullptr;
    if (!table)
        return;
    // What is typed into a grid belongs to the record before the table moves or posts.
    if (button != nbCancel && button != nbDelete && !source_->UpdateData())
        return;
    runShowingFailure([&] {
        switch (button) {
        case nbFirst:
            table->First();
            break;
        case nbPrior:
            table->Prior();
            break;
        case nbNext:
            table->Next();
            break;
        case nbLast:
            table->Last();
            break;
        case nbInsert:
            table->Insert();
            break;
        case nbDelete:
            if (!confirmDelete_ || askYesNo(QStringLiteral("¿Borrar registro?")))
                table->Delete();
            break;
        case nbEdit:
            table->Edit();
            break;
        case nbPost:
            table->Post();
            break;
        case nbCancel:
            table->Cancel();
            break;
        case nbRefresh:
            table->Refresh();
            break;
        }
    });
    emit Click(button);
}
