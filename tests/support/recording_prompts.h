#pragma once

#include "widgets/prompts.h"

#include <QStringList>
#include <deque>

// Answers the program's questions from a script and records every message.
class RecordingPrompts : public UserPrompts {
public:
    std::deque<QMessageBox::StandardButton> answers;
    QStringList asked;
    QStringList errors;
    QStringList informations;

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
};
