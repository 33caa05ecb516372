#pragma once

class QString;
class QWidget;

// What the graph windows ask of the main frame, which lives in a layer above
// them: it hosts the database and the CSV graph window in MDI child frames
// and shows notes in its status bar.
class IGraphFrame
{
public:
    virtual ~IGraphFrame() = default;

    // Shows the database graph window, creating it with its frame when there
    // is none, and brings it to the top. The window (an IGraphDisplay), or
    // nullptr when it cannot be made.
    virtual QWidget* ShowGraphWindow() = 0;
    // The same for the CSV graph window (an ICsvGraphDisplay).
    virtual QWidget* ShowCsvGraphWindow() = 0;

    // The windows while they exist, else nullptr; hidden with their frame
    // when the user closes them.
    virtual QWidget* GraphWindow() const = 0;
    virtual QWidget* CsvGraphWindow() const = 0;

    // Destroys the graph windows, which may be hidden: they borrow the graph
    // menu window's settings store and report object, which go with it.
    virtual void CloseGraphWindows() = 0;

    // A note in the status bar that goes away by itself.
    virtual void ShowStatusNote(const QString& text) = 0;
};
