#pragma once
// A top-level window of the program: a scroll area around its client widget, with scroll bars
// where the window is smaller than the client.
//
//   tk::Window panel("Control_Panel");      // controls go on panel.Client() at pixel positions
//   panel.move(21, 1);                      // the outer corner, frame included
//   panel.SetOuterSize({402, 165});         // or resize() for the client size
//   panel.show();
//
// A window laid out by its outer size gets its client size when it is first shown: that size
// less the frame the window manager will draw (FrameProbe), so that it appears where and as
// large as the layout says, and does not jump. The application's main window (SetMainWindow)
// ends the program when it is closed and takes the other windows along when it is minimised;
// closing any other window only hides it.

#include <QScrollArea>
#include <optional>

namespace tk {

class Window : public QScrollArea {
    Q_OBJECT

  public:
    explicit Window(const char *name);

    // Parent for the window's controls; positions are in client coordinates.
    QWidget *Client() const { return widget(); }

    // The size of the window with its frame, which gives the client size when it is first shown.
    void SetOuterSize(QSize size) { outerSize_ = size; }

    // The window never gets smaller than it is placed: what the layout puts in it stays in
    // sight. (Not a fixed size: for a window that cannot be resized openbox and fluxbox draw a
    // thinner frame, which would change the outer size the layout gives.)
    void KeepMinimumSize() { keepsSize_ = true; }

    void setVisible(bool visible) override;

  protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    // Gives the client area its size, also as its least if the window keeps it.
    void SizeClient(QSize size);

    std::optional<QSize> outerSize_;
    bool placed_ = false;
    bool keepsSize_ = false;
    bool outerSizePending_ = false; // laid out by its outer size, the frame not known in time
};

} // namespace tk
