#pragma once

#include <QWidget>

#include <filesystem>
#include <memory>

// The window of zalvo-copias: the kept copies of Movimientos.DATA and Productos.DATA of one folder,
// newest first, and a button that puts the chosen one back after asking. The caller holds the folder.
class CopiesWindow : public QWidget {
    Q_OBJECT
public:
    explicit CopiesWindow(const QString& folder, QWidget* parent = nullptr);
    // The folder as the system names it: any name works, also one that is not UTF-8.
    explicit CopiesWindow(const std::filesystem::path& folder, QWidget* parent = nullptr);
    ~CopiesWindow() override;

    // Reads the copies folder again.
    void refresh();

private:
    void restoreChosen();

    struct Parts;
    std::unique_ptr<Parts> parts_;
};
