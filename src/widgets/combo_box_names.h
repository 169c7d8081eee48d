#pragma once

// On Linux a screen reader hears a drop-down list by its current item
// ("nF"), not by the label beside it: Qt's own accessible interface of a
// QComboBox gives the current text as its name and leaves the name the
// program set unused. Once installed (after the QApplication exists, so that
// it is asked before Qt's own), this gives every QComboBox with an
// accessible name that name, and its current item as its value, so that it
// is heard as "Capacitance unit: nF". A list without a name keeps Qt's
// behaviour. Installing it again does nothing.
void installComboBoxNames();
