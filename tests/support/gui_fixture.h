#pragma once
// Starts the program's windows as the main block does, under the offscreen platform, with the
// default error handler replaced by a recorder.

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ControlPanel.h"
#include "Draw3D.h"
#include "application.h"
#include "image_window.h"
#include "program_windows.h"

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app_ = std::make_unique<tk::Application>();
        app_->SetErrorHandler([this](const std::string &message) { messages.push_back(message); });
        panel_ = std::make_unique<TControl_Panel>();
        Pump();
    }

    void TearDown() override {
        panel_.reset();
        app_.reset();
    }

    static void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

    static tk::ImageWindow &ViewWindow() { return ThePanel()->ViewWindow(); }

    static TControl_Panel &PanelWindow() { return *ThePanel(); }

    // Whether Start has refused the text of `edit`, and that alone: one message naming the text,
    // and the field has the focus with its text selected, to be typed over.
    ::testing::AssertionResult Refused(const QLineEdit *edit) const {
        const std::string text = edit->text().toStdString();
        const std::vector<std::string> expected{"\"" + text + "\" is not a valid number"};
        if (messages != expected) {
            return ::testing::AssertionFailure()
                   << messages.size() << " messages, not only " << expected.front();
        }
        if (QApplication::focusWidget() != edit) {
            return ::testing::AssertionFailure() << "the field does not have the focus";
        }
        if (edit->selectedText() != edit->text()) {
            return ::testing::AssertionFailure()
                   << "selected \"" << edit->selectedText().toStdString() << "\" of \"" << text
                   << "\"";
        }
        return ::testing::AssertionSuccess();
    }

    std::vector<std::string> messages;

  private:
    std::unique_ptr<tk::Application> app_;
    std::unique_ptr<TControl_Panel> panel_;
};
