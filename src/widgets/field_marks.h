#pragma once

class QLineEdit;
class QString;

// How an edit field shows whether its text is the value in use.
enum class FieldLook {
    Plain,
    // Red: the text is not the value in use; the hint says which value is.
    NotInForce,
    // Greyed and read-only elsewhere: the value cannot change now.
    Fixed,
};

// Gives `edit` its look and its hint. A screen reader hears what the colour
// shows: a marked or fixed field carries its hint as its description too.
void showFieldLook(QLineEdit* edit, FieldLook look, const QString& hint);
