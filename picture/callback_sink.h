#pragma once
// The one shape in which the C libraries the encoders use (libpng, giflib) hand their
// bytes to a ByteSink. Their write callbacks run inside the library's C frames, which an
// exception must not cross: the callback calls Write, which keeps the first exception the sink
// throws and answers false, the callback then reports a failed write in the library's own way,
// and the encoder calls RethrowFailure once the library has returned.
//   sink takes the bytes          -> Write(bytes) == true
//   sink throws PictureFileError  -> Write(bytes) == false, now and for every later piece;
//                                    RethrowFailure() throws that PictureFileError

#include <cstdint>
#include <exception>
#include <span>

#include "picture_file.h"

class TCallbackSink {
  public:
    explicit TCallbackSink(const ByteSink &sink) : sink_(&sink) {}

    bool Write(std::span<const std::uint8_t> bytes) noexcept {
        if (failure_) {
            return false;
        }
        try {
            (*sink_)(bytes);
            return true;
        } catch (...) {
            failure_ = std::current_exception();
            return false;
        }
    }

    // Throws the sink's exception, if it threw one.
    void RethrowFailure() const {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

  private:
    const ByteSink *sink_;
    std::exception_ptr failure_;
};
