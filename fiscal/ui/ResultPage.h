#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QSpinBox;
class QTableWidget;

// The result of ten years up to the chosen one, as `zalvo-cli resultado` gives it: a line a year with
// income, expenses and their difference, and beside it the differences drawn as the charts draw totals.
class ResultPage : public QWidget {
public:
    ResultPage(std::string folder, QWidget* parent = nullptr);

    void showResult();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string folder_;
    QSpinBox* lastYear_;
    QTableWidget* table_;
    QLabel* chart_;
};
