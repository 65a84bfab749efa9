#pragma once
// The Qt window of a form: a top-level scroll area whose client widget holds the form's controls
// at their pixel positions. Scroll bars appear when the window is smaller than its contents.

#include <QScrollArea>
#include <map>

#include "form.h"

namespace tk {

class FormWindow : public QScrollArea, public FormPeer {
    Q_OBJECT
  public:
    explicit FormWindow(Form &form);
    ~FormWindow() override;

    Form &GetForm() const { return form_; }

    // Parent for the form's own Qt controls; positions are in client coordinates.
    QWidget *Client() const { return client_; }

    // The widget that shows a control of the form (nullptr for none).
    QWidget *WidgetOf(const Control &control) const;

    // The control a widget of this window shows (nullptr for none).
    const Control *ControlOf(const QWidget &widget) const;

    // From the end of the form's creation on, the window is shown and hidden as the form says;
    // before, the application shows it when the creation ends.
    void CreationEnded();

    void FormChanged(FormProperty property) override;
    void ControlChanged(Control &control) override;
    void RepaintControl(Control &control) override;

  protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void ApplyPosition();
    void ApplyOuterSize();
    void ApplyColor();
    void LayoutControls();
    void UpdateScrollRange();
    QRect AlignedRect(const Control &control) const;

    Form &form_;
    QWidget *client_;
    std::map<const Control *, QWidget *> widgets_;
    bool outerSizeWanted_ = false;
    bool creationEnded_ = false;
    QMargins lastFrame_;
};

} // namespace tk
