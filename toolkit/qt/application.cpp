#include "application.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <stdexcept>
#include <thread>
#include <utility>

#include "window.h"

namespace tk {

namespace {
Application *instance = nullptr;
} // namespace

Application::Application() {
    if (instance != nullptr) {
        throw std::logic_error("only one application object may exist");
    }
    instance = this;
    if (QApplication::instance() == nullptr) {
        // On a high-density screen every layout pixel becomes a whole number of screen pixels
        // (1.5 becomes 2, 1.25 becomes 1): the picture's pixels stay square blocks of one size,
        // so its lines stay crisp and even, and the windows keep the layout's proportions, such
        // as the view overlapping exactly the panel's last row. A factor the user sets in
        // QT_SCALE_FACTOR still applies as set.
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::Round);
        // The font configuration (some fifty files, about 3 ms) is read on a thread of its own
        // while Qt connects to the display and loads its plugins, instead of when the panel's
        // first field lays out its text: the windows are shown about 2 ms sooner. The thread
        // has ended when this block does.
        const std::jthread fonts([] { FcInit(); });
        qtApp_ = std::make_unique<QApplication>(qtArgc_, qtArgv_);
    }
    frameProbe_ = std::make_unique<FrameProbe>();
    QApplication::setApplicationName(QStringLiteral("surface3d"));
    // The program decides itself when to end: only the main window's closing ends it.
    QApplication::setQuitOnLastWindowClosed(false);
}

Application::~Application() { instance = nullptr; }

Application &Application::Instance() {
    if (instance == nullptr) {
        throw std::logic_error("no application object");
    }
    return *instance;
}

int Application::Run() {
    if (!terminated_) {
        QApplication::exec();
    }
    return 0;
}

void Application::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void Application::Halt() {
    std::fflush(nullptr);
    std::_Exit(0);
}

void Application::Terminate() {
    terminated_ = true;
    QCoreApplication::exit(0);
}

bool Application::Guard(const std::function<void()> &handler) {
    try {
        handler();
    } catch (const std::exception &error) {
        ShowError(error.what());
        return false;
    }
    return true;
}

void Application::ShowError(const std::string &message, QWidget *focusAfter) {
    if (errorHandler_) {
        errorHandler_(message);
        return;
    }
    const QPointer<QWidget> focus =
        focusAfter != nullptr ? focusAfter : QApplication::focusWidget();
    // The box belongs to the window the user goes on in (the window manager gives that window
    // the focus back when the box closes), or else to the main window.
    QWidget *parent = nullptr;
    if (!focus.isNull() && focus->isVisible()) {
        parent = focus->window();
    } else {
        parent = mainWindow_;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                    QString::fromStdString(message), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorMessage"));
    box.setTextFormat(Qt::PlainText); // a field's text is shown as typed, "<b>2</b>" too
    box.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont)); // the system's own look
    box.exec();
    // The user goes on where the focus was, in a window that is active again.
    if (!focus.isNull() && focus->isVisible()) {
        focus->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
    }
}

void Application::MainWindowMinimised(bool minimised) {
    if (!minimised) {
        for (const QPointer<QWidget> &window : std::exchange(hiddenByMinimise_, {})) {
            if (!window.isNull()) {
                window->show();
            }
        }
        return;
    }
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != mainWindow_ && window->isVisible() && dynamic_cast<Window *>(window)) {
            window->hide();
            hiddenByMinimise_.emplace_back(window);
        }
    }
}

} // namespace tk
