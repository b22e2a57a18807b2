// SPDX-License-Identifier: MIT
#pragma once

// The canvas's picture outside the window: on the clipboard, dragged, and in files.

#include <string>

namespace runtime {

class PictureBox;

// The picture as the canvas shows it, in device pixels, onto the clipboard as an image.
void ClipboardSetPicture(PictureBox& canvas);

// A drag with the left button from the canvas, once past the desktop's drag distance, carries
// its picture out: the image Copy gives, as PNG, and a PNG file for programs that take only
// files, written whole into the program's own temporary folder. A press and release without
// such a move stays a click. Nothing in this program takes a drop.
void AllowPictureDrag(PictureBox& canvas);

// Writes the canvas's picture to `path` in the format its extension names: ".png" the pixels
// the canvas shows, 96 to the inch for each logical pixel; ".svg" and ".pdf"
// the same drawing as vectors at the canvas's logical size, 96 pixels to the inch. `path` is
// the system's name of the file, its bytes used as given. The file is written whole beside its
// place, flushed, and then renamed into it, so that a failure leaves a file of that name as it
// was; only a regular file (or a link to one, written through) is replaced, keeping its mode
// and owner. Raises BadFileName for another extension, PathFileAccessError when the file cannot
// be written; the message names the file, as runtime::printable shows it, and the reason.
void SavePicture(PictureBox& canvas, const std::string& path);

// Why a picture cannot be saved under `path`'s name, or nothing if it can.
std::string pictureNameProblem(const std::string& path);

} // namespace runtime
