#pragma once
// Forms and the controls that the view engine works on, independent of any windowing system.
//
// A Form keeps its caption, position, client size and visibility, and owns its controls. When a
// window system shows the form, it attaches a FormPeer that mirrors every change on screen and
// reports the user's resizing back; without a peer (tests, the command-line renderer) the form
// and its controls are plain objects and drawing works the same.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bitmap.h"

namespace tk {

class Form;
class Control;

enum class Align { None, Client };

enum class FormProperty { Caption, Position, OuterSize, ClientSize, Visible, Color };

// Implemented by the window system's side of a form.
class FormPeer {
  public:
    virtual ~FormPeer() = default;
    // One of the form's properties changed.
    virtual void FormChanged(FormProperty property) = 0;
    // A control's geometry, alignment or visibility changed.
    virtual void ControlChanged(Control &control) = 0;
    // A control asks to be painted now, synchronously.
    virtual void RepaintControl(Control &control) = 0;
};

class Control {
  public:
    Control(Form &owner, std::string name, Control *parent);
    virtual ~Control() = default;
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    const std::string &Name() const { return name_; }

    Control *Parent() const { return parent_; }

    Form &Owner() const { return owner_; }

    int Left() const { return left_; }

    int Top() const { return top_; }

    int Width() const { return width_; }

    int Height() const { return height_; }

    bool Visible() const { return visible_; }

    Align GetAlign() const { return align_; }

    void SetBounds(int left, int top, int width, int height);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetVisible(bool visible);
    void SetAlign(Align align);

    // Paints the control now (no-op without a window).
    void Repaint();

  protected:
    void Changed();

  private:
    Form &owner_;
    std::string name_;
    Control *parent_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    Align align_ = Align::None;
};

// A panel with a raised bevel one pixel wide.
class Panel : public Control {
  public:
    using Control::Control;
    static constexpr int kBevelWidth = 1;
};

// The picture of an image control; owns its bitmap.
class Picture {
  public:
    // The bitmap, made empty first if the picture holds none.
    Bitmap &GetBitmap() {
        if (!bitmap_) {
            ResetBitmap();
        }
        return *bitmap_;
    }

    bool HasBitmap() const { return bitmap_ != nullptr; }

    // Discards the current bitmap and holds a new, empty one.
    void ResetBitmap() { bitmap_ = std::make_unique<Bitmap>(); }

  private:
    std::unique_ptr<Bitmap> bitmap_;
};

// An image control: shows the bitmap of its picture at its top-left corner.
class Image : public Control {
  public:
    using Control::Control;

    Picture &GetPicture() { return picture_; }

    const Picture &GetPicture() const { return picture_; }

  private:
    Picture picture_;
};

class Form {
  public:
    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    const std::string &Name() const { return name_; }

    const std::string &Caption() const { return caption_; }

    void SetCaption(std::string caption);

    int Left() const { return left_; }

    int Top() const { return top_; }

    void SetLeft(int left);
    void SetTop(int top);

    // Outer size, frame included, as laid out; the window system may report a different frame.
    int Width() const { return width_; }

    int Height() const { return height_; }

    void SetSize(int width, int height);

    int ClientWidth() const { return clientWidth_; }

    int ClientHeight() const { return clientHeight_; }

    void SetClientWidth(int width);
    void SetClientHeight(int height);

    bool Visible() const { return visible_; }

    void SetVisible(bool visible);

    // Background colour as 0xRRGGBB, or kDefaultColor for the system's window colour.
    int Color() const { return color_; }

    void SetColor(int rgb);
    static constexpr int kDefaultColor = -1;

    void Show() { SetVisible(true); }

    void Hide() { SetVisible(false); }

    const std::vector<std::unique_ptr<Control>> &Controls() const { return controls_; }

    // Creation event: runs once the form and its controls exist, before it is first shown.
    std::function<void()> OnCreate;

    // Creates a control owned by this form.
    template <class C> C *AddControl(std::string name, Control *parent) {
        auto control = std::make_unique<C>(*this, std::move(name), parent);
        C *raw = control.get();
        controls_.push_back(std::move(control));
        return raw;
    }

    FormPeer *Peer() const { return peer_; }

    void AttachPeer(FormPeer *peer) { peer_ = peer; }

    // For the peer: the window's real client size, position or visibility changed on screen.
    void PeerResized(int clientWidth, int clientHeight) {
        clientWidth_ = clientWidth;
        clientHeight_ = clientHeight;
    }

    void PeerMoved(int left, int top) {
        left_ = left;
        top_ = top;
    }

    void PeerVisibility(bool visible) { visible_ = visible; }

  private:
    void Changed(FormProperty property);

    std::string name_;
    std::string caption_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    bool visible_ = false;
    int color_ = kDefaultColor;
    std::vector<std::unique_ptr<Control>> controls_;
    FormPeer *peer_ = nullptr;
};

} // namespace tk
