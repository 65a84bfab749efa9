/*
 * Form setters store the value before notifying the peer, which reads it back from the form;
 * SetBounds only stores, repainting nothing.
 */
#include "form.h"

namespace tk {

void Control::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void Form::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    if (peer_ != nullptr) {
        peer_->FormChanged();
    }
}

void Form::SetVisible(bool visible) {
    visible_ = visible;
    if (peer_ != nullptr) {
        peer_->FormChanged();
    }
}

} // namespace tk
