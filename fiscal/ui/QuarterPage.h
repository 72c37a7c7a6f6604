#pragma once

#include <QWidget>

#include <string>

class QComboBox;
class QLabel;
class QSpinBox;

// The quarter's figures as `zalvo-cli trimestre` prints them: modelo 130 section II boxes [08]..[11], or
// the modules' payment, or the reason there are none. Read again each time the page is shown or the
// year or quarter changes, so details just given on the other pages count.
class QuarterPage : public QWidget {
public:
    QuarterPage(std::string folder, QWidget* parent = nullptr);

    void showFigures();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string folder_;
    QSpinBox* year_;
    QComboBox* quarter_;
    QLabel* figures_;
};
