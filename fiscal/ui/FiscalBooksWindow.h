#pragma once

#include <QWidget>

#include <filesystem>
#include <memory>

class CopyKeeper;

// "Libros fiscales": the holder of the books, a quarter's sales, other income and expenses with their
// fiscal details, and the place of the quarter's figures and the books. Works on the data folder given;
// the program holds its lock and the copy keeper its saves go through, for the window's whole life.
class FiscalBooksWindow : public QWidget {
public:
    FiscalBooksWindow(const std::filesystem::path& folder, CopyKeeper& keeper, QWidget* parent = nullptr);
    ~FiscalBooksWindow() override;
    Q_DISABLE_COPY_MOVE(FiscalBooksWindow)

    // Reads the files again (the movements may have changed in Zalvo meanwhile).
    void refresh();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
