#pragma once
// Starts the program's forms as the main block does, under the offscreen platform, with the
// default error handler replaced by a recorder.

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ControlPanel.h"
#include "Draw3D.h"
#include "application.h"
#include "form_window.h"

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app_ = std::make_unique<tk::Application>();
        app_->SetErrorHandler([this](const std::string &message) { messages.push_back(message); });
        app_->CreateForm(Control_Panel);
        Pump();
    }

    void TearDown() override {
        app_.reset();
        Control_Panel = nullptr;
        Draw3D = nullptr;
    }

    static void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

    static tk::FormWindow &ViewWindow() { return tk::App().WindowOf(*Draw3D); }

    static tk::FormWindow &PanelWindow() { return tk::App().WindowOf(*Control_Panel); }

    std::vector<std::string> messages;

  private:
    std::unique_ptr<tk::Application> app_;
};
