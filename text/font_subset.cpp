/*
 * Fills the parts once, at construction, through the text module's cutDown entry.
 */
#include "font_subset.h"

#include "text_module.h"

TFontSubset::TFontSubset(const std::string &faceFile, int faceIndex,
                         std::span<const std::string> texts)
    : parts_(TTextModule().Entry().cutDown(faceFile, faceIndex, texts)) {}
