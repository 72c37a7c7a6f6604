#pragma once

#include <QWidget>

#include <filesystem>
#include <memory>

class CopyKeeper;

// The window of zalvo-copias: the kept copies of Movimientos.DATA and Productos.DATA of one folder,
// newest first, and a button that puts the chosen one back after asking. The caller holds the folder. The
// list is read again after every restore and whenever the window becomes active, so it never shows a
// copy or a difference of a file that has changed since. A restore keeps the version it replaces through
// `keeper`, which the caller keeps alive as long as the window.
class CopiesWindow : public QWidget {
    Q_OBJECT
public:
    CopiesWindow(const QString& folder, CopyKeeper& keeper, QWidget* parent = nullptr);
    // The folder as the system names it: any name works, also one that is not UTF-8.
    CopiesWindow(const std::filesystem::path& folder, CopyKeeper& keeper, QWidget* parent = nullptr);
    ~CopiesWindow() override;
    Q_DISABLE_COPY_MOVE(CopiesWindow)

    // Reads the copies folder again, keeping the chosen copy chosen while it is still there.
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    void restoreChosen();
    void widenToTheList();

    struct Parts;
    std::unique_ptr<Parts> parts_;
};
