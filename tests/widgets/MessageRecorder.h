#pragma once

#include "widgets/MessageBox.h"

#include <vector>

// Answers every message box of the program while it lives, keeping what would have been shown.
class MessageRecorder {
public:
    MessageRecorder()
        : previous_(
              replaceMessagePresenter([this](const Message& message) { messages.push_back(message); })) {}
    ~MessageRecorder() { replaceMessagePresenter(previous_); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<Message> messages;

private:
    MessagePresenter previous_;
};
