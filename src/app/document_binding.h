#pragma once

#include <memory>

class DocumentWindow;
class MainWindow;
class Measurement;

// The main window as the document commands see it: its measurement, file
// name, caption and status panel, its controls as the measurement file and
// the text export write them, and the way a loaded file goes back into them
// (`measurement` is the window's).
std::unique_ptr<DocumentWindow> makeDocumentWindow(MainWindow& window, Measurement& measurement);
