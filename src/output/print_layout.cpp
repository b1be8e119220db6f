/*
 * Finds where an image goes on a page: the margins are cut off the paper, the image is shrunk to
 * what is left if it must be, and then centred.
 */
#include "output/print_layout.h"

#include <algorithm>

namespace nimbra {

PrintLayout printLayout(Size imageSize, Size paperSize, const PageMargins& margins)
{
    const float frameWidth = paperSize.width - (margins.left + margins.right);
    const float frameHeight = paperSize.height - (margins.top + margins.bottom);
    const Rect frame = makeRect(margins.left, margins.bottom, frameWidth, frameHeight);

    Size drawn{0.0f, 0.0f};
    if (!isEmptyRect(frame) && imageSize.width > 0.0f && imageSize.height > 0.0f) {
        drawn = imageSize;
        if (imageSize.width > frameWidth || imageSize.height > frameHeight) {
            // The limiting side takes the frame's length exactly, with no rounding past it.
            const float byWidth = frameWidth / imageSize.width;
            const float byHeight = frameHeight / imageSize.height;
            // The smaller ratio wins. An 800 x 400 image in a 400 x 300 frame has ratios 0.5 and
            // 0.75 and becomes 400 x 200; 0.75 would make it 600 wide.
            drawn = byWidth <= byHeight ? Size{frameWidth, imageSize.height * byWidth}
                                        : Size{imageSize.width * byHeight, frameHeight};
        }
    }
    // Margins wider than the paper make a frame side negative; it counts as zero here.
    const Rect image = makeRect(frame.minX() + (std::max(frameWidth, 0.0f) - drawn.width) / 2.0f,
                                frame.minY() + (std::max(frameHeight, 0.0f) - drawn.height) / 2.0f,
                                drawn.width, drawn.height);
    return PrintLayout{frame, image};
}

} // namespace nimbra
