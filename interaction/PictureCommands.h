#pragma once
// Saving and copying the picture the view shows, as it stands.

#include "bitmap.h"
#include "segment_record.h"

class QWidget;

// Asks for a file name (default "surface.png") and writes the picture there atomically, with the
// same encoders as surface3d-render: the bitmap as PNG or PPM, or the recorded lines that the
// bitmap holds (`segments`) as SVG or PDF, by the extension. An error (a folder that cannot be
// written, a full disk, an unknown extension, a vector file asked for without a record) is shown
// as a message and leaves no file behind; the dialog then comes back with the name kept, to be
// mended or cancelled. Cancelling writes nothing.
void SavePictureAs(QWidget *parent, const tk::Bitmap &bitmap,
                   const TSegmentRecord *segments = nullptr);

// Puts a copy of the bitmap on the clipboard as an image.
void CopyPicture(const tk::Bitmap &bitmap);
