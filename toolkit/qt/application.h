#pragma once
// The application object: starts Qt, knows the main window, runs the message loop and shows
// errors that escape an event handler.
//
//   tk::Application app;                  // initialise
//   TControl_Panel panel;                 // builds and shows the windows
//   return app.Run();                     // until the main window is closed
//
// Closing the main window ends the loop (once no handler is running any more); closing another
// window only hides it. Minimising the main window minimises every window, restoring brings them
// back. Halt() ends the program at once, also from inside a nested ProcessMessages().

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame_extents.h"

class QApplication;
class QWidget;

namespace tk {

class Application {
  public:
    using ErrorHandler = std::function<void(const std::string &message)>;

    Application();
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    static Application &Instance();

    void SetMainWindow(QWidget &window) { mainWindow_ = &window; }

    QWidget *MainWindow() const { return mainWindow_; }

    // Runs the message loop until the main window is closed. Returns the exit code, 0.
    int Run();

    // Handles every pending message, then returns.
    void ProcessMessages();

    // Ends the process with exit code 0 now, once standard output and error are written out.
    // Nothing is destroyed: the handler that calls it (a button's click) is still on the stack.
    // The windows go with the process's connection to the display.
    [[noreturn]] static void Halt();

    // Asks the message loop to end (what closing the main window does).
    void Terminate();

    bool Terminated() const { return terminated_; }

    // Runs an event handler; an exception that escapes it goes to the error handler. Returns
    // false when it did.
    bool Guard(const std::function<void()> &handler);

    // Shows an error's text: by default in a modal message box; tests may record it instead.
    // Once the box is closed, the keyboard focus is on `focusAfter`, by default the control that
    // had it before (a handler puts it where the user must act next, such as the field to
    // mend), and that control's window is the active one again.
    void ShowError(const std::string &message, QWidget *focusAfter = nullptr);

    void SetErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }

    // The main window was minimised or restored: the others follow it.
    void MainWindowMinimised(bool minimised);

    FrameProbe &Frames() { return *frameProbe_; }

  private:
    // Qt keeps references to its argument count and vector: they live as long as Qt does. The
    // program takes no command-line arguments; Qt sees the program name only.
    char qtName_[10] = "surface3d";
    char *qtArgv_[2] = {qtName_, nullptr};
    int qtArgc_ = 1;
    std::unique_ptr<QApplication> qtApp_;
    std::unique_ptr<FrameProbe> frameProbe_; // asked at once, read when a window is placed
    QPointer<QWidget> mainWindow_;
    std::vector<QPointer<QWidget>> hiddenByMinimise_;
    bool terminated_ = false;
    ErrorHandler errorHandler_;
};

inline Application &App() { return Application::Instance(); }

} // namespace tk
