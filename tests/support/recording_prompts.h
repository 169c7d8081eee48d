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

// Forwards to prompts that outlive the window that owns this, so that what
// is said while the windows are destroyed is seen too, and several windows
// can share one record.
class ForwardingPrompts : public UserPrompts {
public:
    explicit ForwardingPrompts(RecordingPrompts& to) : to_(to) {}
    QMessageBox::StandardButton askYesNoCancel(const QString& c, const QString& t) override {
        return to_.askYesNoCancel(c, t);
    }
    void showError(const QString& c, const QString& t) override { to_.showError(c, t); }
    void showInformation(const QString& c, const QString& t) override { to_.showInformation(c, t); }
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& r) override {
        return to_.chooseOpenFile(r);
    }
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& r) override {
        return to_.chooseSaveFile(r);
    }

private:
    RecordingPrompts& to_;
};
