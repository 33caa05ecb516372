#pragma once

#include "model/ViewKinds.h"

#include <functional>

class IMainFrame;
class QWidget;

// What the later parts of the program plug into the main frame: the views
// it opens and the commands of its menus and tool bar. Register before the
// frame is created (or reload its menu afterwards): a command without a
// handler, and the command of a view kind without a factory, stay disabled.

// Makes the view of a kind for the frame (its parent is set by the frame,
// which hosts it in a CChildFrame); nullptr when it cannot be made.
using ViewFactory = std::function<QWidget*(IMainFrame& frame)>;
void RegisterViewFactory(ViewKind kind, ViewFactory factory);
const ViewFactory* FindViewFactory(ViewKind kind);

// The handler of a menu or tool bar command that the frame does not handle
// itself (the settings dialogs, the database, the connection status, the
// graphs, the project files).
using FrameCommand = std::function<void(IMainFrame& frame)>;
void RegisterFrameCommand(int commandId, FrameCommand command);
const FrameCommand* FindFrameCommand(int commandId);

// Forgets every factory and handler (tests).
void ClearFrameExtensions();
