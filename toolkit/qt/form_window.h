#pragma once
// The Qt window of a form: a top-level scroll area around the widget that holds the form's
// controls, with scroll bars where the window is smaller than that widget. Both forms are built
// the same way, from Qt widgets on the window: the control panel puts its Qt controls on
// Client() at their pixel positions; the view shows its engine's panel and images through
// ShowControls, a bevelled frame of fixed size with the picture in it.
//
// The window is placed in one place, when it is first shown: its outer corner goes to the form's
// corner, and its client area takes the form's client size or, for a form laid out by its outer
// size, that size less the frame the window manager will draw (FrameProbe). It appears where and
// as large as the layout says, and does not jump. From the end of the form's creation on, the
// window's caption and visibility follow the form.

#include <QFrame>
#include <QScrollArea>
#include <initializer_list>

#include "form.h"

namespace tk {

class FormWindow : public QScrollArea, public FormPeer {
  public:
    explicit FormWindow(Form &form);
    ~FormWindow() override;

    Form &GetForm() const { return form_; }

    // Parent for the form's own Qt controls; positions are in client coordinates.
    QWidget *Client() const { return widget(); }

    // Makes `panel` the client area, at its top-left corner and of the panel's size, with
    // `images` in it at their places, as the controls are now.
    void ShowControls(tk::Panel &panel, std::initializer_list<Image *> images);

    // The widget of this window that shows `control` (nullptr for none).
    QWidget *WidgetOf(const Control &control) const;

    // The form's creation has ended: the window is shown and hidden as the form says.
    void FollowForm();

    // The window never gets smaller than it is placed: what the layout puts in it stays in
    // sight. (Not a fixed size: for a window that cannot be resized openbox and fluxbox draw a
    // thinner frame, which would change the outer size the layout gives.)
    void KeepMinimumSize() { keepsSize_ = true; }

    void FormChanged() override;
    void setVisible(bool visible) override;

  protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    void Place();
    // Gives the client area its size, also as its least if the window keeps it.
    void SizeClient(QSize size);

    QSize OuterSize() const { return {form_.size_.width, form_.size_.height}; }

    Form &form_;
    bool followsForm_ = false;
    bool placed_ = false;
    bool keepsSize_ = false;
    bool outerSizePending_ = false; // laid out by its outer size, the frame not known in time
};

// Shows a Panel: a frame with a raised bevel one pixel wide, of the panel's size.
class PanelWidget : public QFrame, public ControlPeer {
  public:
    PanelWidget(tk::Panel &panel, QWidget *parent);
    ~PanelWidget() override;

    void RepaintControl() override { repaint(); }

  private:
    tk::Panel &panel_;
};

// Shows an Image: paints the bitmap of its picture at the top-left corner; a repaint paints the
// rows written since the last one.
class ImageWidget : public QWidget, public ControlPeer {
  public:
    ImageWidget(Image &image, QWidget *parent);
    ~ImageWidget() override;
    void RepaintControl() override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    Image &image_;
};

} // namespace tk
