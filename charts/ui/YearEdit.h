#pragma once

#include <QLineEdit>

// A year box: the user can type at most 4 characters, while the program may set a longer text
// (10004 when the range starts at 9995), which a plain maximum length would cut.
class YearEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit YearEdit(QWidget* parent = nullptr);
    static constexpr int maxTypedLength = 4;
};
