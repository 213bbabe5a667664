/*
 * Copies GL's pixels into an RGB image stored top row first, then encodes such an image as a PNG
 * in memory, so a failed encoding never reaches the file writer.
 */
#include "platform/render/backend/FramebufferCapture.h"

#include <stb_image_write.h>

#include <cstring>

#include "platform/file/AtomicFile.h"
#include "platform/render/backend/Gl.h"

namespace engine {

std::array<std::uint8_t, 3> CapturedImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
  // Turns y over, since rows are stored from the top: in a picture 4 high, y = 0 reads stored row
  // 3.
  const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

CapturedImage FramebufferCapture::Read(int width, int height) {
  CapturedImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Rows must follow each other unpadded, as the copy below computes their starts from the width
  // alone. The setting stays in the GL afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  image.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  // GL's rows start at the bottom; an image file's at the top.
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* from = &rgba[static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width) * 4];
    std::uint8_t* to = &image.rgb[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 3];
    // Three of each four bytes are taken; alpha is dropped.
    for (int x = 0; x < width; ++x) std::memcpy(to + x * 3, from + x * 4, 3);
  }
  return image;
}

bool FramebufferCapture::WritePng(const CapturedImage& image, const std::filesystem::path& path,
                                  std::string* error) {
  // Read gives such an empty image for a size of zero or less.
  if (image.width <= 0 || image.height <= 0) {
    if (error) *error = "nothing was captured";
    return false;
  }
  std::string bytes;
  // The encoder may hand over its output in several pieces, so each is appended.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 3, image.rgb.data(), image.width * 3)) {
    if (error) *error = "the PNG could not be encoded";
    return false;
  }
  return WriteFileAtomically(path, bytes, error);
}

}  // namespace engine
