#pragma once
// The application object: owns every form, knows the main window, runs the message loop and
// shows errors that escape an event handler.
//
//   tk::Application app;                  // initialise
//   app.CreateForm(Control_Panel);        // first form whose creation completes = main window
//   return app.Run();                     // until the main window is closed; then forms go
//
// Closing the main window ends the loop (once no handler is running any more); closing another
// form only hides it. Minimising the main window minimises every form, restoring brings them
// back. Halt() ends the program at once, also from inside a nested ProcessMessages().

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "form.h"
#include "frame_extents.h"

class QApplication;
class QWidget;

namespace tk {

class FormWindow;

class Application {
  public:
    using ErrorHandler = std::function<void(const std::string &message)>;

    Application();
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    static Application &Instance();

    // Creates a form of class T, stores it in `reference` and runs its creation event
    // (Form::OnCreate); an error there is shown and creation goes on. The first form whose
    // creation completes becomes the main window. The windows of the forms created meanwhile
    // follow their forms' visibility once the outermost creation has ended, inner ones first,
    // so that a window first appears with the caption, size and place the events give it.
    template <class T> void CreateForm(T *&reference) {
        auto form = std::make_unique<T>();
        reference = form.get();
        forms_.push_back(std::move(form));
        if (reference->OnCreate) {
            ++creating_;
            Guard(reference->OnCreate);
            --creating_;
        }
        FinishCreation(*reference);
    }

    // The Qt window that shows `form`, created on first use.
    FormWindow &WindowOf(Form &form);

    Form *MainForm() const { return mainForm_; }

    // Runs the message loop until the main window is closed, then destroys every form (the
    // most recently created first). Returns the exit code, 0.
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

    // For the form windows.
    void MainWindowMinimised(bool minimised);

    FrameProbe &Frames() { return *frameProbe_; }

  private:
    void FinishCreation(Form &form);
    void DestroyForms();

    // Qt keeps references to its argument count and vector: they live as long as Qt does. The
    // program takes no command-line arguments; Qt sees the program name only.
    char qtName_[10] = "surface3d";
    char *qtArgv_[2] = {qtName_, nullptr};
    int qtArgc_ = 1;
    std::unique_ptr<QApplication> qtApp_;
    std::unique_ptr<FrameProbe> frameProbe_;   // asked at once, read when a window is placed
    std::vector<std::unique_ptr<Form>> forms_; // in creation order
    std::map<Form *, std::unique_ptr<FormWindow>> windows_;
    std::vector<FormWindow *> hiddenByMinimise_;
    std::vector<Form *> created_; // forms waiting for the outermost creation to end
    int creating_ = 0;            // creation events running, nested
    Form *mainForm_ = nullptr;
    bool terminated_ = false;
    ErrorHandler errorHandler_;
};

inline Application &App() { return Application::Instance(); }

} // namespace tk
