#pragma once

#include <QValidator>

class QLineEdit;

// For the edits whose text is stored in a text field: the data files hold Windows-1252, so a character
// it cannot hold is left out as it is typed or pasted, never stored as "?" behind the user's back.
// What the edit shows is what will be saved.
class Windows1252Validator : public QValidator {
    Q_OBJECT
public:
    explicit Windows1252Validator(QObject* parent = nullptr) : QValidator(parent) {}
    State validate(QString& input, int& position) const override;

    // Gives the edit such a validator.
    static void install(QLineEdit& edit);
};
