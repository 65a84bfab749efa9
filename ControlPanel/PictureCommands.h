#pragma once
// Saving and copying the picture the view shows, as it stands.

#include "bitmap.h"

class QWidget;

// Asks for a file name (default "surface.png"; PNG or PPM by the extension) and writes the
// bitmap there atomically, with the same encoder as surface3d-render. An error (a folder that
// cannot be written, a full disk, an unknown extension) is shown as a message and leaves no
// file behind; the dialog then comes back with the name kept, to be mended or cancelled.
// Cancelling writes nothing.
void SavePictureAs(QWidget *parent, const tk::Bitmap &bitmap);

// Puts a copy of the bitmap on the clipboard as an image.
void CopyPicture(const tk::Bitmap &bitmap);
