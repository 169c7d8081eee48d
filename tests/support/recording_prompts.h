#pragma once

#include "widgets/prompts.h"

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

// Answers the program's questions from a script and records every message.
class RecordingPrompts : public UserPrompts {
public:
    std::deque<QMessageBox::StandardButton> answers;
    QStringList asked;
    QStringList errors;
    QStringList informations;
    // File dialogs: each answer is taken in turn; none left, or an empty
    // path, is Cancel. Every request is kept for the test to inspect.
    std::deque<FileChoice> openChoices;
    std::deque<FileChoice> saveChoices;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;

    QMessageBox::StandardButton askYesNoCancel(const QString&, const QString& text) override {
        asked << text;
        if (answers.empty())
            return QMessageBox::Cancel;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void showError(const QString&, const QString& text) override { errors << text; }
    void showInformation(const QString&, const QString& text) override { informations << text; }

    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) override {
        openRequests.push_back(request);
        return next(openChoices);
    }
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) override {
        saveRequests.push_back(request);
        return next(saveChoices);
    }

private:
    static std::optional<FileChoice> next(std::deque<FileChoice>& choices) {
        if (choices.empty())
            return std::nullopt;
        FileChoice c = choices.front();
        choices.pop_front();
        if (c.path.isEmpty())
            return std::nullopt;
        return c;
    }
};
