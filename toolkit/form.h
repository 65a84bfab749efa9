#pragma once
// Forms and the controls the view engine draws on, as plain objects that need no window system.
//
// A Form holds what its window shows: caption, outer corner, size (outer, frame included, until
// a client size is set), visibility and background colour. A Control is a rectangle the engine
// sizes: a Panel, or an Image that owns the bitmap it shows. Without a window (tests, the
// command-line renderer) they are plain objects and drawing works the same:
//
//   TDraw3D view;                 // no application, no display
//   view.SetClientWidth(750);     // view.ClientWidth() == 750
//   view.Image->Repaint();        // nothing to paint
//
// A window that shows a form (qt/form_window.h) reads it when it is first shown and attaches
// itself as the form's peer, which hears of later captions and visibility; the widget that shows
// a control is the control's peer and paints it on Repaint().

#include <functional>
#include <string>

#include "bitmap.h"

namespace tk {

class FormPeer {
  public:
    virtual void FormChanged() = 0; // caption or visibility

  protected:
    ~FormPeer() = default;
};

class ControlPeer {
  public:
    virtual void RepaintControl() = 0; // now, synchronously

  protected:
    ~ControlPeer() = default;
};

class Control {
  public:
    Control() = default;
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    int Left() const { return left_; }

    int Top() const { return top_; }

    int Width() const { return width_; }

    int Height() const { return height_; }

    bool Visible() const { return visible_; }

    void SetBounds(int left, int top, int width, int height);

    void SetWidth(int width) { width_ = width; }

    void SetHeight(int height) { height_ = height; }

    void SetVisible(bool visible) { visible_ = visible; }

    // Paints the control now (no-op without a window).
    void Repaint() {
        if (peer_ != nullptr) {
            peer_->RepaintControl();
        }
    }

    ControlPeer *Peer() const { return peer_; }

    void AttachPeer(ControlPeer *peer) { peer_ = peer; }

  private:
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    ControlPeer *peer_ = nullptr;
};

// A panel with a raised bevel one pixel wide.
class Panel : public Control {
  public:
    static constexpr int kBevelWidth = 1;
};

// The picture of an image control; owns its bitmap, empty until it is given a size.
class Picture {
  public:
    Bitmap &GetBitmap() { return bitmap_; }

    // Discards the current bitmap's pixels: it is empty again, of no size.
    void ResetBitmap() { bitmap_ = Bitmap(); }

  private:
    Bitmap bitmap_;
};

// An image control: shows the bitmap of its picture at its top-left corner.
class Image : public Control {
  public:
    Picture &GetPicture() { return picture_; }

    const Picture &GetPicture() const { return picture_; }

  private:
    Picture picture_;
};

class Form {
  public:
    explicit Form(std::string name) : name_(std::move(name)) {}

    virtual ~Form() = default;
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    void SetCaption(std::string caption);

    void SetLeft(int left) { left_ = left; }

    void SetTop(int top) { top_ = top; }

    void SetSize(int width, int height) { size_ = {width, height}; }

    void SetClientWidth(int width) { client_.width = width; }

    void SetClientHeight(int height) { client_.height = height; }

    // The client area: as set, then as the window has it on screen.
    int ClientWidth() const { return client_.width; }

    int ClientHeight() const { return client_.height; }

    void SetVisible(bool visible);

    void Show() { SetVisible(true); }

    void Hide() { SetVisible(false); }

    // Background colour as 0xRRGGBB; kDefaultColor, the system's window colour, by default.
    static constexpr int kDefaultColor = -1;

    void SetColor(int rgb) { color_ = rgb; }

    // Creation event: runs once the form exists, before it is first shown.
    std::function<void()> OnCreate;

  private:
    friend class FormWindow; // reads the layout, attaches itself, reports the screen's changes

    struct Size {
        int width = 0;
        int height = 0;
    };

    std::string name_;
    std::string caption_;
    int left_ = 0; // outer corner, frame included
    int top_ = 0;
    Size size_;   // outer size, frame included
    Size client_; // client area; none set: the outer size less the frame
    bool visible_ = false;
    int color_ = kDefaultColor;
    FormPeer *peer_ = nullptr;
};

} // namespace tk
