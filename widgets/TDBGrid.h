#pragma once

#include <QPointer>
#include <QTableView>

#include <vector>

#include "widgets/MemTableModel.h"
#include "widgets/TColumn.h"
#include "widgets/TDataSource.h"

// Grid options, named as the window designs name them.
enum TDBGridOption : unsigned {
    dgEditing = 1u << 0,          // cells can be typed into
    dgAlwaysShowEditor = 1u << 1, // the current cell's editor opens whenever the grid has the focus
    dgTitles = 1u << 2,           // title row
    dgIndicator = 1u << 3,        // indicator column marking the current record
    dgColumnResize = 1u << 4,     // the user may widen columns
    dgColLines = 1u << 5,         // grid lines (either of the two shows them)
    dgRowLines = 1u << 6,
    dgTabs = 1u << 7,          // Tab moves between cells instead of leaving the grid
    dgConfirmDelete = 1u << 8, // Ctrl+Delete asks "¿Borrar registro?" first
    dgCancelOnExit = 1u << 9,  // a new record nothing was typed into is abandoned on losing the focus
};
using TDBGridOptions = unsigned;
inline constexpr TDBGridOptions defaultGridOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize |
                                                     dgColLines | dgRowLines | dgTabs | dgConfirmDelete |
                                                     dgCancelOnExit;

// Data-bound grid: shows the records of its data source's table in the current ordering and keeps the
// selected row and the table's current record the same. Edits go through the table (see
// MemTableModel); moving to another row posts a changed record and abandons an untouched new one.
// Keys: Ctrl+Delete deletes, Insert inserts, Down past the last row appends, Escape cancels. Tab walks the
// cells with dgTabs and leaves the grid without it; Ctrl+Tab and Ctrl+Shift+Tab always leave it.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);

    TDataSource* DataSource() const { return source_; }
    void setDataSource(TDataSource* source);
    MemTableModel* tableModel() const { return model_; }

    void setColumns(std::vector<TColumn> columns);

    TDBGridOptions Options() const { return options_; }
    void setOptions(TDBGridOptions options);
    // A read-only grid neither edits, adds nor deletes; the user only moves the current record.
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);
    // Row adding from the keyboard: Down past the last row (append) and the Insert key.
    void setAllowAppend(bool allow) { allowAppend_ = allow; }
    void setAllowInsert(bool allow) { allowInsert_ = allow; }

    // Writes the text of an open cell editor into the table; false when the field refused it.
    bool commitEditor();

signals:
    // A left click on a data cell, after its record became current; never sent for keyboard moves.
    void CellClick(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class GridEditorDelegate;

    TMemTable* table() const;
    bool canEdit() const;
    bool handleRecordKey(QKeyEvent* event);
    void leaveByKeyboard(bool forward);
    void deleteCurrentRecord();
    void beginRecordEdit();
    void appendRecord();
    void insertRecord();
    void followTable();
    void selectCurrentCell();
    void openEditorIfAlwaysShown();
    bool hasFocusInside() const;
    void focusMoved(QWidget* old, QWidget* now);
    void applyColumnLayout();
    void applyOptions();

    QPointer<TDataSource> source_;
    MemTableModel* model_ = nullptr;
    std::vector<TColumn> columns_;
    TDBGridOptions options_ = defaultGridOptions;
    bool readOnly_ = false;
    bool allowAppend_ = true;
    bool allowInsert_ = true;
    bool following_ = false;             // repositioning after the table moved: no writes, no moves
    bool moving_ = false;                // the user is moving: the table catches up afterwards
    bool refused_ = false;               // the last write was refused
    bool refusedPending_ = false;        // ... and the record has not been corrected or abandoned since
    QPersistentModelIndex refusedIndex_; // the cell of the refused text, and the text
    QString refusedText_;
    bool refusedJustNow_ = false;        // the refusal came in the event being handled
    QPersistentModelIndex writtenIndex_; // the cell editor's last write, and its text
    QString writtenText_;
    bool closingEditor_ = false;
    bool removingRows_ = false;    // the model is taking rows away: the view's moves are not the user's
    QPointer<QWidget> openEditor_; // the cell editor last opened; see openEditor()
    QWidget* openEditor() const;
};
