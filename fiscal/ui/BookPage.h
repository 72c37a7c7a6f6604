#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QSpinBox;

// Writes the year's record book from 1 January to the end of the chosen quarter, as `zalvo-cli libros`
// does, to a file the farmer picks: the book is checked before anything is asked, a book the checks
// refuse is shown with the movements to mend and writes nothing, an existing file is replaced only when
// the farmer says so, and a data file never.
class BookPage : public QWidget {
public:
    // Asks where to save, given the suggested path; empty: cancelled. Without one, Qt's save dialog asks.
    using PathQuestion = std::function<QString(const QString& suggested)>;

    BookPage(std::string folder, QWidget* parent = nullptr, PathQuestion askPath = {});

    void writeBook();

private:
    QString askedPath(const QString& suggested);

    std::string folder_;
    PathQuestion askPath_;
    QSpinBox* year_;
    QComboBox* lastQuarter_;
    QLabel* written_;
};
