#include "form.h"

namespace tk {

Control::Control(Form &owner, std::string name, Control *parent)
    : owner_(owner), name_(std::move(name)), parent_(parent) {}

void Control::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed();
}

void Control::SetWidth(int width) {
    width_ = width;
    Changed();
}

void Control::SetHeight(int height) {
    height_ = height;
    Changed();
}

void Control::SetVisible(bool visible) {
    visible_ = visible;
    Changed();
}

void Control::SetAlign(Align align) {
    align_ = align;
    Changed();
}

void Control::Repaint() {
    if (FormPeer *peer = owner_.Peer()) {
        peer->RepaintControl(*this);
    }
}

void Control::Changed() {
    if (FormPeer *peer = owner_.Peer()) {
        peer->ControlChanged(*this);
    }
}

Form::Form(std::string name) : name_(std::move(name)) {}

Form::~Form() = default;

void Form::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    Changed(FormProperty::Caption);
}

void Form::SetLeft(int left) {
    left_ = left;
    Changed(FormProperty::Position);
}

void Form::SetTop(int top) {
    top_ = top;
    Changed(FormProperty::Position);
}

void Form::SetSize(int width, int height) {
    width_ = width;
    height_ = height;
    Changed(FormProperty::OuterSize);
}

void Form::SetClientWidth(int width) {
    clientWidth_ = width;
    Changed(FormProperty::ClientSize);
}

void Form::SetClientHeight(int height) {
    clientHeight_ = height;
    Changed(FormProperty::ClientSize);
}

void Form::SetVisible(bool visible) {
    visible_ = visible;
    Changed(FormProperty::Visible);
}

void Form::SetColor(int rgb) {
    color_ = rgb;
    Changed(FormProperty::Color);
}

void Form::Changed(FormProperty property) {
    if (peer_) {
        peer_->FormChanged(property);
    }
}

} // namespace tk
